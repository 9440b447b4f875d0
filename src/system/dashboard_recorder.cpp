/*
 * Records the Dashboard's weekly figures and activity list in the user defaults, under the keys
 * that DashboardCoordinator reads. Each add call reads the current week through weekly(), applies
 * its change in changeWeek and writes the result back with one setData, so nothing is cached
 * between calls and the stored value is the only shared state. The activity list is read,
 * prepended to and trimmed in the same way.
 */
#include "system/dashboard_recorder.h"

#include <limits>

#include <QUuid>

#include "system/dashboard_coordinator.h"

namespace ormelin::system {

namespace {

// Adds without overflowing: the sum stops at INT64_MAX, so max − 2 plus 5 gives max. Only the
// upper bound is checked, because the callers pass 1 or a count above 0.
std::int64_t saturatingSum(std::int64_t a, std::int64_t b)
{
    if (b > 0 && a > std::numeric_limits<std::int64_t>::max() - b)
        return std::numeric_limits<std::int64_t>::max();
    return a + b;
}

}  // namespace

DashboardRecorder::DashboardRecorder(platform::Environment environment, WeekCalendar calendar)
    : environment_(std::move(environment)), calendar_(std::move(calendar)), defaults_(environment_)
{
}

WeeklyStats DashboardRecorder::weekly() const
{
    // With no stored value, or one that cannot be read, this returns a fresh week starting at
    // weekStart; a readable week goes through rolledOver with that start.
    const auto weekStart = WeeklyStats::startOfWeek(environment_.now(), calendar_);
    const auto stored = defaults_.data(QLatin1String(DashboardCoordinator::weeklyKey));
    const auto week = stored ? WeeklyStats::fromJson(*stored) : std::nullopt;
    return week ? week->rolledOver(weekStart) : WeeklyStats::freshWeek(weekStart);
}

std::vector<ActivityEntry> DashboardRecorder::activity() const
{
    const auto stored = defaults_.data(QLatin1String(DashboardCoordinator::activityKey));
    auto list = stored ? ActivityEntry::listFromJson(*stored) : std::nullopt;
    return list ? std::move(*list) : std::vector<ActivityEntry>{};
}

// Read, change, write: the change is applied to the week that weekly() returns, and the result is
// setData's success.
bool DashboardRecorder::changeWeek(const std::function<void(WeeklyStats&)>& change)
{
    WeeklyStats week = weekly();
    change(week);
    return defaults_.setData(QLatin1String(DashboardCoordinator::weeklyKey), week.toJson());
}

bool DashboardRecorder::addFreedBytes(std::int64_t bytes)
{
    // With nothing to add there is no write, and the call reports success.
    if (bytes <= 0)
        return true;
    return changeWeek([bytes](WeeklyStats& week) { week.bytesFreed = saturatingSum(week.bytesFreed, bytes); });
}

bool DashboardRecorder::addScan()
{
    return changeWeek([](WeeklyStats& week) { week.scansRun = saturatingSum(week.scansRun, 1); });
}

bool DashboardRecorder::addThreats(std::int64_t count)
{
    if (count <= 0)
        return true;
    return changeWeek([count](WeeklyStats& week) { week.threatsFound = saturatingSum(week.threatsFound, count); });
}

bool DashboardRecorder::addActivity(const Activity& activity)
{
    // A stored list that cannot be read is replaced: the Dashboard could not show it either.
    auto list = this->activity();
    // The new entry goes in at index 0, which keeps the list newest first; it gets a new UUID and
    // the environment's current time.
    list.insert(list.begin(), ActivityEntry{.id = QUuid::createUuid(),
                                            .date = environment_.now(),
                                            .module = activity.module,
                                            .title = activity.title,
                                            .detail = activity.detail,
                                            .symbol = activity.symbol});
    // Trims the oldest entries at the tail: with 100 stored, the next insert drops the last one.
    if (list.size() > activityCapacity)
        list.resize(activityCapacity);
    return defaults_.setData(QLatin1String(DashboardCoordinator::activityKey), ActivityEntry::listToJson(list));
}

}  // namespace ormelin::system
