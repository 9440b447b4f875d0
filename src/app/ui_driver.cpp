/*
 * Drives a QQuickWindow from test code: items are looked up by objectName in the content item's
 * tree, conditions are polled through waitUntil while the event loop runs, and input is made of
 * mouse events sent straight to the window. settled() decides whether anything is still under way
 * by walking the items, the non-item objects they own (animations, transitions, Behaviors, timers)
 * and the window's list of items waiting for polish. The actions press, rightClick, doubleClick,
 * hover and type all go through waitForUsable first, which finds a shown, enabled item and scrolls
 * it into view; each failure leaves its reason in lastError_.
 */
#include "app/ui_driver.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQmlProperty>
#include <QThread>
#include <QtQuick/private/qquickwindow_p.h>

namespace ormelin::app {

namespace {

bool isShown(const QQuickItem* item)
{
    // An item of zero width or height counts as not shown, whatever its visibility.
    if (item->width() <= 0 || item->height() <= 0)
        return false;
    for (auto* at = item; at; at = at->parentItem()) {
        // Each ancestor is checked on its own, so an item under a parent with opacity 0 counts as
        // hidden even when its own opacity is 1.
        if (!at->isVisible() || at->opacity() < 0.01)
            return false;
    }
    return true;
}

// Depth-first in child order, so findAll lists matches in the order of the item tree and find
// takes the first shown one.
void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& found)
{
    if (item->objectName() == name)
        found.append(item);
    for (auto* child : item->childItems())
        collect(child, name, found);
}

QString describe(const QObject* object, const char* what)
{
    // For example, a Behavior named "x" is described as QQuickBehavior "x" moves followed by the
    // property's name.
    QString text = QString::fromLatin1(object->metaObject()->className());
    if (!object->objectName().isEmpty())
        text += QStringLiteral(" \"%1\"").arg(object->objectName());
    return text + QLatin1Char(' ') + QLatin1String(what);
}

// An animation that follows its target wherever it goes (a spring), which may be an endless
// animation's.
bool follows(const QObject* animation)
{
    // Such animations may go on reporting that they run while they follow a target, so they are
    // never waited on.
    return animation && (animation->inherits("QQuickSpringAnimation") || animation->inherits("QQuickSmoothedAnimation"));
}

// Whether `object`, not an item, is on its way; then `what` names it. Animations in a group
// report nothing of their own: their group, or the transition that runs them, does.
bool moving(const QObject* object, QString* what)
{
    if (object->inherits("QQuickAbstractAnimation")) {
        // loops >= 0 leaves out animations that loop forever (Animation.Infinite is -1), which
        // would keep the window from ever settling.
        if (object->property("running").toBool() && !object->property("paused").toBool() &&
            object->property("loops").toInt() >= 0 && !follows(object)) {
            *what = describe(object, "runs");
            return true;
        }
    } else if (object->inherits("QQuickTransition")) {
        if (object->property("running").toBool()) {
            *what = describe(object, "runs");
            return true;
        }
    } else if (object->inherits("QQuickBehavior")) {
        // A Behavior knows where its property is going; it is there when it has arrived.
        const QVariant target = object->property("targetValue");
        if (!follows(object->property("animation").value<QObject*>()) && object->property("enabled").toBool() &&
            target.isValid()) {
            const auto property = object->property("targetProperty").value<QQmlProperty>();
            // Compares the property's present value with the Behavior's target; while they differ
            // the Behavior is still under way.
            if (property.isValid() && property.read() != target) {
                *what = describe(object, "moves ") + property.name();
                return true;
            }
        }
    } else if (object->inherits("QQmlTimer")) {
        if (object->property("running").toBool()) {
            *what = describe(object, "is pending");
            return true;
        }
    }
    for (const QObject* child : object->children()) {
        // Items are skipped here because itemMoving visits them through childItems.
        if (!qobject_cast<const QQuickItem*>(child) && moving(child, what))
            return true;
    }
    return false;
}

// Whether the item, or anything below it, is on its way.
bool itemMoving(const QQuickItem* item, QString* what)
{
    if (item->inherits("QQuickLoader") && item->property("status").toInt() == 2) {  // Loader.Loading
        *what = describe(item, "is loading");
        return true;
    }
    // A flickable counts as on its way while it is being dragged or flicked.
    if (item->inherits("QQuickFlickable") && item->property("moving").toBool()) {
        *what = describe(item, "is moving");
        return true;
    }
    for (const QObject* child : item->children()) {
        if (!qobject_cast<const QQuickItem*>(child) && moving(child, what))
            return true;
    }
    for (const QQuickItem* child : item->childItems()) {
        if (itemMoving(child, what))
            return true;
    }
    return false;
}

}  // namespace

