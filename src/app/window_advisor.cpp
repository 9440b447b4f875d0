/*
 * Keeps one WindowAdvisor per QQmlEngine as its direct child, created on first request, holding
 * the agent that engine's QML reaches.
 */
#include "app/window_advisor.h"

namespace ormelin::app {

WindowAdvisor::WindowAdvisor(QQmlEngine& engine)
    : QObject(&engine)
{
    // Stops the JavaScript collector from deleting it; the parent engine owns it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

void WindowAdvisor::provide(QQmlEngine& engine, advisor::AgentController* agent)
{
    of(engine)->agent_ = agent;
}

WindowAdvisor* WindowAdvisor::of(QQmlEngine& engine)
{
    if (auto* link = engine.findChild<WindowAdvisor*>(QString(), Qt::FindDirectChildrenOnly))
        return link;
    return new WindowAdvisor(engine);
}

}  // namespace ormelin::app
