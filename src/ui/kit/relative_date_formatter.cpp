/*
 * Describes the signed gap between two times in English. A table ordered from year down to second
 * supplies the unit: the first unit no longer than the gap is chosen, and the gap is counted in
 * whole units. A count of one in wideNamed style gives the unit's own name ("yesterday", "next
 * week"); otherwise the count goes before the unit's short or wide word, with "in" for the future
 * or "ago" for the past.
 */
#include "ui/kit/relative_date_formatter.h"

#include <array>
#include <cstdlib>

#include "platform/counted_text.h"

namespace ormelin::ui {

namespace {

struct Unit {
    qint64 seconds;
    const char* shortSingular;
    const char* shortPlural;
    const char* wideSingular;
    const char* widePlural;
    const char* namedPast;    // "yesterday", "last week"; nullptr when the unit has no name
    const char* namedFuture;  // "tomorrow", "next week"
};

constexpr qint64 minute = 60;
constexpr qint64 hour = 60 * minute;
constexpr qint64 day = 24 * hour;
constexpr qint64 week = 7 * day;
// Months are taken as 30 days and years as 365, so longer counts are approximate.
constexpr qint64 month = 30 * day;
constexpr qint64 year = 365 * day;

constexpr std::array<Unit, 7> units = {{
    {year, "yr.", "yr.", "year", "years", "last year", "next year"},
    {month, "mo.", "mo.", "month", "months", "last month", "next month"},
    {week, "wk.", "wk.", "week", "weeks", "last week", "next week"},
    {day, "day", "days", "day", "days", "yesterday", "tomorrow"},
    {hour, "hr.", "hr.", "hour", "hours", nullptr, nullptr},
    {minute, "min.", "min.", "minute", "minutes", nullptr, nullptr},
    {1, "sec.", "sec.", "second", "seconds", nullptr, nullptr},
}};

}  // namespace

QString formatRelativeDate(const QDateTime& date, const QDateTime& now, RelativeDateStyle style)
{
    // A gap of exactly zero counts as the past.
    const qint64 delta = now.secsTo(date);  // negative: in the past
    const bool future = delta > 0;
    const qint64 magnitude = std::llabs(delta);

    if (style == RelativeDateStyle::wideNamed && magnitude < minute)
        return QStringLiteral("now");

    // A gap under one second matches no unit and falls through to seconds, giving a count of 0.
    const Unit* chosen = &units.back();
    for (const auto& unit : units) {
        if (magnitude >= unit.seconds) {
            chosen = &unit;
            break;
        }
    }
    // For example, 90,000 seconds (25 hours) stops the loop at day (86,400), so the count is 1 and
    // wideNamed says "yesterday" or "tomorrow".
    const qint64 count = magnitude / chosen->seconds;

    if (style == RelativeDateStyle::wideNamed && count == 1 && chosen->namedPast)
        return QLatin1String(future ? chosen->namedFuture : chosen->namedPast);

    const QString amount = style == RelativeDateStyle::shortNumeric
                               ? platform::countedText(count, chosen->shortSingular, chosen->shortPlural)
                               : platform::countedText(count, chosen->wideSingular, chosen->widePlural);
    return future ? QStringLiteral("in ") + amount : amount + QStringLiteral(" ago");
}

}  // namespace ormelin::ui
