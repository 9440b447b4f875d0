/*
 * Maps the coordinator's selected section to the page the module shows, and keeps the five page
 * view models and the live-refresh timer in step with that selection. The constructor makes the
 * five page view models as children of this object. When the coordinator is set, follow() hands it
 * to each of them. On a section or coordinator change, follow() resets the pages the user is not
 * on and emits pageChanged. shown() parks one repeating timer in the coordinator unless one is
 * already there; hidden() stops it, schedules its deletion and clears the slot.
 */
#include "screens/tuneup/performance_view_model.h"

#include "screens/tuneup/tune_up_presentation.h"

#include <QTimer>
#include <QPointer>

namespace ormelin::screens::tuneup {

PerformanceViewModel::PerformanceViewModel(QObject* parent)
    : PerformanceCoordinatorViewModel(parent),
      overview_(new PerformanceOverviewViewModel(this)),
      processes_(new ProcessListViewModel(this)),
      loginItems_(new LoginItemsViewModel(this)),
      launchAgents_(new LaunchAgentsViewModel(this)),
      maintenance_(new MaintenanceTasksViewModel(this))
{
}

PerformanceViewModel::~PerformanceViewModel()
{
    // Tears the timer down if the module is still marked shown, so destroying it without a
    // hidden() leaves no timer ticking in the coordinator.
    hidden();
}

QString PerformanceViewModel::pageName() const
{
    // Without a coordinator the section is taken as empty, the same as no selection.
    return pageForSection(coordinator() ? coordinator()->selectedSection() : std::nullopt);
}

PerformanceViewModel::Page PerformanceViewModel::page() const
{
    const auto section = coordinator() ? coordinator()->selectedSection() : std::nullopt;
    if (!section)
        return Page::Overview;
    switch (*section) {
    case Section::processes:
        return Page::Processes;
    case Section::loginItems:
        return Page::LoginItems;
    case Section::launchAgents:
        return Page::LaunchAgents;
    case Section::maintenance:
        return Page::Maintenance;
    }
    // Any section value outside the listed cases falls back to the overview.
    return Page::Overview;
}

bool PerformanceViewModel::showsBackButton() const
{
    return coordinator() && coordinator()->selectedSection().has_value();
}

void PerformanceViewModel::goBack()
{
    if (coordinator())
        coordinator()->setSelectedSection(std::nullopt);
}

void PerformanceViewModel::openSection(Section section)
{
    if (coordinator())
        coordinator()->setSelectedSection(section);
}

void PerformanceViewModel::shown()
{
    auto* performance = coordinator();
    if (!performance)
        return;
    // Marked shown even when a timer is already parked, so the matching hidden() still stops and
    // removes that timer.
    shown_ = true;
    // A timer already in the coordinator is kept, so a second shown() starts no second timer.
    if (performance->memoryTimer())
        return;
    // The timer lives with the coordinator and reaches it only through a weak reference.
    auto* timer = new QTimer(performance);
    timer->setInterval(interval_);
    timer->setSingleShot(false);
    QPointer<system::PerformanceCoordinator> weak(performance);
    // The coordinator is the connection's context, so the slot goes with it; the tick gets the
    // QPointer rather than a raw pointer.
    connect(timer, &QTimer::timeout, performance, [weak] { system::PerformanceCoordinator::liveRefreshTick(weak); });
    timer->start();
    performance->setMemoryTimer(timer);
}

void PerformanceViewModel::hidden()
{
    // Only a shown module tears down: a second hidden(), or the destructor after hidden(), does
    // nothing.
    if (!shown_)
        return;
    // Cleared before the coordinator check, so the flag drops even without a coordinator.
    shown_ = false;
    auto* performance = coordinator();
    if (!performance)
        return;
    if (auto timer = performance->memoryTimer()) {
        timer->stop();
        timer->deleteLater();
    }
    // An empty slot lets the next shown() build a fresh timer.
    performance->setMemoryTimer(nullptr);
}

void PerformanceViewModel::follow(Change change)
{
    // The pages get the coordinator before page() is read below.
    if (change == Change::coordinatorSet) {
        overview_->setCoordinator(coordinator());
        processes_->setCoordinator(coordinator());
        loginItems_->setCoordinator(coordinator());
        launchAgents_->setCoordinator(coordinator());
        maintenance_->setCoordinator(coordinator());
    }
    // A coordinatorSet counts as well, since a new coordinator can carry a different selection;
    // any other change leaves the pages alone.
    if (change != Change::section && change != Change::coordinatorSet)
        return;
    // A section is made afresh whenever it is entered: the table's order and a question
    // left open start over.
    if (page() != Page::Processes)
        processes_->startOver();
    // A failed toggle's message on the launch agents page is dropped once that page is left.
    if (page() != Page::LaunchAgents)
        launchAgents_->dismissToggleError();
    // Emitted on every section or coordinator change, even when the page stays the same.
    emit pageChanged();
}

}  // namespace ormelin::screens::tuneup
