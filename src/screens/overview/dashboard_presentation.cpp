/*
 * Turns system readings into the dashboard's texts, colours and shapes: greeting and health texts
 * by score band, history line points, storage, memory and battery gauges, weekly tiles, and recent
 * activity rows. None of the functions keeps state between calls, so they can be called in any
 * order.
 */
#include "screens/overview/dashboard_presentation.h"

#include <algorithm>
#include <cmath>

#include <QDateTime>

#include "platform/counted_text.h"
#include "platform/date_time.h"
#include "platform/platform_words.h"
#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/relative_date_formatter.h"
#include "ui/kit/removal_result.h"
#include "ui/kit/visible_text.h"

namespace ormelin::screens::overview {

namespace {

using system::SystemProbe;

const QString dash = QStringLiteral("\u2014");

// Both figures use the same style, as in "12 GB of 500 GB".
QString usedOfTotal(std::int64_t used, std::int64_t total, ui::ByteCountStyle style)
{
    return ui::formatByteCount(used, style) + QStringLiteral(" of ") + ui::formatByteCount(total, style);
}

}  // namespace

QString dashboardGreeting(int hour)
{
    // Hours 5–11 read morning, 12–16 afternoon, and 17–21 evening. Every other value, including
    // 22–4 and any out-of-range hour, reads night.
    const char* part = hour >= 5 && hour <= 11    ? "morning"
                       : hour >= 12 && hour <= 16 ? "afternoon"
                       : hour >= 17 && hour <= 21 ? "evening"
                                                  : "night";
    return QStringLiteral("Good ") + QLatin1String(part) + QStringLiteral(" \u2014 here's how your ") + platform::platformWords().computer
           + QStringLiteral(" is doing.");
}

QString dashboardTitle()
{
    return QStringLiteral("Your ") + platform::platformWords().computer + QStringLiteral(" at a glance");
}

// Scores of 75 and above are green, 40–74 orange, and below 40 red. healthGradient uses the same
// thresholds, so the colour name and the gradient agree.
QString healthScoreColor(int score)
{
    if (score >= 75)
        return QStringLiteral("green");
    if (score >= 40)
        return QStringLiteral("orange");
    return QStringLiteral("red");
}

HealthGradient healthGradient(int score)
{
    if (score >= 75)
        return {QColor::fromRgbF(0.16f, 0.72f, 0.55f), QColor::fromRgbF(0.08f, 0.55f, 0.62f)};
    if (score >= 40)
        return {QColor::fromRgbF(0.98f, 0.55f, 0.20f), QColor::fromRgbF(0.95f, 0.32f, 0.32f)};
    return {QColor::fromRgbF(0.95f, 0.28f, 0.32f), QColor::fromRgbF(0.65f, 0.10f, 0.20f)};
}

// Verdict and advice share bands at 85, 70, 50 and 30, which differ from the colour's 75 and 40. A
// score of 72 is therefore orange yet reads "Looking good".
QString healthVerdict(int score)
{
    if (score >= 85)
        return QStringLiteral("Excellent shape");
    if (score >= 70)
        return QStringLiteral("Looking good");
    if (score >= 50)
        return QStringLiteral("A quick clean would help");
    if (score >= 30)
        return QStringLiteral("Needs attention");
    return QStringLiteral("Critical \u2014 clean up now");
}

QString healthAdvice(int score)
{
    if (score >= 85)
        return QStringLiteral("Your ") + platform::platformWords().computer + QStringLiteral(" is running well. No action needed.");
    if (score >= 70)
        return QStringLiteral("A Quick Boost would tidy things up further.");
    if (score >= 50)
        return QStringLiteral("Run Deep Clean to recover space and speed.");
    if (score >= 30)
        return QStringLiteral("Several things need attention \u2014 review the gauges below.");
    return QStringLiteral("Free storage urgently or restart your ") + platform::platformWords().computer + QLatin1Char('.');
}

std::vector<QPointF> historyLinePoints(const std::vector<int>& history, int currentScore, double width, double height)
{
    // An empty history draws a single point at the current score.
    const std::vector<int> values = history.empty() ? std::vector<int>{currentScore} : history;
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    const double lo = *lowest;
    // The range is at least 1, so a flat history puts every point at y equal to height.
    const double range = std::max(double(*highest) - lo, 1.0);
    // History {50, 70, 60} with width 100 and height 40 gives lo 50, range 20 and step 50. The
    // points are (0,40), (50,0) and (100,20). A single value uses only x = 0.
    const double step = width / double(std::max<std::size_t>(values.size() - 1, 1));
    std::vector<QPointF> points;
    points.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        points.emplace_back(double(i) * step, height * (1.0 - (double(values[i]) - lo) / range));
    return points;
}

long long roundedPercent(double fraction)
{
    const double percent = std::round(fraction * 100.0);  // halves away from zero
    // 0.125 gives 13. A non-finite fraction, such as one from 0/0, gives 0.
    return std::isfinite(percent) ? (long long)percent : 0;
}

QString storageTint(const SystemProbe::Storage& storage)
{
    // A total of 0 or less takes purple. Otherwise the tint is red above 0.9 and orange above
    // 0.75, so exactly 0.9 stays orange.
    if (storage.total <= 0)
        return QStringLiteral("purple");
    const double fraction = storage.usedFraction();
    if (fraction > 0.9)
        return QStringLiteral("red");
    if (fraction > 0.75)
        return QStringLiteral("orange");
    return QStringLiteral("purple");
}

DashboardGauge storageGauge(const SystemProbe::Storage& storage)
{
    DashboardGauge gauge{.title = QStringLiteral("Storage"), .caption = QStringLiteral("used")};
    gauge.tint = storageTint(storage);
    // The probe reports a volume it cannot read as 0 bytes used of 1 byte: no volume is that small.
    if (storage.total <= 1) {
        gauge.valueText = dash;
        gauge.detail = dash;
        return gauge;
    }
    // One reading for the percentage and the line: what is used of what an ordinary user can
    // fill (used + available, as df counts it), so the blocks reserved for the superuser are in
    // neither and the line divides out to the percentage shown above it.
    gauge.fraction = storage.usedFraction();
    gauge.valueText = QString::number(storage.usedPercent()) + QLatin1Char('%');  // as df's Use%
    // Negative readings count as 0 in the sum. For example, 400 GB used and 100 GB available give
    // "400 GB of 500 GB".
    const std::int64_t usable = std::max<std::int64_t>(storage.used, 0) + std::max<std::int64_t>(storage.available, 0);
    gauge.detail = usedOfTotal(storage.used, usable, ui::ByteCountStyle::file);
    return gauge;
}

DashboardGauge memoryGauge(const SystemProbe::Memory& memory)
{
    DashboardGauge gauge{.title = QStringLiteral("Memory")};
    // A zero total gives a fraction of 0 and "0%" instead of dividing by zero.
    gauge.fraction = memory.total > 0 ? double(memory.used) / double(memory.total) : 0.0;
    switch (memory.pressure) {
    case SystemProbe::Memory::Pressure::normal:
        gauge.tint = QStringLiteral("green");
        break;
    case SystemProbe::Memory::Pressure::warning:
        gauge.tint = QStringLiteral("orange");
        break;
    case SystemProbe::Memory::Pressure::critical:
        gauge.tint = QStringLiteral("red");
        break;
    }
    gauge.caption = SystemProbe::Memory::rawValue(memory.pressure);
    gauge.valueText = QString::number(memory.total > 0 ? roundedPercent(gauge.fraction) : 0) + QLatin1Char('%');
    // In the memory style, as Tune Up shows the same memory: 16 GiB of RAM reads "16 GB".
    gauge.detail = usedOfTotal(memory.used, memory.total, ui::ByteCountStyle::memory);
    return gauge;
}

std::optional<DashboardGauge> batteryGauge(const SystemProbe::Battery& battery)
{
    // A negative percent means no battery, and dashboardGauges then holds only the storage and
    // memory gauges. A health of 0 or less reads "Health —".
    if (battery.percent < 0)
        return std::nullopt;
    return DashboardGauge{
        .title = QStringLiteral("Battery"),
        .fraction = double(battery.percent) / 100.0,
        .tint = battery.isCharging ? QStringLiteral("green") : QStringLiteral("yellow"),
        .valueText = QString::number(battery.percent) + QLatin1Char('%'),
        .caption = battery.isCharging ? QStringLiteral("Charging") : QStringLiteral("On Battery"),
        .detail = QStringLiteral("Health ") + (battery.health > 0 ? QString::number(battery.health) + QLatin1Char('%') : dash),
    };
}

std::vector<DashboardGauge> dashboardGauges(const SystemProbe::Storage& storage, const SystemProbe::Memory& memory,
                                            const SystemProbe::Battery& battery)
{
    // Storage comes first, then memory, then the battery when present: two or three gauges in all.
    std::vector<DashboardGauge> gauges{storageGauge(storage), memoryGauge(memory)};
    if (auto gauge = batteryGauge(battery))
        gauges.push_back(*gauge);
    return gauges;
}

std::array<WeeklyTile, 4> weeklyTiles(const system::WeeklyStats& weekly, const QString& uptime)
{
    // A week with nothing freed reads "0 B" without calling the formatter. Threats are tinted red
    // only when there are any.
    return {{
        {QStringLiteral("Freed this week"), QStringLiteral("blue"), QStringLiteral("sparkles"),
         weekly.bytesFreed == 0 ? QStringLiteral("0 B") : ui::formatByteCount(weekly.bytesFreed)},
        {QStringLiteral("Scans"), QStringLiteral("purple"), QStringLiteral("magnifyingglass"),
         QString::number(weekly.scansRun)},
        {QStringLiteral("Threats"), weekly.threatsFound != 0 ? QStringLiteral("red") : QStringLiteral("green"),
         QStringLiteral("shield.lefthalf.filled"), QString::number(weekly.threatsFound)},
        {QStringLiteral("Uptime"), QStringLiteral("orange"), QStringLiteral("clock.fill"), uptime},
    }};
}

std::vector<ActivityRow> activityRows(const std::vector<system::ActivityEntry>& activity,
                                      std::chrono::system_clock::time_point now)
{
    // Takes at most shownActivityRows entries from the front of activity, in stored order.
    const std::size_t count = std::min(activity.size(), shownActivityRows);
    std::vector<ActivityRow> rows;
    rows.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& entry = activity[i];
        // Every shown row has a divider except the last one.
        ActivityRow row{
            .id = entry.id.toString(QUuid::WithoutBraces),
            .symbol = entry.symbol,
            .title = ui::visibleMessage(entry.title),  // a sentence, its names quoted as it was kept
            .detail = ui::keptTogether(ui::visibleMessage(entry.detail)),  // a result's words, figures whole
            .date = ui::formatRelativeDate(platform::toUtcDateTime(entry.date), platform::toUtcDateTime(now),
                                           ui::RelativeDateStyle::wideNamed),
            .divider = i + 1 < count,
        };
        // Empty parts are removed so the spoken line has no stray commas. A row without a detail
        // reads "title, date".
        QStringList parts{row.title, row.detail, row.date};
        parts.removeAll(QString());
        row.spoken = parts.join(QStringLiteral(", "));
        rows.push_back(std::move(row));
    }
    return rows;
}

QString activityCountText(std::size_t count)
{
    // Chooses between "event" and "events" by the count.
    return platform::countedText(std::int64_t(count), "event", "events");
}

}  // namespace ormelin::screens::overview
