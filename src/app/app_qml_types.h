#pragma once

// The C++ types of the window and the advisor as the QML module "Ormelin" knows them, declared here so
// the build registers them and qmllint and the QML compiler check every use. Compiled into
// the module's own target (src/app/CMakeLists.txt), not into this folder's library.

#include <QObject>
#include <QtQml/qqml.h>

#include "advisor/advisor_texts.h"
#include "advisor/agent_controller.h"
#include "advisor/agent_message_model.h"
#include "advisor/ai_assistant_model.h"
#include "app/folder_access_probe.h"
#include "app/module.h"
#include "app/notification_center.h"
#include "app/root_view_model.h"
#include "app/sidebar_footer_model.h"
#include "app/window_advisor.h"

namespace ormelin::app {

struct RootViewModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::app::RootViewModel)
    QML_NAMED_ELEMENT(RootViewModel)
    QML_UNCREATABLE("owned by the window")
};

struct SidebarFooterModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::app::SidebarFooterModel)
    QML_NAMED_ELEMENT(SidebarFooterModel)
    QML_UNCREATABLE("owned by the root view")
};

struct FolderAccessProbeForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::app::FolderAccessProbe)
    QML_NAMED_ELEMENT(FolderAccessProbe)
    QML_UNCREATABLE("owned by the root view")
};

struct AgentControllerForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::advisor::AgentController)
    QML_NAMED_ELEMENT(AgentController)
    QML_UNCREATABLE("owned by the root view")
};

// `Advisor.agent`: the advisor of the window this engine shows (WindowAdvisor::provide).
struct WindowAdvisorForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::app::WindowAdvisor)
    QML_NAMED_ELEMENT(Advisor)
    QML_SINGLETON

public:
    static ormelin::app::WindowAdvisor* create(QQmlEngine* engine, QJSEngine*) { return WindowAdvisor::of(*engine); }
};

// The application's one notification centre: `NotificationCenter.post("OrmelinOpenAgent")`.
struct NotificationCenterForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::app::NotificationCenter)
    QML_NAMED_ELEMENT(NotificationCenter)
    QML_SINGLETON

public:
    static ormelin::app::NotificationCenter* create(QQmlEngine*, QJSEngine*)
    {
        auto* center = &NotificationCenter::instance();
        QJSEngine::setObjectOwnership(center, QJSEngine::CppOwnership);
        return center;
    }
};

struct AgentMessageModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::advisor::AgentMessageModel)
    QML_NAMED_ELEMENT(AgentMessageModel)
    QML_UNCREATABLE("owned by the advisor")
};

struct AIAssistantModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::advisor::AIAssistantModel)
    QML_NAMED_ELEMENT(AIAssistantModel)
};

// Types QML reads through the properties of the types above, by no name of their own.
struct AdvisorTextsForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::advisor::AdvisorTexts)
    QML_ANONYMOUS
};

struct AssistantTextsForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::advisor::AssistantTexts)
    QML_ANONYMOUS
};

struct SuggestionCardForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::advisor::SuggestionCard)
    QML_ANONYMOUS
};

struct ModuleRowForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::app::ModuleRow)
    QML_ANONYMOUS
};

}  // namespace ormelin::app
