#include "ui/kit/fallback_focus.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <utility>

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace ormelin::ui {

namespace {

QAccessible::UpdateHandler handlerBefore = nullptr;
QPointer<QQuickItem> heldBack;  // the scope whose focus a screen reader has not heard yet

void forward(QAccessibleEvent* event)
{
    if (handlerBefore) {
        handlerBefore(event);
    } else if (QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration()) {
        if (QPlatformAccessibility* accessibility = integration->accessibility())
            accessibility->notifyAccessibilityUpdate(event);
    }
}

// Once the patience has passed: the scope's focus, if the keyboard is still there (on the
// scope itself: a scope has the active focus too while a control inside it has it).
void sayIfStillThere()
{
    QQuickItem* scope = std::exchange(heldBack, nullptr);
    if (!scope || !scope->window() || scope->window()->activeFocusItem() != scope)
        return;
    QAccessibleEvent focus(scope, QAccessible::Focus);
    forward(&focus);
}

QTimer& patience()
{
    static QTimer* timer = [] {
        auto* made = new QTimer(QCoreApplication::instance());
        made->setSingleShot(true);
        made->setInterval(fallbackFocusPatience);
        QObject::connect(made, &QTimer::timeout, &sayIfStillThere);
        return made;
    }();
    return *timer;
}

void holdBackFallbackFocus(QAccessibleEvent* event)
{
    auto* scope = qobject_cast<QQuickItem*>(event->object());
    if (event->type() == QAccessible::Focus && scope && scope->property("keyboardFallback").toBool()) {
        heldBack = scope;
        patience().start();
        return;
    }
    forward(event);
}

}  // namespace

void installFallbackFocusAccessibility()
{
    static const bool installed = [] {
        handlerBefore = QAccessible::installUpdateHandler(holdBackFallbackFocus);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace ormelin::ui
