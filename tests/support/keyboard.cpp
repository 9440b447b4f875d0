/*
 * Drives the harness window the way a person at the keyboard would. Each key click waits for the
 * UI driver to settle, so the focus read afterwards reflects the window's new state. The free
 * functions find the popup overlay and filter or describe items for the accessibility checks.
 */
#include "support/keyboard.h"

#include <QTest>

#include <gtest/gtest.h>

#include "support/accessibility_walk.h"

namespace ormelin::test {

Keyboard::Keyboard(ScreenHarness& harness) : harness_(harness) {}

void Keyboard::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(harness_.window(), key, modifiers);
    // If the window does not settle, the test gets a non-fatal failure with the driver's last
    // error and carries on.
    if (!harness_.driver().waitSettled())
        ADD_FAILURE() << harness_.driver().lastError().toStdString();
}

QString Keyboard::focused() const
{
    const QQuickItem* item = harness_.window()->activeFocusItem();
    return item ? item->objectName() : QString();
}

bool Keyboard::tabTo(const QString& name, int limit)
{
    // Focus is checked before each press, so nothing is pressed when the item already has focus.
    // If it is never reached, the loop stops after `limit` presses and the call returns false.
    for (int presses = 0; presses < limit && focused() != name; ++presses)
        press(Qt::Key_Tab);
    return focused() == name;
}

bool Keyboard::tabInto(const QString& name, int limit)
{
    const auto inside = [&] {
        // This walks up from the focused item to the root, so focus on a row's control counts as
        // being inside the list.
        for (const QQuickItem* at = harness_.window()->activeFocusItem(); at; at = at->parentItem())
            if (at->objectName() == name)
                return true;
        return false;
    };
    for (int presses = 0; presses < limit && !inside(); ++presses)
        press(Qt::Key_Tab);
    return inside();
}

QQuickItem* popupLayer(QQuickWindow* window)
{
    const auto children = window->contentItem()->childItems();
    // The overlay is recognised by Qt's class name, and only the content item's direct children
    // are searched.
    for (QQuickItem* child : children)
        if (child->inherits("QQuickOverlay"))
            return child;
    return nullptr;
}

bool isWithin(const QQuickItem* item, const QQuickItem* ancestor)
{
    for (const QQuickItem* at = item; at; at = at->parentItem())
        if (at == ancestor)
            return true;
    return false;
}

QList<QQuickItem*> itemsWithin(const QList<QQuickItem*>& items, const QQuickItem* ancestor)
{
    QList<QQuickItem*> within;
    for (QQuickItem* item : items)
        if (isWithin(item, ancestor))
            within << item;
    return within;
}

QString describeItems(const QList<QQuickItem*>& items)
{
    QStringList described;
    for (const QQuickItem* item : items)
        described << describeItem(item);
    return described.join(QStringLiteral(", "));
}

QStringList screenItemsWithoutRoleOrName(ScreenHarness& harness, const QList<QQuickItem*>& more)
{
    QStringList missing = interactiveItemsWithoutRoleOrName(harness.screen());
    // Open dialogs and menus sit in the overlay, so it is checked as well as the screen. Null
    // entries of `more` are skipped.
    if (QQuickItem* popups = popupLayer(harness.window()))
        missing += interactiveItemsWithoutRoleOrName(popups);
    for (QQuickItem* item : more)
        if (item)
            missing += interactiveItemsWithoutRoleOrName(item);
    return missing;
}

}  // namespace ormelin::test
