#include "ui/kit/focus_navigation.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace ormelin::ui {

namespace {

// Enough for every control of a window; a chain that never ends stops here.
constexpr int chainLimit = 4000;

bool takesTab(const QQuickItem* item)
{
    return item->activeFocusOnTab() && item->isEnabled() && isShown(item);
}

// Made from the same component: each object of a QML type has a meta-object of its own,
// all of one class name.
bool sameKind(const QQuickItem* a, const QQuickItem* b)
{
    return qstrcmp(a->metaObject()->className(), b->metaObject()->className()) == 0;
}

QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The offset that brings [low, high] inside [0, extent]: nothing when it lies inside
// already, its low end first when it does not fit.
qreal shiftInto(qreal low, qreal high, qreal extent)
{
    if (low < 0)
        return low;
    if (high > extent)
        return std::min(high - extent, low);
    return 0;
}

void scrollAxis(QQuickItem* flickable, const char* position, qreal shift, const char* origin, const char* size,
                const char* leading, const char* trailing, qreal viewExtent)
{
    if (std::abs(shift) < 0.5)
        return;
    const qreal first = flickable->property(origin).toReal() - flickable->property(leading).toReal();
    const qreal last = flickable->property(origin).toReal() + flickable->property(size).toReal() +
                       flickable->property(trailing).toReal() - viewExtent;
    const qreal wanted = flickable->property(position).toReal() + shift;
    flickable->setProperty(position, std::max(first, std::min(wanted, last)));
}

}  // namespace

bool isWithin(const QQuickItem* item, const QQuickItem* ancestor)
{
    for (const QQuickItem* at = item; at; at = at->parentItem()) {
        if (at == ancestor)
            return true;
    }
    return false;
}

bool isShown(const QQuickItem* item)
{
    for (const QQuickItem* at = item; at; at = at->parentItem()) {
        if (!at->isVisible() || at->opacity() < 0.01)
            return false;
    }
    return item->width() > 0 && item->height() > 0;
}

void revealItem(QQuickItem* item, qreal margin)
{
    if (!item)
        return;
    for (QQuickItem* at = item->parentItem(); at; at = at->parentItem()) {
        if (!at->inherits("QQuickFlickable"))
            continue;
        const QRectF rect =
            item->mapRectToItem(at, QRectF(-margin, -margin, item->width() + 2 * margin, item->height() + 2 * margin));
        scrollAxis(at, "contentY", shiftInto(rect.top(), rect.bottom(), at->height()), "originY", "contentHeight",
                   "topMargin", "bottomMargin", at->height());
        scrollAxis(at, "contentX", shiftInto(rect.left(), rect.right(), at->width()), "originX", "contentWidth",
                   "leftMargin", "rightMargin", at->width());
    }
}

QList<QQuickItem*> tabStopsWithin(QQuickItem* container)
{
    QList<QQuickItem*> stops;
    if (!container || !container->window())
        return stops;
    if (takesTab(container))
        stops.append(container);
    QQuickItem* at = container;
    for (int step = 0; step < chainLimit; ++step) {
        at = at->nextItemInFocusChain(true);
        if (!at || at == container || !isWithin(at, container) || stops.contains(at))
            break;
        if (takesTab(at))
            stops.append(at);
    }
    return stops;
}

QQuickItem* nextTabStopWithin(QQuickItem* container, QQuickItem* from, bool forward)
{
    const QList<QQuickItem*> stops = tabStopsWithin(container);
    if (stops.isEmpty())
        return nullptr;
    // The innermost Tab stop that holds `from`.
    qsizetype at = -1;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        if (isWithin(from, stops[i]))
            at = i;
    }
    if (at < 0)
        return forward ? stops.first() : stops.last();
    const qsizetype count = stops.size();
    return stops[(at + (forward ? 1 : count - 1)) % count];
}

QQuickItem* keyboardHolder(QQuickItem* item)
{
    for (QQuickItem* at = item; at; at = at->parentItem()) {
        if (at->property("holdsKeyboard").toBool())
            return at;
    }
    return nullptr;
}

