// The overview's rules: pages, percentages, the ring, pressure colours, the strip's cells at
// their thresholds, the "Tune-ups" subtitles and the preview's memory grades.
#include <gtest/gtest.h>

#include "screens/tuneup/tune_up_presentation.h"
#include "support/byte_units.h"
#include "ui/kit/theme.h"

namespace ormelin::screens::tuneup {
namespace {

using ormelin::test::GiB;
using ormelin::test::MiB;
using system::MemoryPressure;
using system::MemoryStats;

// pageForSection maps an optional section to the object name of the page that shows it, with no
// section meaning the overview.
TEST(TuneUpPages, EachSectionHasItsPage)
{
    // std::nullopt stands for no section chosen, which is the overview's page.
    const std::pair<std::optional<Section>, QString> cases[] = {
        {std::nullopt, "PerformanceOverviewView"},
        {Section::processes, "ProcessListView"},
        {Section::loginItems, "LoginItemsView"},
        {Section::launchAgents, "LaunchAgentsView"},
        {Section::maintenance, "MaintenanceTasksView"},
    };
    for (const auto& [section, page] : cases)
        EXPECT_EQ(pageForSection(section), page);
}

TEST(TuneUpPercent, RoundsHalvesAwayFromZero)
{
    // Pairs on each side of a half show the rounding: 0.715 gives 72% while 0.7149 gives 71%,
    // 0.005 gives 1% while 0.004 gives 0%, and 1.5 gives 150% because nothing is capped at a
    // hundred.
    const std::pair<double, QString> cases[] = {
        {0.0, "0%"},     {0.635, "64%"},  {0.715, "72%"},   {0.7149, "71%"}, {0.725, "73%"},
        {0.7249, "72%"}, {1.0, "100%"},   {1.5, "150%"},    {0.004, "0%"},   {0.005, "1%"},
    };
    for (const auto& [fraction, text] : cases) {
        // The fraction is traced so that a failing case names its input.
        SCOPED_TRACE(fraction);
        EXPECT_EQ(percentText(fraction), text);
    }
}

TEST(TuneUpMemoryRing, FractionFillAndPercent)
{
    // fraction is what memoryUsedFraction should give, and fill is what ringFill should make of
    // it.
    struct Case {
        std::uint64_t used, total;
        double fraction, fill;
        QString percent;
    } cases[] = {
        {0, 0, 0.0, 0.001, "0%"},               // no total: a dot at the top, never a division
        {8 * GiB, 16 * GiB, 0.5, 0.5, "50%"},
        {0, 16 * GiB, 0.0, 0.001, "0%"},
        {20 * GiB, 16 * GiB, 1.25, 1.0, "125%"},  // more used than total: a full ring
        {16 * GiB, 16 * GiB, 1.0, 1.0, "100%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.used) + " of " + std::to_string(c.total));
        // Only the total and the used bytes are set; every other field keeps its default.
        const MemoryStats memory{.totalBytes = c.total, .usedBytes = c.used};
        EXPECT_DOUBLE_EQ(memoryUsedFraction(memory), c.fraction);
        // ringFill keeps the fill between 0.001 and 1: 0 becomes 0.001 and 1.25 becomes 1.0. The
        // fraction itself is not clamped, so the text still reads 125%.
        EXPECT_DOUBLE_EQ(ringFill(memoryUsedFraction(memory)), c.fill);
        EXPECT_EQ(percentText(memoryUsedFraction(memory)), c.percent);
    }
    // Values below the floor, negatives included, are raised to 0.001 as well.
    EXPECT_DOUBLE_EQ(ringFill(0.0005), 0.001);
    EXPECT_DOUBLE_EQ(ringFill(-1), 0.001);
}

TEST(TuneUpMemoryRing, PressureGivesGradientBadgeAndText)
{
    const auto& c = ui::palette();
    // Each look holds two gradient colours, a badge colour and a text; normal pairs cyan and blue
    // with a green badge. The braced value is wrapped in parentheses so its commas do not split
    // the macro's arguments.
    EXPECT_EQ(pressureLook(MemoryPressure::normal), (PressureLook{c.cyan, c.blue, c.green, "Normal pressure"}));
    EXPECT_EQ(pressureLook(MemoryPressure::warning), (PressureLook{c.yellow, c.orange, c.orange, "Warning"}));
    EXPECT_EQ(pressureLook(MemoryPressure::critical), (PressureLook{c.orange, c.red, c.red, "Critical"}));
}

TEST(TuneUpMemoryRing, CardTextsInMemoryUnits)
{
    const MemoryStats memory{.totalBytes = 16 * GiB,
                             .usedBytes = 6 * GiB + 512 * MiB,
                             .freeBytes = 1 * GiB,
                             .wiredBytes = 2 * GiB,
                             .compressedBytes = 0,
                             .swapUsedBytes = 0};
    // Binary gibibytes are written as "GB" with a decimal only when needed: 6 GiB plus 512 MiB
    // reads 6.5 GB.
    EXPECT_EQ(usedOfTotalText(memory), "6.5 GB of 16 GB");
    // A zero amount reads "Zero KB", not "0 GB".
    EXPECT_EQ(wiredCompressedText(memory), "Wired 2 GB · Compressed Zero KB");
    EXPECT_EQ(swapText(memory), "Swap Zero KB") << "no swap still shows the line";
    EXPECT_EQ(usedOfTotalText(MemoryStats{}), "Zero KB of Zero KB");
    // An all-ones value formats the same as INT64_MAX, so a huge count is capped before formatting
    // and never shows as negative.
    EXPECT_EQ(memoryBytesText(~std::uint64_t(0)), memoryBytesText(std::uint64_t(INT64_MAX))) << "capped, not negative";
}

TEST(TuneUpStatStrip, RamCellByPressure)
{
    const auto& c = ui::palette();
    struct Case {
        MemoryStats memory;
        StatCellLook look;
    } cases[] = {
        {{.totalBytes = 16 * GiB, .usedBytes = 8 * GiB, .pressure = MemoryPressure::normal},
         {"RAM", "50%", "8 GB used", c.blue}},
        {{.totalBytes = 16 * GiB, .usedBytes = 12 * GiB, .pressure = MemoryPressure::warning},
         {"RAM", "75%", "12 GB used", c.orange}},
        {{.totalBytes = 16 * GiB, .usedBytes = 15 * GiB, .pressure = MemoryPressure::critical},
         {"RAM", "94%", "15 GB used", c.red}},
        {{.totalBytes = 0, .usedBytes = 3 * GiB}, {"RAM", "0%", "3 GB used", c.blue}},  // detail still shown
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.look.value.toStdString());
        // The tint follows the pressure, not the fraction. The last case sets no pressure and gets
        // the same blue as normal, and with no total it shows 0% while still naming the used
        // bytes.
        EXPECT_EQ(ramCell(test.memory), test.look);
    }
}

// Teal covers usage up to 0.6 inclusive, orange above that up to 0.85 inclusive, and red beyond.
// 0.6001 already reads orange while its text still rounds to 60%, and one core is written in the
// singular.
TEST(TuneUpStatStrip, CpuCellThresholdsAreStrict)
{
    const auto& c = ui::palette();
    struct Case {
        double usage;
        int cores;
        StatCellLook look;
    } cases[] = {
        {0.0, 8, {"CPU", "0%", "8 cores", c.teal}},
        {0.6, 8, {"CPU", "60%", "8 cores", c.teal}},
        {0.6001, 8, {"CPU", "60%", "8 cores", c.orange}},
        {0.85, 4, {"CPU", "85%", "4 cores", c.orange}},
        {0.8501, 4, {"CPU", "85%", "4 cores", c.red}},
        {1.0, 1, {"CPU", "100%", "1 core", c.red}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.usage);
        EXPECT_EQ(cpuCell(system::CPUStats{.usage = test.usage, .coreCount = test.cores}), test.look);
    }
}

// The cell shows what df shows: Use% (used ÷ (used + available), rounded up) and the space
// an ordinary user may still fill in decimal units; blocks reserved for the superuser are
// neither used nor free. Its tint follows the unrounded fraction.
TEST(TuneUpStatStrip, DiskCellShowsDfsFiguresAndDecidesItsTintOnTheUnroundedFraction)
{
    // A decimal total of ten billion bytes keeps every free figure a round number of decimal
    // megabytes or gigabytes.
    const auto& c = ui::palette();
    constexpr std::uint64_t total = 10'000'000'000;
    struct Case {
        system::DiskStats disk;
        QString value;
        QString detail;
        QColor tint;
    } cases[] = {
        {{.totalBytes = total, .freeBytes = total / 2}, "50%", "5 GB free", c.purple},
        {{.totalBytes = total, .freeBytes = 2'000'000'000}, "80%", "2 GB free", c.purple},  // exactly 0.8: not above
        {{.totalBytes = total, .freeBytes = 1'996'000'000}, "81%", "2 GB free", c.orange},  // 0.8004, rounded up as df does
        {{.totalBytes = total, .freeBytes = 1'000'000'000}, "90%", "1 GB free", c.orange},  // exactly 0.9
        {{.totalBytes = total, .freeBytes = 999'000'000}, "91%", "999 MB free", c.red},
        {{.totalBytes = total, .freeBytes = total + 5}, "0%", "10 GB free", c.purple},      // more free than total
        {{.totalBytes = 0, .freeBytes = 0}, "0%", "Zero KB free", c.purple},
        // 5 % reserved for the superuser: df says 27 % used and 70 GB available, where
        // (total − free) ÷ total would say 30 % and binary units "65.19 GB".
        {{.totalBytes = 100'000'000'000, .freeBytes = 70'000'000'000, .usedBytes = 25'000'000'000}, "27%",
         "70 GB free", c.purple},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.detail.toStdString());
        // Each field is checked on its own, so a failure shows which part of the cell differs.
        const auto look = diskCell(test.disk);
        EXPECT_EQ(look.label, "Disk");
        EXPECT_EQ(look.value, test.value);
        EXPECT_EQ(look.tint, test.tint);
        EXPECT_EQ(look.detail, test.detail);
    }
}

TEST(TuneUpRows, Subtitles)
{
    // An empty process list gives an em dash.
    EXPECT_EQ(topProcessSubtitle({}), "—");
    // Mail has the larger resident size but comes second.
    const std::vector<system::ProcessInfoItem> processes = {{.id = 4, .name = "Safari", .rssBytes = 1536 * MiB},
                                                            {.id = 5, .name = "Mail", .rssBytes = 2 * GiB}};
    // The subtitle takes the first process, not the largest. The name sits in curly quotes, and
    // 1536 MiB reads 1.5 GB.
    EXPECT_EQ(topProcessSubtitle(processes), "Top: \u201CSafari\u201D · 1.5 GB") << "the first, not the largest";

    // Only a count of one takes the singular "item".
    const std::pair<std::size_t, QString> logins[] = {{0, "0 items at login"}, {1, "1 item at login"},
                                                      {2, "2 items at login"}};
    for (const auto& [count, text] : logins)
        EXPECT_EQ(loginItemsSubtitle(count), text);

    EXPECT_EQ(launchAgentsSubtitle(12, 0), "12 total");
    // The suspicious part is added only when its count is above zero.
    EXPECT_EQ(launchAgentsSubtitle(12, 2), "12 total · 2 suspicious");
    EXPECT_EQ(launchAgentsSubtitle(0, 0), "0 total");
    EXPECT_EQ(maintenanceSubtitle(), "Flush DNS, rebuild the file index, verify disk, and more.");
}

TEST(TuneUpPreview, MemoryGradeInDecimalMegabytes)
{
    const auto& c = ui::palette();
    // In decimal bytes the grade is teal up to 800,000,000 inclusive, orange up to 2,000,000,000
    // inclusive, and red above that; zero is teal.
    const std::pair<std::uint64_t, QColor> cases[] = {
        {300'000'000, c.teal},   {800'000'000, c.teal},   {800'000'001, c.orange}, {1'500'000'000, c.orange},
        {2'000'000'000, c.orange}, {2'000'000'001, c.red}, {2'500'000'000, c.red},   {0, c.teal},
    };
    for (const auto& [bytes, colour] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(memoryGradeColor(bytes), colour);
    }
}

}  // namespace
}  // namespace ormelin::screens::tuneup
