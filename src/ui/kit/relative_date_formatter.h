#pragma once

#include <QDateTime>
#include <QString>

namespace ormelin::ui {

enum class RelativeDateStyle {
    shortNumeric,  // "5 min. ago", "3 hr. ago", "2 days ago", "in 4 wk."
    wideNamed,     // "now", "5 minutes ago", "yesterday", "last week", "in 2 months"
};

// Describes `date` relative to `now` in English, choosing the largest unit that fits
// (seconds, minutes, hours, days, weeks, months, years) and counting whole units.
QString formatRelativeDate(const QDateTime& date, const QDateTime& now,
                           RelativeDateStyle style = RelativeDateStyle::shortNumeric);

}  // namespace ormelin::ui
