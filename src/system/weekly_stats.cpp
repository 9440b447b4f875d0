/*
 * Reads and writes the Dashboard's weekly counters as compact JSON and works out where the current
 * week begins, so that a stored record can be turned into zero counters once a new week has
 * started. fromJson accepts a record only when all four fields parse through storedInteger and
 * storedDate, and toJson writes them back through storedDateValue. startOfWeek finds local
 * midnight of the calendar's first weekday, and rolledOver compares that moment with the record's
 * weekStartedAt.
 */
#include "system/weekly_stats.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include "system/stored_json.h"

namespace ormelin::system {

using Clock = std::chrono::system_clock;

WeekCalendar WeekCalendar::current()
{
    return WeekCalendar{.firstDayOfWeek = QLocale::system().firstDayOfWeek(), .timeZone = QTimeZone::systemTimeZone()};
}

std::optional<WeeklyStats> WeeklyStats::fromJson(const QByteArray& json)
{
    // Bytes that fail to parse, or parse to an array or a scalar, give nullopt.
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const auto object = document.object();
    const auto bytesFreed = storedInteger(object.value(QLatin1String("bytesFreed")));
    const auto scansRun = storedInteger(object.value(QLatin1String("scansRun")));
    const auto threatsFound = storedInteger(object.value(QLatin1String("threatsFound")));
    const auto weekStartedAt = storedDate(object.value(QLatin1String("weekStartedAt")));
    // One missing or unreadable field is enough to reject the whole record; no counter falls back
    // to zero.
    if (!bytesFreed || !scansRun || !threatsFound || !weekStartedAt)
        return std::nullopt;
    return WeeklyStats{.bytesFreed = *bytesFreed,
                       .scansRun = *scansRun,
                       .threatsFound = *threatsFound,
                       .weekStartedAt = *weekStartedAt};
}

QByteArray WeeklyStats::toJson() const
{
    QJsonObject object;
    object.insert(QLatin1String("bytesFreed"), qint64(bytesFreed));
    object.insert(QLatin1String("scansRun"), qint64(scansRun));
    object.insert(QLatin1String("threatsFound"), qint64(threatsFound));
    object.insert(QLatin1String("weekStartedAt"), storedDateValue(weekStartedAt));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

Clock::time_point WeeklyStats::startOfWeek(Clock::time_point now, const WeekCalendar& calendar)
{
    using namespace std::chrono;
    const auto milliseconds = duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // An invalid zone in the calendar falls back to the system zone.
    const QTimeZone zone = calendar.timeZone.isValid() ? calendar.timeZone : QTimeZone::systemTimeZone();
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(milliseconds, zone);
    // When the moment cannot be placed in the zone, `now` itself is returned as the week's start.
    if (!local.isValid())
        return now;
    const QDate today = local.date();
    // Days back to the first weekday. With Monday first (1) on a Sunday (7): (7 - 1 + 7) % 7 = 6.
    // With Sunday first (7) on a Monday (1): (1 - 7 + 7) % 7 = 1. On the first weekday itself it
    // is 0.
    const int back = (today.dayOfWeek() - int(calendar.firstDayOfWeek) + 7) % 7;
    const QDateTime start(today.addDays(-back), QTime(0, 0), zone);
    // When that midnight cannot be formed in the zone, `now` is returned unchanged.
    if (!start.isValid())
        return now;
    // The result goes through milliseconds, so any precision finer than a millisecond is lost.
    return Clock::time_point(duration_cast<Clock::duration>(std::chrono::milliseconds(start.toMSecsSinceEpoch())));
}

WeeklyStats WeeklyStats::freshWeek(Clock::time_point weekStart)
{
    return WeeklyStats{.weekStartedAt = weekStart};
}

WeeklyStats WeeklyStats::rolledOver(Clock::time_point weekStart) const
{
    // Only a strictly later start resets the counters; an equal start keeps them.
    if (weekStart > weekStartedAt)
        return freshWeek(weekStart);
    return *this;
}

}  // namespace ormelin::system
