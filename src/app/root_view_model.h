#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QList>

#include <memory>

#include "advisor/agent_controller.h"
#include "app/folder_access_probe.h"
#include "app/module.h"
#include "app/sidebar_footer_model.h"
#include "apps/applications_coordinator.h"
#include "cleanup/engine/cleanup_coordinator.h"
#include "platform/environment.h"
#include "storage/disk_map_coordinator.h"
#include "storage/stash_coordinator.h"
#include "system/dashboard_coordinator.h"
#include "system/performance_coordinator.h"
#include "system/quick_boost_coordinator.h"
#include "system/toolkit_coordinator.h"

namespace ormelin::app {

class DashboardRecording;

// The top of the window: which module is selected, the sidebar rows, the health footer,
// and which screen the detail area shows. The advisor and the module state holders that
// outlive their screens are owned here for the whole life of the window; the advisor is
// made first, so every screen finds it.
class RootViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString selection READ selection WRITE setSelection NOTIFY selectionChanged)
    Q_PROPERTY(QList<ormelin::app::ModuleRow> modules READ modules CONSTANT)
    // The place of the selected module in `modules`, or -1.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)
    // What the sidebar's list is called (for assistive tools).
    Q_PROPERTY(QString sidebarName READ sidebarName CONSTANT)
    // The window's title, which is also what a screen reader calls the window: the module
    // shown, then the program ("Quick Boost — Ormelin"); "Ormelin" while none is.
    Q_PROPERTY(QString windowTitle READ windowTitle NOTIFY selectionChanged)
    Q_PROPERTY(QUrl screen READ screen NOTIFY selectionChanged)
    Q_PROPERTY(ormelin::app::SidebarFooterModel* footer READ footer CONSTANT)
    Q_PROPERTY(ormelin::advisor::AgentController* agent READ agent CONSTANT)
    Q_PROPERTY(ormelin::cleanup::CleanupCoordinator* cleanup READ cleanup CONSTANT)
    Q_PROPERTY(ormelin::system::PerformanceCoordinator* performance READ performance CONSTANT)
    Q_PROPERTY(ormelin::system::QuickBoostCoordinator* quickBoost READ quickBoost CONSTANT)
    Q_PROPERTY(ormelin::apps::ApplicationsCoordinator* applications READ applications CONSTANT)
    Q_PROPERTY(ormelin::storage::StashCoordinator* stash READ stash CONSTANT)
    Q_PROPERTY(ormelin::storage::DiskMapCoordinator* diskMap READ diskMap CONSTANT)
    Q_PROPERTY(ormelin::system::ToolkitCoordinator* toolkit READ toolkit CONSTANT)
    Q_PROPERTY(ormelin::app::FolderAccessProbe* folderAccess READ folderAccess CONSTANT)
    // True once something done could not be written into the Dashboard's record.
    Q_PROPERTY(bool dashboardRecordNotSaved READ dashboardRecordNotSaved NOTIFY dashboardRecordNotSavedChanged)

public:
    // Everything reads the system through the environment; the advisor's tool service is
    // made for its home unless one is given (tests give one with a fake tool).
    explicit RootViewModel(platform::Environment environment, QObject* parent = nullptr);
    RootViewModel(platform::Environment environment, std::unique_ptr<advisor::ClaudeAgentService> agentService,
                  QObject* parent = nullptr);
    ~RootViewModel() override;

    // The selected module's title, or empty when no module is selected.
    QString selection() const { return selection_; }
    // Accepts one of the nine titles or an empty text; anything else changes nothing.
    void setSelection(const QString& title);
    Q_INVOKABLE void navigate(const QString& title) { setSelection(title); }

    // Every module's row, in sidebar order.
    QList<ModuleRow> modules() const;
    int selectedIndex() const;
    // The module `step` rows above (negative) or below the selected one, held to the list;
    // the first when nothing is selected.
    Q_INVOKABLE void selectAdjacent(int step);
    // The module at this place of `modules`.
    Q_INVOKABLE void selectIndex(int index);
    static QString sidebarName();
    QString windowTitle() const;
    // The QML file of the selected module's screen; empty when the module has no screen
    // yet or nothing is selected, so the detail area shows only its background.
    QUrl screen() const;
    static QUrl screenForTitle(const QString& title);

    SidebarFooterModel* footer() const { return footer_.get(); }
    const platform::Environment& environment() const { return environment_; }

    advisor::AgentController* agent() const { return agent_.get(); }
    cleanup::CleanupCoordinator* cleanup() const { return cleanup_.get(); }
    system::PerformanceCoordinator* performance() const { return performance_.get(); }
    system::QuickBoostCoordinator* quickBoost() const { return quickBoost_.get(); }
    apps::ApplicationsCoordinator* applications() const { return applications_.get(); }
    storage::StashCoordinator* stash() const { return stash_.get(); }
    storage::DiskMapCoordinator* diskMap() const { return diskMap_.get(); }
    // One for the life of the window, so a tool's outcome outlives the Toolkit screen and a
    // running tool cannot be started again from a new one.
    system::ToolkitCoordinator* toolkit() const { return toolkit_.get(); }

    // A new Dashboard coordinator over this environment, owned by `owner` (the Dashboard
    // screen): every visit reads the stored figures anew.
    Q_INVOKABLE ormelin::system::DashboardCoordinator* createDashboard(QObject* owner) const;

    bool dashboardRecordNotSaved() const;

    // What keeps the Deep Clean scan from a folder: the Deep Clean screen probes when it is
    // built and on every activation, and its banner follows the answers.
    FolderAccessProbe* folderAccess() const { return folderAccess_.get(); }

    // Called when the application becomes the active one again (and by tests); screens that
    // re-probe on activation listen to `applicationActivated`.
    Q_INVOKABLE void applicationBecameActive() { emit applicationActivated(); }

signals:
    void selectionChanged();
    void applicationActivated();
    void dashboardRecordNotSavedChanged();

private:
    void refreshFooterAfterActions();
    // What the Stash moves leaves the Disk Map, and the other way round.
    void shareStorageMoves();

    platform::Environment environment_;
    QString selection_;
    // Declared in the order they are made and in reverse of their release: the advisor
    // first, and the Quick Boost holder, which refers to the Deep Clean and Tune Up ones,
    // after them.
    std::unique_ptr<advisor::AgentController> agent_;
    std::unique_ptr<cleanup::CleanupCoordinator> cleanup_;
    std::unique_ptr<system::PerformanceCoordinator> performance_;
    std::unique_ptr<system::QuickBoostCoordinator> quickBoost_;
    std::unique_ptr<apps::ApplicationsCoordinator> applications_;
    std::unique_ptr<storage::StashCoordinator> stash_;
    std::unique_ptr<storage::DiskMapCoordinator> diskMap_;
    std::unique_ptr<system::ToolkitCoordinator> toolkit_;
    std::unique_ptr<SidebarFooterModel> footer_;
    std::unique_ptr<FolderAccessProbe> folderAccess_;
    // Writes what the coordinators above complete into the Dashboard's record.
    std::unique_ptr<DashboardRecording> recording_;
};

}  // namespace ormelin::app
