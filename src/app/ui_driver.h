#pragma once

#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include <chrono>

namespace ormelin::app {

// Drives a window as a person would: finds items by object name, scrolls them into view,
// presses, double-clicks, hovers and types, and waits for items to appear or go away.
// Used by the end-to-end tests and by the screenshot mode, so both go through the real
// screens and nothing else. Every wait keeps the event loop running.
class UiDriver {
public:
    using Timeout = std::chrono::milliseconds;
    static constexpr Timeout defaultTimeout{10'000};

    explicit UiDriver(QQuickWindow* window);

    QQuickWindow* window() const { return window_; }

    // The first shown item with this object name (depth first over the window's items,
    // popups included), or null. An item counts as shown when it and every ancestor are
    // visible and not faded out, and it has an area.
    QQuickItem* find(const QString& objectName) const;
    // Every item with this object name, shown or not.
    QList<QQuickItem*> findAll(const QString& objectName) const;

    // Waits until an item with the name is shown; false on timeout.
    bool waitFor(const QString& objectName, Timeout timeout = defaultTimeout);
    // Waits until no item with the name is shown.
    bool waitGone(const QString& objectName, Timeout timeout = defaultTimeout);
    // Whether nothing in the window is on its way anywhere: no animation of a set length
    // runs (one that loops for ever may, and so may a spring that follows its target), no
    // transition, no Behavior still moving its property, no QML Timer pending, no Loader
    // still loading, no view still moving and no item still to be laid out. When not,
    // `what` (if given) names the first thing found moving.
    bool settled(QString* what = nullptr) const;
    // Lets the events already posted run (deletions too), then waits until the window has
    // settled.
    bool waitSettled(Timeout timeout = defaultTimeout);
    // Waits until `condition` holds.
    template <typename Condition>
    bool waitUntil(Condition condition, Timeout timeout = defaultTimeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            spin(Timeout{10});
        }
        return true;
    }

    // Waits for the item to be shown and enabled, scrolls it into view and clicks its centre.
    bool press(const QString& objectName, Timeout timeout = defaultTimeout);
    bool doubleClick(const QString& objectName, Timeout timeout = defaultTimeout);
    bool rightClick(const QString& objectName, Timeout timeout = defaultTimeout);
    // Moves the pointer over the item's centre, or over a point of it.
    bool hover(const QString& objectName, Timeout timeout = defaultTimeout);
    bool hoverAt(QQuickItem* item, QPointF point);
    bool clickAt(QQuickItem* item, QPointF point, Qt::MouseButton button = Qt::LeftButton);
    bool doubleClickAt(QQuickItem* item, QPointF point);
    // Gives the text field focus and replaces its text.
    bool type(const QString& objectName, const QString& text, Timeout timeout = defaultTimeout);

    // Runs the event loop for a while (animations, queued results).
    void spin(Timeout duration);

    // What the last failed step was waiting for, for a test's message.
    QString lastError() const { return lastError_; }

private:
    QQuickItem* waitForUsable(const QString& objectName, Timeout timeout);
    bool scrollIntoView(QQuickItem* item);
    QPointF scenePoint(QQuickItem* item, QPointF point) const;
    void sendMouse(QEvent::Type type, QPointF scene, Qt::MouseButton button, Qt::MouseButtons buttons);

    QPointer<QQuickWindow> window_;
    QString lastError_;
    quint64 timestamp_ = 1000;
};

}  // namespace ormelin::app
