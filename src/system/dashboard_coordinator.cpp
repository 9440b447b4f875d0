/*
 * Holds the Dashboard's live state: the probe readings, a health snapshot, weekly stats, the
 * health history and the activity list. The constructor loads the stored state from defaults_.
 * refresh reads every probe again, recomputes health, appends the score to the history and saves
 * it, then emits changed. startRefreshing runs refresh immediately and then on a timer that the
 * coordinator owns; stopRefreshing deletes that timer.
 */
#include "system/dashboard_coordinator.h"

#include "platform/file_system.h"
#include "platform/log_categories.h"
#include "system/health_history.h"

namespace ormelin::system {

DashboardCoordinator::Probes DashboardCoordinator::Probes::system(const platform::Environment& environment)
{
    // Each lambda captures its own copy of the environment, so the probes do not depend on the
    // lifetime of the caller's object.
    return Probes{
        .storage = [environment] { return SystemProbe::storage(environment); },
        .memory = [environment] { return SystemProbe::memory(environment); },
        .battery = [environment] { return SystemProbe::battery(environment); },
        .uptime = [environment] { return SystemProbe::uptime(environment); },
    };
}

DashboardCoordinator::DashboardCoordinator(platform::Environment environment, QObject* parent)
    : DashboardCoordinator(environment, Probes::system(environment), WeekCalendar::current(), parent)
{
}

DashboardCoordinator::DashboardCoordinator(platform::Environment environment, Probes probes, WeekCalendar calendar,
                                           QObject* parent)
    : QObject(parent),
      environment_(std::move(environment)),
      probes_(std::move(probes)),
      calendar_(std::move(calendar)),
      defaults_(environment_)
{
    // computeHealth calls the probes itself, so the snapshot comes from readings separate from the
    // ones stored on the next lines.
    health_ = computeHealth();
    storage_ = probes_.storage();
    memory_ = probes_.memory();
    battery_ = probes_.battery();
    uptime_ = probes_.uptime();

    // What is missing or does not decode falls back silently: a fresh week, empty lists.
    const auto weekStart = WeeklyStats::startOfWeek(environment_.now(), calendar_);
    const auto storedWeek = defaults_.data(QLatin1String(weeklyKey));
    const auto week = storedWeek ? WeeklyStats::fromJson(*storedWeek) : std::nullopt;
    // A stored week is rolled over to the current week's start. A missing or undecodable week
    // starts fresh.
    weekly_ = week ? week->rolledOver(weekStart) : WeeklyStats::freshWeek(weekStart);

    if (const auto stored = defaults_.data(QLatin1String(historyKey))) {
        if (auto history = HealthHistory::fromJson(*stored))
            healthHistory_ = std::move(*history);
    }
    if (const auto stored = defaults_.data(QLatin1String(activityKey))) {
        if (auto activity = ActivityEntry::listFromJson(*stored))
            activity_ = std::move(*activity);
    }
    // Each construction appends the current score and writes the history.
    appendHistory(health_.score);
}

HealthSnapshot DashboardCoordinator::computeHealth() const
{
    return HealthSnapshot::compute(probes_.storage(), probes_.memory(), probes_.battery());
}

void DashboardCoordinator::refresh()
{
    storage_ = probes_.storage();
    memory_ = probes_.memory();
    battery_ = probes_.battery();
    uptime_ = probes_.uptime();
    health_ = computeHealth();
    appendHistory(health_.score);
    emit changed();
}

void DashboardCoordinator::appendHistory(int score)
{
    HealthHistory::append(healthHistory_, score);
    saveHistory();
}

void DashboardCoordinator::saveHistory()
{
    // Only the first failed save is logged. historyNotSaved_ is never cleared, so later failures
    // stay quiet.
    if (defaults_.setData(QLatin1String(historyKey), HealthHistory::toJson(healthHistory_)) || historyNotSaved_)
        return;
    historyNotSaved_ = true;
    qCWarning(systemLog).noquote() << "Could not save the Dashboard's health history in"
                                   << QString::fromStdString(platform::displayName(defaults_.filePath()));
}

void DashboardCoordinator::startRefreshing()
{
    refresh();
    // Deleting any earlier timer means that repeated calls leave only one timer running. Deleting
    // a null pointer does nothing.
    delete refreshTimer_.data();
    auto* timer = new QTimer(this);
    timer->setInterval(refreshInterval_);
    // The timer belongs to the coordinator, so a firing never outlives it.
    connect(timer, &QTimer::timeout, this, &DashboardCoordinator::refresh);
    timer->start();
    refreshTimer_ = timer;
}

void DashboardCoordinator::stopRefreshing()
{
    // The pointer is null if refreshing was never started or has already been stopped.
    if (refreshTimer_.isNull())
        return;
    delete refreshTimer_.data();
    refreshTimer_.clear();
}

}  // namespace ormelin::system
