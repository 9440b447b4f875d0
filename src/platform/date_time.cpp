/*
 * Converts system-clock time points to QDateTime through whole milliseconds since the epoch, once
 * in local time and once in UTC.
 */
#include "platform/date_time.h"

namespace ormelin::platform {

namespace {

qint64 millisecondsSinceEpoch(std::chrono::system_clock::time_point time)
{
    // duration_cast truncates toward zero, dropping any sub-millisecond part.
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

}  // namespace

QDateTime toDateTime(std::chrono::system_clock::time_point time)
{
    return QDateTime::fromMSecsSinceEpoch(millisecondsSinceEpoch(time));
}

QDateTime toUtcDateTime(std::chrono::system_clock::time_point time)
{
    return QDateTime::fromMSecsSinceEpoch(millisecondsSinceEpoch(time), Qt::UTC);
}

}  // namespace ormelin::platform
