#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include "advisor/agent_controller.h"

namespace ormelin::app {

// The advisor of the window an engine shows, as its QML reaches it: the singleton `Advisor`,
// whose `agent` the screens' "Ask AI" buttons and context hooks talk to unless they are
// given another. One per engine, so two windows (or two tests) never share an advisor.
class WindowAdvisor : public QObject {
    Q_OBJECT
    Q_PROPERTY(ormelin::advisor::AgentController* agent READ agent CONSTANT)

public:
    // Makes `agent` the advisor of everything `engine` makes; call it before the engine
    // loads anything.
    static void provide(QQmlEngine& engine, advisor::AgentController* agent);
    // The engine's link to its advisor (without one when none was provided); the engine
    // holds it, QML never deletes it.
    static WindowAdvisor* of(QQmlEngine& engine);

    advisor::AgentController* agent() const { return agent_; }

private:
    explicit WindowAdvisor(QQmlEngine& engine);

    QPointer<advisor::AgentController> agent_;
};

}  // namespace ormelin::app
