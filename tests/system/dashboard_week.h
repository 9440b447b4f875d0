#pragma once

#include <chrono>

#include "system/weekly_stats.h"

namespace ormelin::system::test {

// A week that starts on Monday, in UTC, and two moments of one: Wednesday 2025-01-08
// 15:00 UTC, whose week started on Monday 2025-01-06.
inline const WeekCalendar utcMonday{.firstDayOfWeek = Qt::Monday, .timeZone = QTimeZone::utc()};
inline const std::chrono::sys_seconds wednesday =
    std::chrono::sys_days{std::chrono::year(2025) / 1 / 8} + std::chrono::hours(15);
inline const std::chrono::sys_seconds monday = std::chrono::sys_days{std::chrono::year(2025) / 1 / 6};

}  // namespace ormelin::system::test
