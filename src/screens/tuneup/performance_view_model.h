#pragma once

#include <QString>

#include <chrono>

#include "screens/tuneup/launch_agents_view_model.h"
#include "screens/tuneup/login_items_view_model.h"
#include "screens/tuneup/maintenance_tasks_view_model.h"
#include "screens/tuneup/performance_coordinator_view_model.h"
#include "screens/tuneup/performance_overview_view_model.h"
#include "screens/tuneup/process_list_view_model.h"
#include "screens/tuneup/tune_up_texts.h"

namespace ormelin::screens::tuneup {

// The Tune Up module as a whole: which page fills the module (the overview, or the section
// the coordinator has selected), whether the toolbar shows the "Overview" back button, the
// view models of the five pages, which follow the same coordinator, and the live-statistics
// timer. While the module is shown one repeating timer, parked in the coordinator, calls
// liveRefreshTick every two seconds; a second showing without a hiding in between adds none,
// and hiding stops and drops it. A section entered again starts afresh (the process table
// by resident size, largest first, nothing asked).
class PerformanceViewModel : public ormelin::screens::tuneup::PerformanceCoordinatorViewModel {
    Q_OBJECT
    Q_PROPERTY(ormelin::screens::tuneup::PerformanceViewModel::Page page READ page NOTIFY pageChanged)
    Q_PROPERTY(QString pageName READ pageName NOTIFY pageChanged)
    Q_PROPERTY(bool showsBackButton READ showsBackButton NOTIFY pageChanged)
    Q_PROPERTY(ormelin::screens::tuneup::PerformanceTexts texts READ texts CONSTANT)
    Q_PROPERTY(ormelin::screens::tuneup::PerformanceOverviewViewModel* overview READ overview CONSTANT)
    Q_PROPERTY(ormelin::screens::tuneup::ProcessListViewModel* processes READ processes CONSTANT)
    Q_PROPERTY(ormelin::screens::tuneup::LoginItemsViewModel* loginItems READ loginItems CONSTANT)
    Q_PROPERTY(ormelin::screens::tuneup::LaunchAgentsViewModel* launchAgents READ launchAgents CONSTANT)
    Q_PROPERTY(ormelin::screens::tuneup::MaintenanceTasksViewModel* maintenance READ maintenance CONSTANT)

public:
    enum class Page { Overview, Processes, LoginItems, LaunchAgents, Maintenance };
    Q_ENUM(Page)

    explicit PerformanceViewModel(QObject* parent = nullptr);
    ~PerformanceViewModel() override;

    Page page() const;
    // The page's QML file without its ending, for object names and messages.
    QString pageName() const;
    bool showsBackButton() const;
    PerformanceTexts texts() const { return performanceTexts(); }

    PerformanceOverviewViewModel* overview() const { return overview_; }
    ProcessListViewModel* processes() const { return processes_; }
    LoginItemsViewModel* loginItems() const { return loginItems_; }
    LaunchAgentsViewModel* launchAgents() const { return launchAgents_; }
    MaintenanceTasksViewModel* maintenance() const { return maintenance_; }

    // The back button: the overview again.
    Q_INVOKABLE void goBack();
    // A section (the overview's rows and "See all" open theirs through the overview).
    Q_INVOKABLE void openSection(ormelin::system::PerformanceCoordinator::PerformanceSection section);

    // The screen came on / went off the window.
    Q_INVOKABLE void shown();
    Q_INVOKABLE void hidden();

    // The timer's interval; tests shorten it. Applies to timers started afterwards.
    void setLiveRefreshInterval(std::chrono::milliseconds interval) { interval_ = interval; }

signals:
    void pageChanged();

protected:
    void follow(Change change) override;

private:
    std::chrono::milliseconds interval_ = system::PerformanceCoordinator::liveRefreshInterval;
    bool shown_ = false;
    PerformanceOverviewViewModel* overview_;
    ProcessListViewModel* processes_;
    LoginItemsViewModel* loginItems_;
    LaunchAgentsViewModel* launchAgents_;
    MaintenanceTasksViewModel* maintenance_;
};

}  // namespace ormelin::screens::tuneup