UiDriver::UiDriver(QQuickWindow* window) : window_(window) {}

QList<QQuickItem*> UiDriver::findAll(const QString& objectName) const
{
    QList<QQuickItem*> found;
    if (window_)
        collect(window_->contentItem(), objectName, found);
    return found;
}

QQuickItem* UiDriver::find(const QString& objectName) const
{
    for (auto* item : findAll(objectName)) {
        if (isShown(item))
            return item;
    }
    return nullptr;
}

void UiDriver::spin(Timeout duration)
{
    const auto deadline = std::chrono::steady_clock::now() + duration;
    do {
        // Handles events for at most 5 ms a turn, then delivers deferred deletions, which
        // processEvents alone leaves pending, and sleeps 2 ms. The do loop makes even a zero
        // duration run one turn.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(2);
    } while (std::chrono::steady_clock::now() < deadline);
}

bool UiDriver::settled(QString* what) const
{
    if (!window_)
        return true;
    QString found;
    // What the window declares outside its items (timers, animations) is the window's child.
    bool still = !itemMoving(window_->contentItem(), &found);
    // The window's private list of items still to polish is checked because a queued layout pass
    // is not visible as any running object.
    if (still && !QQuickWindowPrivate::get(window_)->itemsToPolish.isEmpty()) {
        found = QStringLiteral("items are still to be laid out");
        still = false;
    }
    for (const QObject* child : window_->children()) {
        // Checks stop at the first finding, so `found` keeps the first reason and later checks do
        // not overwrite it.
        if (still && !qobject_cast<const QQuickItem*>(child) && moving(child, &found))
            still = false;
    }
    if (what)
        *what = found;
    return still;
}

bool UiDriver::waitSettled(Timeout timeout)
{
    // One pass of events and deletions before the first check lets work that was just queued
    // begin.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QString what;
    if (waitUntil([&] { return settled(&what); }, timeout))
        return true;
    lastError_ = QStringLiteral("the window did not settle: %1").arg(what);
    return false;
}

bool UiDriver::waitFor(const QString& objectName, Timeout timeout)
{
    if (waitUntil([&] { return find(objectName) != nullptr; }, timeout))
        return true;
    lastError_ = QStringLiteral("\"%1\" did not appear").arg(objectName);
    return false;
}

bool UiDriver::waitGone(const QString& objectName, Timeout timeout)
{
    if (waitUntil([&] { return find(objectName) == nullptr; }, timeout))
        return true;
    lastError_ = QStringLiteral("\"%1\" did not go away").arg(objectName);
    return false;
}

QQuickItem* UiDriver::waitForUsable(const QString& objectName, Timeout timeout)
{
    // A page that has just appeared may still be laying out its flickables, so scrolling is
    // tried again until the time is up, like finding and enabling.
    enum class Stage { missing, disabled, outOfView, usable };
    Stage stage = Stage::missing;
    QQuickItem* item = nullptr;
    // The stage keeps the last reason the item was not usable, so the error below says why the
    // wait ended.
    const bool ready = waitUntil(
        [&] {
            item = find(objectName);
            if (!item)
                stage = Stage::missing;
            else if (!item->isEnabled())
                stage = Stage::disabled;
            else
                stage = scrollIntoView(item) ? Stage::usable : Stage::outOfView;
            return stage == Stage::usable;
        },
        timeout);
    if (ready)
        return item;
    switch (stage) {
    case Stage::missing:
        lastError_ = QStringLiteral("\"%1\" did not appear").arg(objectName);
        break;
    case Stage::disabled:
        lastError_ = QStringLiteral("\"%1\" stayed disabled").arg(objectName);
        break;
    default:
        lastError_ = QStringLiteral("\"%1\" could not be scrolled into view").arg(objectName);
        break;
    }
    return nullptr;
}

