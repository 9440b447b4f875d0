#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QString>

#include "system/activity_entry.h"
#include "system/system_probe.h"
#include "system/weekly_stats.h"

namespace ormelin::screens::overview {

// "Good morning — here's how your computer is doing." for an hour of the day (0 … 23).
QString dashboardGreeting(int hour);
// "Your computer at a glance", the screen's title.
QString dashboardTitle();

// The health card by score: its score colour (palette name: green from 75, orange from 40,
// red below), its gradient, verdict and advice.
QString healthScoreColor(int score);
struct HealthGradient {
    QColor first;   // top-leading
    QColor second;  // bottom-trailing
};
HealthGradient healthGradient(int score);
QString healthVerdict(int score);
QString healthAdvice(int score);

// The points of the history line in a region of width × height, y pointing down: the
// highest value touches the top, the lowest the bottom. An empty history draws the current
// score alone (one point, no segment).
std::vector<QPointF> historyLinePoints(const std::vector<int>& history, int currentScore, double width, double height);

// A percentage of a fraction, halves away from zero.
long long roundedPercent(double fraction);

// One gauge card of the "Live" section. Colours are palette names.
struct DashboardGauge {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(double fraction MEMBER fraction)
    Q_PROPERTY(QString tint MEMBER tint)
    Q_PROPERTY(QString valueText MEMBER valueText)
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(QString detail MEMBER detail)

public:
    QString title = {};
    double fraction = 0;  // of the arc, before the ring clamps it to 0 … 1
    QString tint = {};
    QString valueText = {};
    QString caption = {};  // shown in upper case
    QString detail = {};
};
// Used ÷ (used + available), as df and the sidebar footer count it, and the line "<used> of
// <used + available>" that gives the same share. A reading that failed shows "—" instead of
// a percentage and byte counts.
DashboardGauge storageGauge(const system::SystemProbe::Storage& storage);
// Purple, orange above 75 % used, red above 90 %.
QString storageTint(const system::SystemProbe::Storage& storage);
DashboardGauge memoryGauge(const system::SystemProbe::Memory& memory);
// None without an internal battery. A health the system does not report shows "—".
std::optional<DashboardGauge> batteryGauge(const system::SystemProbe::Battery& battery);
std::vector<DashboardGauge> dashboardGauges(const system::SystemProbe::Storage& storage,
                                            const system::SystemProbe::Memory& memory,
                                            const system::SystemProbe::Battery& battery);

// One tile of the weekly figures.
struct WeeklyTile {
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString tint MEMBER tint)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString value MEMBER value)

public:
    QString label = {};
    QString tint = {};
    QString symbol = {};
    QString value = {};
};
std::array<WeeklyTile, 4> weeklyTiles(const system::WeeklyStats& weekly, const QString& uptime);

// One row of "Recent Activity". Its title and detail may name what the program acted on (an
// application, a folder): they are shown as the user must read them, the title as the name
// it carries (ui::visibleText), the detail as a message (ui::visibleMessage).
struct ActivityRow {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(QString date MEMBER date)
    Q_PROPERTY(bool divider MEMBER divider)
    Q_PROPERTY(QString spoken MEMBER spoken)

public:
    QString id = {};
    QString symbol = {};
    QString title = {};
    QString detail = {};
    QString date = {};  // relative to now: "yesterday", "5 minutes ago"
    bool divider = false;  // a divider follows the row
    // The row whole, as a screen reader reads it: "Clean, 3 MB moved to the Trash, yesterday".
    QString spoken = {};
};
inline constexpr std::size_t shownActivityRows = 8;
// The first rows of the list, dated relative to now.
std::vector<ActivityRow> activityRows(const std::vector<system::ActivityEntry>& activity,
                                      std::chrono::system_clock::time_point now);
// "12 events" (also "1 events").
QString activityCountText(std::size_t count);

}  // namespace ormelin::screens::overview
