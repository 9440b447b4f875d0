#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include <QString>

#include "platform/environment.h"
#include "platform/user_defaults.h"
#include "system/activity_entry.h"
#include "system/weekly_stats.h"

namespace ormelin::system {

// Keeps the Dashboard's record of what was done: the figures of the current week (stored
// under "ormelin.dashboard.weekly") and the recent activity ("ormelin.dashboard.activity"),
// in the stored forms the Dashboard reads when it opens. Every call reads the stored value,
// starts a fresh week when the stored one has ended (or cannot be read), adds to it and
// writes it back at once. The activity list holds the newest entry first and keeps the
// last activityCapacity entries. Nothing here knows what was done: the shell calls it.
class DashboardRecorder {
public:
    static constexpr std::size_t activityCapacity = 100;

    // What an activity entry shows; the recorder adds the id and the date.
    struct Activity {
        QString module;
        QString title;
        QString detail;
        QString symbol;
    };

    // The user defaults under the environment's config home, the environment's clock and
    // the week calendar given.
    explicit DashboardRecorder(platform::Environment environment, WeekCalendar calendar = WeekCalendar::current());

    // Each of these returns false when the changed record could not be written (a full
    // disk, a settings file that cannot be written): what it added is then lost.
    // Adds to the week's freed bytes; a count of 0 or less changes nothing.
    bool addFreedBytes(std::int64_t bytes);
    // Counts one finished scan.
    bool addScan();
    // Adds to the week's threats; a count of 0 or less changes nothing.
    bool addThreats(std::int64_t count);
    // Puts an entry dated now at the head of the activity list.
    bool addActivity(const Activity& activity);

    // Where the record is kept.
    std::filesystem::path filePath() const { return defaults_.filePath(); }

    // What the Dashboard would read now.
    WeeklyStats weekly() const;
    std::vector<ActivityEntry> activity() const;

private:
    bool changeWeek(const std::function<void(WeeklyStats&)>& change);

    platform::Environment environment_;
    WeekCalendar calendar_;
    platform::UserDefaults defaults_;
};

}  // namespace ormelin::system
