#include <gtest/gtest.h>

#include "app/health.h"
#include "app/sidebar_footer_model.h"

namespace ormelin::app {
namespace {

TEST(Health, FractionFromStorageReading)
{
    struct Case {
        std::int64_t used, total;
        double expected;
    };
    const Case cases[] = {
        {0, 1, 1.0},            // what a failed volume reading gives
        {50, 100, 0.5},
        {100, 100, 0.0},
        {150, 100, 0.0},        // used above total
        {10, 0, 0.5},           // no total
        {10, -5, 0.5},
        {-50, 100, 1.0},        // capped at 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.used << " of " << c.total);
        EXPECT_DOUBLE_EQ(healthFraction(c.used, c.total), c.expected);
    }
}

TEST(Health, FractionLeavesReservedBlocksOut)
{
    // df: 29 GB used, 83 GB available on a 270 GB volume: 74% free, not 11%.
    EXPECT_DOUBLE_EQ(healthFraction(29, 270, 83), 83.0 / 112.0);
    EXPECT_DOUBLE_EQ(healthFraction(29, 0, 83), 0.5);
    EXPECT_DOUBLE_EQ(healthFraction(10, 100, -5), 0.0);
}

TEST(Health, ColourThresholdsAndTruncatedPercent)
{
    struct Case {
        double health;
        const char* percent;
        const char* colour;
    };
    const Case cases[] = {
        {1.0, "100%", "green"}, {0.999, "99%", "green"},  {0.75, "75%", "green"}, {0.7499, "74%", "orange"},
        {0.576, "57%", "orange"}, {0.4, "40%", "orange"}, {0.3999, "39%", "red"}, {0.0, "0%", "red"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.health);
        EXPECT_EQ(healthPercentText(c.health).toStdString(), c.percent);
        EXPECT_EQ(healthColourName(c.health).toStdString(), c.colour);
    }
}

TEST(SidebarFooter, PercentageAndBytesLineComeFromTheSameReading)
{
    SidebarFooterModel::Reading reading{400'000'000'000, 1'000'000'000'000};
    SidebarFooterModel footer([&] { return reading; }, "1.2");
    EXPECT_EQ(footer.percentText(), "60%");
    EXPECT_EQ(footer.usageText(), "400 GB used of 1 TB");
    reading = {900'000'000'000, 1'000'000'000'000};
    footer.refresh();
    EXPECT_EQ(footer.percentText(), "10%");
    EXPECT_EQ(footer.colourName(), "red");
    EXPECT_EQ(footer.usageText(), "900 GB used of 1 TB");
    EXPECT_EQ(footer.versionText(), "v1.2");

    reading = {.used = 29'000'000'000, .total = 270'000'000'000, .available = 83'000'000'000};
    footer.refresh();
    EXPECT_EQ(footer.percentText(), "74%");
    EXPECT_EQ(footer.colourName(), "orange");
    EXPECT_EQ(footer.usageText(), "29 GB used of 112 GB");  // reserved blocks in neither figure
}

TEST(SidebarFooter, FailedReadingShowsFullHealthAndVersionFallback)
{
    SidebarFooterModel footer([] { return SidebarFooterModel::Reading{0, 1}; }, QString());
    EXPECT_EQ(footer.percentText(), "100%");
    EXPECT_EQ(footer.colourName(), "green");
    EXPECT_EQ(footer.usageText(), "Zero KB used of 1 byte");
    EXPECT_EQ(footer.versionText(), "v0.1");
}

}  // namespace
}  // namespace ormelin::app
