#pragma once

// A person at the keyboard of the test window: presses keys and lets the window follow them,
// and tabs until the focus ring is on a named control; with the look-ups the keyboard and
// screen-reader tests of every screen share.

#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>

#include "app/ui_driver.h"
#include "support/screen_harness.h"

namespace ormelin::test {

class Keyboard {
public:
    explicit Keyboard(ScreenHarness& harness);

    // Presses the key (with the modifiers) and waits until the window has followed it
    // (UiDriver::waitSettled).
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The object name of the item with the keyboard focus ("" when none has it).
    QString focused() const;
    // Presses Tab until the item named `name` has the keyboard focus, at most `limit` times;
    // no press when it has it already.
    bool tabTo(const QString& name, int limit = 80);
    // The same until the focus is on the item named `name` or inside it: a list has the focus
    // while its current row, or a control in that row, has it.
    bool tabInto(const QString& name, int limit = 100);

private:
    ScreenHarness& harness_;
};

// The window's layer of open dialogs and menus, or null.
QQuickItem* popupLayer(QQuickWindow* window);

// Whether `item` is `ancestor` or lies below it.
bool isWithin(const QQuickItem* item, const QQuickItem* ancestor);

// The items of `items` that lie within `ancestor`, in their order.
QList<QQuickItem*> itemsWithin(const QList<QQuickItem*>& items, const QQuickItem* ancestor);

// "objectName (type)" of each item, comma separated, for messages.
QString describeItems(const QList<QQuickItem*>& items);

// The interactive items of the harness's screen, of its open dialogs and menus and below
// each of `more` that have no accessible role or name (see interactiveItemsWithoutRoleOrName).
QStringList screenItemsWithoutRoleOrName(ScreenHarness& harness, const QList<QQuickItem*>& more = {});

}  // namespace ormelin::test
