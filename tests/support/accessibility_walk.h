#pragma once

// What a screen reader and a keyboard user meet in a window: every control that can be
// pressed, toggled or focused must say what it is (an accessible role) and what it is for
// (an accessible name), and Tab must reach the controls in the order a person reads them.

#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

#include <functional>

namespace ormelin::test {

// Effectively shown: visible with every ancestor, not faded out, with an area.
bool shown(const QQuickItem* item);

// The part of the item inside every clipping ancestor and the window, in window coordinates;
// empty when nothing of it can be seen.
QRectF visibleRect(const QQuickItem* item);

// The visible, enabled interactive items below `root` (popups included when `root` is the
// window's content item) that have no accessible role or no accessible name, each as
// "objectName (type)". Interactive: a button or other control that takes focus or presses,
// a mouse area that takes clicks, and any item reached with Tab. Decorative parts and
// scroll bars are not asked for a name. Turns Qt's accessibility on first, as a screen
// reader would, so controls report the roles and names they give themselves.
QStringList interactiveItemsWithoutRoleOrName(QQuickItem* root);

// The shown items below `root` (popups included when `root` is the window's content item)
// that a screen reader hears as a progress bar but cannot read the value of, each as
// "objectName (type): why": a progress bar offers its current, least and greatest value,
// the current one between the two, and one named with a percentage ("15%") is at that
// percentage of its range. A busy indicator (no percentage) may read 0 of 0 … 0.
QStringList progressBarsWithoutValue(QQuickItem* root);

// The shown headings below `root` (popups included when `root` is the window's content item)
// that a screen reader hears without a level from 1 to 3 among their object attributes,
// each as "objectName (type) “text”: level N".
QStringList headingsWithoutLevel(QQuickItem* root);

// The visible, enabled items below `root` that Tab must reach: controls that take the focus
// from the keyboard and items reached with Tab, in the item tree's order.
QList<QQuickItem*> keyboardControls(QQuickItem* root);

// The items that take the keyboard focus one after another when Tab is pressed (Shift+Tab
// with `backwards`), from the item that has it now, as long as they lie below `within` (or
// in a popup); at most `limit` presses. `each` (when given) looks at the window after every
// press that lands below `within`.
QList<QQuickItem*> tabChain(QQuickWindow* window, QQuickItem* within, bool backwards = false, int limit = 200,
                            const std::function<void(QQuickItem*)>& each = {});

// What a keyboard user sees of the focus after a press: the problems, each as a sentence;
// none when the focused item is shown, lies wholly inside the window and inside every item
// that clips it (scrolled into view), and exactly one focus ring shows.
QStringList focusSeenProblems(QQuickWindow* window);

// Neighbours in `chain` whose order goes against reading order (top to bottom, then left to
// right on a line), each as "first → second".
QStringList outOfReadingOrder(const QList<QQuickItem*>& chain);

// Every item below `item` in the item tree (a list's rows too, which are not its QObject
// children), depth first.
QList<QQuickItem*> itemsBelow(QQuickItem* item);

// How many focus rings the window shows.
int focusRingsShown(QQuickWindow* window);

// "objectName (type)" for messages.
QString describeItem(const QQuickItem* item);

}  // namespace ormelin::test