QQuickItem* adjacentSibling(QQuickItem* item, int step)
{
    if (!item || !item->parentItem())
        return nullptr;
    QList<QQuickItem*> kin;
    const auto siblings = item->parentItem()->childItems();
    for (QQuickItem* sibling : siblings) {
        if (sameKind(sibling, item) && sibling->isEnabled() && isShown(sibling))
            kin.append(sibling);
    }
    // Reading order: a line below comes after; on one line, left to right.
    std::stable_sort(kin.begin(), kin.end(), [](const QQuickItem* a, const QQuickItem* b) {
        const QRectF ra = sceneRect(a);
        const QRectF rb = sceneRect(b);
        if (ra.bottom() <= rb.top() + 1)
            return true;
        if (rb.bottom() <= ra.top() + 1)
            return false;
        return ra.left() < rb.left();
    });
    const qsizetype at = kin.indexOf(item);
    if (at < 0)
        return nullptr;
    const qsizetype next = at + step;
    return next >= 0 && next < kin.size() ? kin[next] : nullptr;
}

QQuickItem* chosenChild(QQuickItem* parent, const QByteArray& kind)
{
    if (!parent)
        return nullptr;
    QQuickItem* first = nullptr;
    const auto children = parent->childItems();
    for (QQuickItem* child : children) {
        if (kind != child->metaObject()->className() || !child->isEnabled() || !isShown(child))
            continue;
        if (child->property("selected").toBool())
            return child;
        if (!first)
            first = child;
    }
    return first;
}

QQuickItem* findShown(QQuickItem* container, const QString& objectName)
{
    if (!container || objectName.isEmpty())
        return nullptr;
    if (container->objectName() == objectName && isShown(container))
        return container;
    const auto children = container->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = findShown(child, objectName))
            return found;
    }
    return nullptr;
}

QQuickItem* findFlagged(QQuickItem* container, const char* flag)
{
    if (!container || !container->isVisible())
        return nullptr;
    if (container->property(flag).toBool() && container->isEnabled() && isShown(container))
        return container;
    const auto children = container->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = findFlagged(child, flag))
            return found;
    }
    return nullptr;
}

InputTracker::InputTracker(QObject* parent) : QObject(parent)
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

InputTracker::~InputTracker()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void InputTracker::setKeyboardNavigation(bool keyboard)
{
    if (keyboard == keyboardNavigation_)
        return;
    keyboardNavigation_ = keyboard;
    emit keyboardNavigationChanged();
}

namespace {

// Whether `item` or an item around it (below the window's content, outside its popups'
// layer, which leads the keyboard its own way) takes Tab: Qt then goes on from there.
bool insideTabStop(const QQuickItem* item, const QQuickWindow* window)
{
    for (const QQuickItem* at = item; at && at != window->contentItem(); at = at->parentItem()) {
        if (at->activeFocusOnTab() || at->inherits("QQuickOverlay"))
            return true;
    }
    return false;
}

// The Tab stop after `item` (before it, unless `forward`) in the window's Tab chain, as
// Tab would reach it from there: shown and enabled.
QQuickItem* nextTabStopAfter(QQuickItem* item, bool forward)
{
    QQuickItem* at = item;
    for (int step = 0; step < 10000; ++step) {
        at = at->nextItemInFocusChain(forward);
        if (!at || at == item)
            return nullptr;
        if (at->activeFocusOnTab() && at->isEnabled() && isShown(at))
            return at;
    }
    return nullptr;
}

}  // namespace

bool InputTracker::eventFilter(QObject* watched, QEvent* event)
{
    // Every input event reaches its window first; items see it after.
    auto* window = qobject_cast<QQuickWindow*>(watched);
    if (!window)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        setKeyboardNavigation(false);
        return false;
    case QEvent::KeyPress:
        break;
    default:
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        return false;
    default:
        break;
    }
    setKeyboardNavigation(true);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (!tab || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    QQuickItem* focused = window->activeFocusItem();
    const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
    const Qt::FocusReason reason = forward ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    if (QQuickItem* holder = keyboardHolder(focused)) {
        QQuickItem* next = nextTabStopWithin(holder, focused, forward);
        if (next)
            next->forceActiveFocus(reason);
        return true;
    }
    // The keyboard on what is no Tab stop and lies in none (a result given the focus, a
    // panel the focus fell back to): Qt would go on from the window's first control, the
    // module list. Tab goes on from where the keyboard is instead.
    if (!focused || insideTabStop(focused, window))
        return false;
    if (QQuickItem* next = nextTabStopAfter(focused, forward)) {
        next->forceActiveFocus(reason);
        return true;
    }
    return false;
}

}  // namespace ormelin::ui
