#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include <QByteArray>
#include <QTimeZone>

namespace ormelin::system {

// The calendar the week follows: the user's first weekday and time zone.
struct WeekCalendar {
    Qt::DayOfWeek firstDayOfWeek = Qt::Monday;
    QTimeZone timeZone;

    // The system locale's first weekday and the system time zone.
    static WeekCalendar current();
};

// The Dashboard's figures of the current week, stored as JSON under
// "ormelin.dashboard.weekly": {"bytesFreed", "scansRun", "threatsFound", "weekStartedAt"},
// all four required.
struct WeeklyStats {
    std::int64_t bytesFreed = 0;
    std::int64_t scansRun = 0;
    std::int64_t threatsFound = 0;
    std::chrono::system_clock::time_point weekStartedAt;

    friend bool operator==(const WeeklyStats&, const WeeklyStats&) = default;

    // nullopt when the bytes are not such an object.
    static std::optional<WeeklyStats> fromJson(const QByteArray& json);
    QByteArray toJson() const;

    // Midnight at the start of the week that holds `now`, in the calendar's time zone.
    static std::chrono::system_clock::time_point startOfWeek(std::chrono::system_clock::time_point now,
                                                             const WeekCalendar& calendar);
    // Zero counters starting at weekStart.
    static WeeklyStats freshWeek(std::chrono::system_clock::time_point weekStart);
    // A record of an earlier week becomes a fresh week starting at weekStart; a record of
    // this week, or of a week in the future, stays as it is.
    WeeklyStats rolledOver(std::chrono::system_clock::time_point weekStart) const;
};

}  // namespace ormelin::system
