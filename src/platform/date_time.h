#pragma once

#include <QDateTime>

#include <chrono>

namespace ormelin::platform {

// A moment of the system clock as a date and time, to the millisecond: in local time, and
// in UTC.
QDateTime toDateTime(std::chrono::system_clock::time_point time);
QDateTime toUtcDateTime(std::chrono::system_clock::time_point time);

}  // namespace ormelin::platform
