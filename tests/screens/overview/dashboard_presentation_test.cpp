// The Dashboard's decisions: the greeting by hour, the health card by score, the history
// line's points, the gauges, the weekly tiles and the activity rows.
#include <gtest/gtest.h>

#include "screens/overview/dashboard_presentation.h"
#include "ui/kit/byte_count_formatter.h"

namespace ormelin::screens::overview {
namespace {

using namespace std::chrono_literals;
using system::SystemProbe;
using Pressure = SystemProbe::Memory::Pressure;

// The day is split by hour: 5–11 is morning, 12–16 afternoon, 17–21 evening, and 22 through 4 is
// night. Each boundary hour is tested on both sides.
TEST(DashboardGreeting, PartOfDayByHour)
{
    const std::pair<int, const char*> cases[] = {
        {0, "night"},      {4, "night"},      {5, "morning"},   {11, "morning"}, {12, "afternoon"},
        {16, "afternoon"}, {17, "evening"},   {21, "evening"},  {22, "night"},   {23, "night"},
    };
    for (const auto& [hour, part] : cases) {
        SCOPED_TRACE(hour);
        // Only the part of the day changes; the rest of the greeting is fixed.
        EXPECT_EQ(dashboardGreeting(hour),
                  QStringLiteral("Good ") + part + QStringLiteral(" \u2014 here's how your computer is doing."));
    }
}

// Colour and verdict use different bands. The colour is green at 75 or more, orange from 40 to 74
// and red below 40. The verdict is "Excellent" at 85 or more, "Looking good" from 70, the
// quick-clean verdict from 50, "Needs attention" from 30 and "Critical" below that. So 74 is
// orange yet still "Looking good", and 39 is red yet only "Needs attention".
TEST(DashboardHealthCard, ColourGradientVerdictAndAdviceByScore)
{
    struct Case {
        int score;
        const char* color;
        QColor first;
        const char* verdict;
        const char* advice;
    };
    const QColor green = QColor::fromRgbF(0.16f, 0.72f, 0.55f);
    const QColor orange = QColor::fromRgbF(0.98f, 0.55f, 0.20f);
    const QColor red = QColor::fromRgbF(0.95f, 0.28f, 0.32f);
    const char* excellent = "Your computer is running well. No action needed.";
    const char* good = "A Quick Boost would tidy things up further.";
    const char* clean = "Run Deep Clean to recover space and speed.";
    const char* attention = "Several things need attention \u2014 review the gauges below.";
    const char* critical = "Free storage urgently or restart your computer.";
    const Case cases[] = {
        {100, "green", green, "Excellent shape", excellent},
        {85, "green", green, "Excellent shape", excellent},
        {84, "green", green, "Looking good", good},
        {75, "green", green, "Looking good", good},
        {74, "orange", orange, "Looking good", good},
        {70, "orange", orange, "Looking good", good},
        {69, "orange", orange, "A quick clean would help", clean},
        {50, "orange", orange, "A quick clean would help", clean},
        {49, "orange", orange, "Needs attention", attention},
        {40, "orange", orange, "Needs attention", attention},
        {39, "red", red, "Needs attention", attention},
        {30, "red", red, "Needs attention", attention},
        {29, "red", red, "Critical \u2014 clean up now", critical},
        {0, "red", red, "Critical \u2014 clean up now", critical},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(healthScoreColor(c.score), QString::fromUtf8(c.color));
        // The gradient starts at the same colour as the score's band.
        EXPECT_EQ(healthGradient(c.score).first, c.first);
        EXPECT_EQ(healthVerdict(c.score), QString::fromUtf8(c.verdict));
        EXPECT_EQ(healthAdvice(c.score), QString::fromUtf8(c.advice));
    }
    // Each colour band has its own end colour: scores 90, 60 and 10 stand for green, orange and
    // red.
    EXPECT_EQ(healthGradient(90).second, QColor::fromRgbF(0.08f, 0.55f, 0.62f));
    EXPECT_EQ(healthGradient(60).second, QColor::fromRgbF(0.95f, 0.32f, 0.32f));
    EXPECT_EQ(healthGradient(10).second, QColor::fromRgbF(0.65f, 0.10f, 0.20f));
}

// Points are scaled between the lowest and highest history values, with x spread evenly across the
// width and y flipped so that higher scores sit nearer 0.
TEST(DashboardHistoryLine, PointsSpanTheRegion)
{
    struct Case {
        const char* name;
        std::vector<int> history;
        int current;
        std::vector<QPointF> points;
    };
    // For {60, 80, 70} the points are 50 apart (100 / 2), and 70 sits halfway between 60 and 80,
    // so y = 30 − 15 = 15. Equal values have no range and all lie at y = 30. An empty history
    // plots only the current score, at (0, 30).
    const Case cases[] = {
        {"empty: the current score alone", {}, 70, {{0, 30}}},
        {"two values run edge to edge", {40, 60}, 0, {{0, 30}, {100, 0}}},
        {"all equal lie on the bottom edge", {50, 50, 50}, 0, {{0, 30}, {50, 30}, {100, 30}}},
        {"highest at the top, lowest at the bottom", {60, 80, 70}, 0, {{0, 30}, {50, 0}, {100, 15}}},
        {"a range of one", {50, 51}, 0, {{0, 30}, {100, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The region is 100 wide and 30 high.
        EXPECT_EQ(historyLinePoints(c.history, c.current, 100, 30), c.points);
    }
}

TEST(DashboardGauges, StorageUsesTheShareDfShows)
{
    // The percentage and the line under it are one reading: used of used + available.
    struct Case {
        const char* name;
        SystemProbe::Storage storage;
        double fraction;
        const char* value;
        const char* tint;
        const char* detail;
    };
    // The fraction is used / (used + available): 64.83 of 64.83 + 38.07 = 102.9 GB. The tint is
    // purple up to 75 %, orange above 75 % up to and including 90 %, and red above 90 %; exactly
    // 75 % stays purple.
    const Case cases[] = {
        // Reserved blocks count neither as used nor as available: 60 of 80, not 60 of 100.
        {"reserved blocks left out", {.used = 60, .total = 100, .available = 20}, 0.75, "75%", "purple",
         "60 bytes of 80 bytes"},
        {"a volume that keeps much back", {.used = 64'830'000'000, .total = 270'550'000'000, .available = 38'070'000'000},
         64.83 / 102.9, "64%", "purple", "64.83 GB of 102.9 GB"},
        {"exactly 90 % is orange", {.used = 90, .total = 100, .available = 10}, 0.9, "90%", "orange",
         "90 bytes of 100 bytes"},
        {"above 90 % is red", {.used = 91, .total = 100, .available = 9}, 0.91, "91%", "red", "91 bytes of 100 bytes"},
        {"above 75 % is orange", {.used = 76, .total = 100, .available = 24}, 0.76, "76%", "orange",
         "76 bytes of 100 bytes"},
        // df's Use% is rounded up: 63.003 % reads 64 % above, 0.1 % reads 1 % here.
        {"a share above a whole percent rounds up", {.used = 1, .total = 8, .available = 7}, 0.125, "13%", "purple",
         "1 byte of 8 bytes"},
        {"a sliver reads 1 %", {.used = 1, .total = 1000, .available = 999}, 0.001, "1%", "purple",
         "1 byte of 1 KB"},
        {"empty", {.used = 0, .total = 100, .available = 100}, 0, "0%", "purple", "Zero KB of 100 bytes"},
    };
    // The detail line uses the same denominator as the percentage, so "60 bytes of 80 bytes"
    // matches 75 %.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto gauge = storageGauge(c.storage);
        EXPECT_EQ(gauge.title, "Storage");
        // EXPECT_NEAR is used because the fraction comes from a floating-point division.
        EXPECT_NEAR(gauge.fraction, c.fraction, 1e-9);
        EXPECT_EQ(gauge.valueText, QString::fromUtf8(c.value));
        EXPECT_EQ(gauge.tint, QString::fromUtf8(c.tint));
        EXPECT_EQ(gauge.caption, "used");
        EXPECT_EQ(gauge.detail, QString::fromUtf8(c.detail));
    }
}

// A default Storage is treated as a failed reading: a dash for the value and the detail, a
// fraction of 0, and purple.
TEST(DashboardGauges, AFailedStorageReadingShowsADash)
{
    // The probe's fallback when the volume cannot be read: 0 used of 1 byte.
    const auto gauge = storageGauge(SystemProbe::Storage{});
    EXPECT_EQ(gauge.valueText, "\u2014");
    EXPECT_EQ(gauge.detail, "\u2014");
    EXPECT_EQ(gauge.fraction, 0);
    EXPECT_EQ(gauge.tint, "purple");
    // A total of 0 also stays purple, even with 5 bytes marked as used.
    EXPECT_EQ(storageTint({.used = 5, .total = 0, .available = 0}), "purple");
}

TEST(DashboardGauges, MemoryAndBattery)
{
    struct MemoryCase {
        SystemProbe::Memory memory;
        const char* value;
        const char* tint;
        const char* caption;
    };
    // The percentage is rounded: 199 of 200 is 99.5 %, which reads "100%". The tint and caption
    // follow the pressure, not the share, so 75 % under critical pressure is red. A total of 0
    // reads "0%" instead of dividing by zero.
    const MemoryCase memories[] = {
        {{.used = 1, .total = 4, .pressure = Pressure::normal}, "25%", "green", "Normal"},
        {{.used = 199, .total = 200, .pressure = Pressure::warning}, "100%", "orange", "Warning"},
        {{.used = 3, .total = 4, .pressure = Pressure::critical}, "75%", "red", "Critical"},
        {{.used = 5, .total = 0, .pressure = Pressure::normal}, "0%", "green", "Normal"},
    };
    for (const auto& c : memories) {
        SCOPED_TRACE(c.value);
        const auto gauge = memoryGauge(c.memory);
        EXPECT_EQ(gauge.title, "Memory");
        EXPECT_EQ(gauge.valueText, QString::fromUtf8(c.value));
        EXPECT_EQ(gauge.tint, QString::fromUtf8(c.tint));
        EXPECT_EQ(gauge.caption, QString::fromUtf8(c.caption));
        // Memory in the memory style, as Tune Up shows it.
        EXPECT_EQ(gauge.detail, ui::formatByteCount(c.memory.used, ui::ByteCountStyle::memory) + " of " +
                                    ui::formatByteCount(c.memory.total, ui::ByteCountStyle::memory));
    }

    // The reading Tune Up showed as 23.54 GB while the Dashboard said 25.27 GB of the same RAM.
    EXPECT_EQ(memoryGauge({.used = 25'270'000'000, .total = 34'359'738'368}).detail, "23.53 GB of 32 GB");

    struct BatteryCase {
        const char* name;
        SystemProbe::Battery battery;
        std::optional<std::array<const char*, 4>> shown;  // value, tint, caption, detail
        double fraction;
    };
    // A percent of -1 means there is no battery, so no gauge is shown. Charging is green and on
    // battery is yellow. A health of 0 reads as a dash. The fraction is percent / 100 and is not
    // capped, so 120 gives 1.2.
    const BatteryCase batteries[] = {
        {"no battery", {.percent = -1}, std::nullopt, 0},
        {"empty, on battery", {.percent = 0, .isCharging = false, .health = 90},
         std::array<const char*, 4>{"0%", "yellow", "On Battery", "Health 90%"}, 0},
        {"charging", {.percent = 80, .isCharging = true, .health = 100},
         std::array<const char*, 4>{"80%", "green", "Charging", "Health 100%"}, 0.8},
        {"health not reported", {.percent = 50, .isCharging = false, .health = 0},
         std::array<const char*, 4>{"50%", "yellow", "On Battery", "Health \u2014"}, 0.5},
        {"above 100 keeps its figure", {.percent = 120, .isCharging = true, .health = 95},
         std::array<const char*, 4>{"120%", "green", "Charging", "Health 95%"}, 1.2},
    };
    for (const auto& c : batteries) {
        SCOPED_TRACE(c.name);
        const auto gauge = batteryGauge(c.battery);
        // The test stops here if the presence of a gauge is wrong; when no gauge is expected, the
        // loop moves on to the next case.
        ASSERT_EQ(gauge.has_value(), c.shown.has_value());
        if (!gauge)
            continue;
        EXPECT_EQ(gauge->valueText, QString::fromUtf8((*c.shown)[0]));
        EXPECT_EQ(gauge->tint, QString::fromUtf8((*c.shown)[1]));
        EXPECT_EQ(gauge->caption, QString::fromUtf8((*c.shown)[2]));
        EXPECT_EQ(gauge->detail, QString::fromUtf8((*c.shown)[3]));
        EXPECT_DOUBLE_EQ(gauge->fraction, c.fraction);
    }

    const SystemProbe::Storage storage{.used = 1, .total = 2, .available = 1};
    const SystemProbe::Memory memory{.used = 1, .total = 2};
    // Without a battery only the storage and memory gauges are shown.
    EXPECT_EQ(dashboardGauges(storage, memory, {.percent = -1}).size(), 2u);
    const auto three = dashboardGauges(storage, memory, {.percent = 10});
    // With a battery the three gauges come in a fixed order: storage, memory, battery.
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].title, "Storage");
    EXPECT_EQ(three[1].title, "Memory");
    EXPECT_EQ(three[2].title, "Battery");
}

TEST(DashboardWeeklyTiles, FiguresOfTheWeek)
{
    // The tiles are indexed by position: freed, scans, threats, uptime. The uptime text is passed
    // through as given.
    const auto zero = weeklyTiles(system::WeeklyStats{}, "3d 4h");
    EXPECT_EQ(zero[0].label, "Freed this week");
    // Zero bytes freed reads "0 B" here, unlike the "Zero KB" used elsewhere in these tests.
    EXPECT_EQ(zero[0].value, "0 B");
    EXPECT_EQ(zero[0].tint, "blue");
    EXPECT_EQ(zero[0].symbol, "sparkles");
    EXPECT_EQ(zero[1].label, "Scans");
    EXPECT_EQ(zero[1].value, "0");
    EXPECT_EQ(zero[1].tint, "purple");
    EXPECT_EQ(zero[2].label, "Threats");
    EXPECT_EQ(zero[2].tint, "green");
    EXPECT_EQ(zero[2].symbol, "shield.lefthalf.filled");
    EXPECT_EQ(zero[3].label, "Uptime");
    EXPECT_EQ(zero[3].value, "3d 4h");
    EXPECT_EQ(zero[3].tint, "orange");
    EXPECT_EQ(zero[3].symbol, "clock.fill");

    // Two threats turn that tile red, where zero threats left it green.
    const auto busy = weeklyTiles(system::WeeklyStats{.bytesFreed = 1'500'000, .scansRun = 12, .threatsFound = 2, .weekStartedAt = {}}, "5m");
    EXPECT_EQ(busy[0].value, ui::formatByteCount(1'500'000));
    EXPECT_EQ(busy[1].value, "12");
    EXPECT_EQ(busy[2].value, "2");
    EXPECT_EQ(busy[2].tint, "red");
}

TEST(DashboardActivity, FirstEightRowsWithRelativeDates)
{
    // A fixed "now" keeps the relative dates independent of the real clock.
    const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1'900'000'000));
    std::vector<system::ActivityEntry> entries;
    // The twelve entries are 13 hours apart, starting at now, so entry 2 is 26 hours old.
    for (int i = 0; i < 12; ++i)
        entries.push_back({.id = QUuid::createUuid(),
                           .date = now - std::chrono::hours(i * 13),
                           .module = "Deep Clean",
                           .title = QStringLiteral("Entry %1").arg(i),
                           .detail = "detail",
                           .symbol = "sparkles"});
    const auto rows = activityRows(entries, now);
    // Only the first eight entries become rows.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0].title, "Entry 0");
    // The row id is the entry's UUID written without braces.
    EXPECT_EQ(rows[0].id, entries[0].id.toString(QUuid::WithoutBraces));
    EXPECT_EQ(rows[0].date, "now");
    // 13 hours reads in hours, while 26 hours already reads "yesterday".
    EXPECT_EQ(rows[1].date, "13 hours ago");
    EXPECT_EQ(rows[2].date, "yesterday");
    // Read whole by a screen reader: what was done, its detail, when.
    EXPECT_EQ(rows[1].spoken, "Entry 1, detail, 13 hours ago");
    EXPECT_EQ(rows[7].title, "Entry 7");
    int dividers = 0;
    for (const auto& row : rows)
        dividers += row.divider;
    // A divider follows each row except the last, so 8 rows have 7 dividers.
    EXPECT_EQ(dividers, 7);
    EXPECT_FALSE(rows.back().divider);
    // The count covers all 12 entries, not just the 8 rows shown.
    EXPECT_EQ(activityCountText(entries.size()), "12 events");

    const auto one = activityRows({entries[0]}, now);
    ASSERT_EQ(one.size(), 1u);
    // A single row has nothing below it, so it has no divider.
    EXPECT_FALSE(one[0].divider);
    EXPECT_EQ(activityCountText(1), "1 event");
    EXPECT_TRUE(activityRows({}, now).empty());
}

}  // namespace
}  // namespace ormelin::screens::overview