// Moves every enclosing flickable so the item's centre lies inside it and inside the window.
bool UiDriver::scrollIntoView(QQuickItem* item)
{
    for (auto* at = item->parentItem(); at; at = at->parentItem()) {
        if (!at->inherits("QQuickFlickable"))
            continue;
        const QPointF centre = item->mapToItem(at, QPointF(item->width() / 2, item->height() / 2));
        const qreal contentY = at->property("contentY").toReal();
        const qreal contentX = at->property("contentX").toReal();
        // Only a centre outside the flickable moves it. For example, with height 400, contentY 0
        // and a centre at y 900, contentY becomes 900 − 200 = 700, unless contentHeight − 400 is
        // smaller.
        if (centre.y() < 0 || centre.y() > at->height()) {
            const qreal maxY = std::max<qreal>(0, at->property("contentHeight").toReal() - at->height());
            const qreal wanted = std::clamp<qreal>(contentY + centre.y() - at->height() / 2, 0, maxY);
            at->setProperty("contentY", wanted);
        }
        if (centre.x() < 0 || centre.x() > at->width()) {
            const qreal maxX = std::max<qreal>(0, at->property("contentWidth").toReal() - at->width());
            const qreal wanted = std::clamp<qreal>(contentX + centre.x() - at->width() / 2, 0, maxX);
            at->setProperty("contentX", wanted);
        }
    }
    // Lets the new content positions reach the scene before the item's place in the window is
    // checked.
    spin(Timeout{30});
    const QPointF scene = scenePoint(item, QPointF(item->width() / 2, item->height() / 2));
    // The centre must lie inside the window; an item whose flickables were scrolled but whose
    // centre is still outside counts as not in view.
    return window_ && scene.x() >= 0 && scene.y() >= 0 && scene.x() < window_->width() && scene.y() < window_->height();
}

QPointF UiDriver::scenePoint(QQuickItem* item, QPointF point) const
{
    return item->mapToScene(point);
}

void UiDriver::sendMouse(QEvent::Type type, QPointF scene, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    if (!window_)
        return;
    QMouseEvent event(type, scene, scene, window_->mapToGlobal(scene), button, buttons, Qt::NoModifier,
                      QPointingDevice::primaryPointingDevice());
    // Timestamps always grow, by 16 ms for a move and 40 ms for any other event, so successive
    // events never share a time and a double click's two presses fall close together.
    timestamp_ += type == QEvent::MouseMove ? 16 : 40;
    event.setTimestamp(timestamp_);
    // Sent at once, not posted, so the window has handled each event before the next one is made.
    QCoreApplication::sendEvent(window_, &event);
}

bool UiDriver::clickAt(QQuickItem* item, QPointF point, Qt::MouseButton button)
{
    const QPointF scene = scenePoint(item, point);
    // A move to the point comes first, so hover handlers see the pointer there before the press.
    sendMouse(QEvent::MouseMove, scene, Qt::NoButton, Qt::NoButton);
    sendMouse(QEvent::MouseButtonPress, scene, button, button);
    sendMouse(QEvent::MouseButtonRelease, scene, button, Qt::NoButton);
    spin(Timeout{20});
    return true;
}

bool UiDriver::doubleClickAt(QQuickItem* item, QPointF point)
{
    const QPointF scene = scenePoint(item, point);
    sendMouse(QEvent::MouseMove, scene, Qt::NoButton, Qt::NoButton);
    sendMouse(QEvent::MouseButtonPress, scene, Qt::LeftButton, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, scene, Qt::LeftButton, Qt::NoButton);
    // Press, release, press, double click, release: the order in which a real double click reaches
    // a window.
    sendMouse(QEvent::MouseButtonPress, scene, Qt::LeftButton, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonDblClick, scene, Qt::LeftButton, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, scene, Qt::LeftButton, Qt::NoButton);
    spin(Timeout{20});
    return true;
}

bool UiDriver::hoverAt(QQuickItem* item, QPointF point)
{
    sendMouse(QEvent::MouseMove, scenePoint(item, point), Qt::NoButton, Qt::NoButton);
    spin(Timeout{20});
    return true;
}

bool UiDriver::press(const QString& objectName, Timeout timeout)
{
    auto* item = waitForUsable(objectName, timeout);
    return item && clickAt(item, QPointF(item->width() / 2, item->height() / 2));
}

bool UiDriver::rightClick(const QString& objectName, Timeout timeout)
{
    auto* item = waitForUsable(objectName, timeout);
    return item && clickAt(item, QPointF(item->width() / 2, item->height() / 2), Qt::RightButton);
}

bool UiDriver::doubleClick(const QString& objectName, Timeout timeout)
{
    auto* item = waitForUsable(objectName, timeout);
    return item && doubleClickAt(item, QPointF(item->width() / 2, item->height() / 2));
}

bool UiDriver::hover(const QString& objectName, Timeout timeout)
{
    auto* item = waitForUsable(objectName, timeout);
    return item && hoverAt(item, QPointF(item->width() / 2, item->height() / 2));
}

bool UiDriver::type(const QString& objectName, const QString& text, Timeout timeout)
{
    auto* item = waitForUsable(objectName, timeout);
    if (!item)
        return false;
    // Gives the item focus before its text is set.
    item->forceActiveFocus();
    // setProperty returns false when the item declares no text property, and that failure is
    // reported as the item taking no text.
    if (!item->setProperty("text", text)) {
        lastError_ = QStringLiteral("\"%1\" takes no text").arg(objectName);
        return false;
    }
    spin(Timeout{20});
    return true;
}

}  // namespace ormelin::app
