#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

namespace ormelin::ui {

// How the keyboard moves through a window, for every screen alike: the focused control is
// scrolled into view, a new page hands the keyboard to its first control, a panel that
// holds the keyboard keeps Tab among its own controls, and a row of choices (tabs, chips) is
// one Tab stop whose arrows move along it.

// Whether `item` is `ancestor` or lies below it.
bool isWithin(const QQuickItem* item, const QQuickItem* ancestor);

// Effectively shown: visible with every ancestor, not faded out, with an area.
bool isShown(const QQuickItem* item);

// Scrolls every Flickable (list, scroll view) that holds `item` so that the item, with
// `margin` around it for its focus ring, lies inside it: the least movement that shows it
// whole, its top edge first when it is taller than the view. Nothing moves past the ends of
// a Flickable's content.
void revealItem(QQuickItem* item, qreal margin = 8);

// The items below `container` that Tab reaches, in the order Tab reaches them: shown,
// enabled, and in the window's Tab chain.
QList<QQuickItem*> tabStopsWithin(QQuickItem* container);

// The Tab stop after `from` (before it, unless `forward`) among `container`'s, wrapping at
// the ends; `from` may lie inside a Tab stop (a list's current row). The first (or last) of
// them when `from` is not inside one; null when the container has none.
QQuickItem* nextTabStopWithin(QQuickItem* container, QQuickItem* from, bool forward);

// The nearest ancestor of `item` (or the item) that holds the keyboard: an item whose
// `holdsKeyboard` property is true (an open panel over the window). Null when none does.
QQuickItem* keyboardHolder(QQuickItem* item);

// The sibling of `item` of the same kind (made from the same component) that lies `step`
// places away in reading order (top to bottom, then left to right), among the shown and
// enabled ones; null past either end.
QQuickItem* adjacentSibling(QQuickItem* item, int step);

// Among the children of `parent` of the kind named `kind` (a meta-object's class name), the
// shown and enabled one whose `selected` property is true; else the first of them; null
// when there is none.
QQuickItem* chosenChild(QQuickItem* parent, const QByteArray& kind);

// The first shown item below `container` (in the item tree's order) named `objectName`, or
// the first shown and enabled one whose boolean property `flag` is true; null when none is.
QQuickItem* findShown(QQuickItem* container, const QString& objectName);
QQuickItem* findFlagged(QQuickItem* container, const char* flag);

// Follows the input of the whole application: whether the keyboard moved last (a key
// press) rather than the pointer (a button press), so focus rings show only for a keyboard
// user; and, in a window whose focused control lies inside an item that holds the keyboard,
// Tab and Shift+Tab go round that item's controls only.
class InputTracker : public QObject {
    Q_OBJECT

public:
    explicit InputTracker(QObject* parent = nullptr);
    ~InputTracker() override;

    bool keyboardNavigation() const { return keyboardNavigation_; }

signals:
    void keyboardNavigationChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setKeyboardNavigation(bool keyboard);

    bool keyboardNavigation_ = false;
};

}  // namespace ormelin::ui
