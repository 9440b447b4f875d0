/*
 * Sends an accessibility NameChanged event for a window each time its title changes.
 */
#include "ui/kit/window_name.h"

#include <QAccessible>
#include <QPointer>
#include <QWindow>

namespace ormelin::ui {

void announceTitleChanges(QWindow* window)
{
    if (!window)
        return;
    // The window is the context object, so the connection ends with the window. The QPointer skips
    // the event if the window is already gone.
    QObject::connect(window, &QWindow::windowTitleChanged, window, [window = QPointer<QWindow>(window)] {
        if (!window)
            return;
        QAccessibleEvent event(window.data(), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    });
}

}  // namespace ormelin::ui
