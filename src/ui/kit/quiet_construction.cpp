#include "ui/kit/quiet_construction.h"

#include <QAccessible>
#include <QQuickItem>

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QtQuick/private/qquickitem_p.h>

namespace ormelin::ui {

namespace {

QAccessible::UpdateHandler handlerBefore = nullptr;

bool changesFocus(const QAccessibleEvent* event)
{
    if (event->type() == QAccessible::Focus)
        return true;
    return event->type() == QAccessible::StateChanged &&
           static_cast<const QAccessibleStateChangeEvent*>(event)->changedStates().focused;
}

// An item in no window, or being made with the page around it (it or an item around it is
// not complete yet: a page's parts complete one by one, the page last): a screen reader has
// not met it and cannot reach it.
bool unmet(const QObject* object)
{
    const auto* item = qobject_cast<const QQuickItem*>(object);
    if (!item)
        return false;
    if (!item->window())
        return true;
    for (; item; item = item->parentItem()) {
        if (!QQuickItemPrivate::get(item)->componentComplete)
            return true;
    }
    return false;
}

void sendOnlyOfMetItems(QAccessibleEvent* event)
{
    if (unmet(event->object()) && !changesFocus(event))
        return;
    if (handlerBefore) {
        handlerBefore(event);
    } else if (QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration()) {
        if (QPlatformAccessibility* accessibility = integration->accessibility())
            accessibility->notifyAccessibilityUpdate(event);
    }
}

}  // namespace

void installQuietConstruction()
{
    static const bool installed = [] {
        handlerBefore = QAccessible::installUpdateHandler(sendOnlyOfMetItems);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace ormelin::ui
