/*
 * Checks layout arithmetic by feeding numbers straight to free functions. It covers how a flow of
 * child sizes with fixed spacing is measured and placed, how wide a proportion bar and its fill
 * are, and how many equal columns an adaptive grid fits with what width.
 */
#include <gtest/gtest.h>

#include "ui/kit/adaptive_grid.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/proportion_bar.h"

#include <limits>

namespace ormelin::ui {
namespace {

TEST(FlowLayout, Measuring)
{
    struct Case {
        const char* name;
        std::vector<QSizeF> sizes;
        std::optional<double> available;
        QSizeF expected;
    };
    // The spacing is 8. Two 46-wide children need 46 + 8 + 46 = 100 and stay on one line. Making
    // the second 47 wide needs 101, so it wraps, giving a height of 10 + 8 + 10 = 28. With no
    // width proposed, everything stays on one line.
    const Case cases[] = {
        {"no children", {}, 100.0, {0, 0}},
        {"no width proposed: one line", {{30, 10}, {40, 20}, {50, 15}}, std::nullopt, {30 + 40 + 50 + 2 * 8, 20}},
        {"first child wider than the proposal", {{150, 10}, {20, 10}}, 100.0, {150, 10 + 8 + 10}},
        {"ends exactly at the width: stays", {{46, 10}, {46, 10}}, 100.0, {100, 10}},
        {"one point more: wraps", {{46, 10}, {47, 10}}, 100.0, {47, 28}},
        {"two lines of 20 and 30", {{60, 20}, {60, 30}}, 100.0, {60, 58}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto size = measureFlow(c.sizes, 8, c.available);
        EXPECT_DOUBLE_EQ(size.width(), c.expected.width());
        EXPECT_DOUBLE_EQ(size.height(), c.expected.height());
    }
}

TEST(FlowLayout, PlacingWrapsAgainstTheBoundsAndTopAligns)
{
    const std::vector<QSizeF> sizes = {{40, 10}, {40, 30}, {40, 12}, {100, 5}};
    // The bounds start at (10, 20) and are 100 wide. The second child starts at 10 + 40 + 8 = 58.
    // The third would end at 146, past the right edge at 110, so it wraps to 20 + 30 + 8 = 58. The
    // fourth then goes below that line's height of 12, at 58 + 12 + 8 = 78.
    auto points = placeFlow(sizes, 8, QRectF(10, 20, 100, 80));
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0], QPointF(10, 20));
    EXPECT_EQ(points[1], QPointF(58, 20));
    EXPECT_EQ(points[2], QPointF(10, 58));   // below the tallest of line one (30) + 8
    EXPECT_EQ(points[3], QPointF(10, 78));   // 100 wide never fits after another child
}

TEST(ProportionBar, WidthsAreClampedAndNeverBelowTwo)
{
    // The bar is at most 220 wide and takes any smaller width as given. The fill is that width
    // times the fraction, capped at the full width, with 2 as a floor. So 0.001 × 220 = 0.22 shows
    // as 2, and so do a negative fraction and NaN.
    EXPECT_DOUBLE_EQ(proportionBarWidth(300), 220);
    EXPECT_DOUBLE_EQ(proportionBarWidth(120), 120);
    struct Case {
        double fraction, expected;
    };
    for (auto c : {Case{-0.5, 2}, Case{0, 2}, Case{0.001, 2}, Case{0.5, 110}, Case{1, 220}, Case{3, 220},
                   Case{std::numeric_limits<double>::quiet_NaN(), 2}}) {
        SCOPED_TRACE(c.fraction);
        EXPECT_DOUBLE_EQ(proportionFillWidth(220, c.fraction), c.expected);
    }
}

TEST(AdaptiveGrid, FitsAsManyColumnsAsTheMinimumAllowsUpToTheMaximumWidth)
{
    struct Case {
        double available;
        int count;
        double width;
    };
    // Columns from 260 to 360 wide, 12 apart.
    const Case cases[] = {
        {200, 1, 200},        // narrower than one column: one card per row, as wide as there is
        {300, 1, 300},
        {531, 1, 360},        // 2 × 260 + 12 = 532 is needed for two
        {532, 2, 260},
        {800, 2, 360},        // (800 − 12) / 2 = 394, capped at 360
        {804, 3, 260},
        {1200, 4, 291},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.available);
        // The arguments are the available width, the column minimum and maximum, and the gap. At
        // 1200, four columns need 4 × 260 + 3 × 12 = 1076 and five would need 1352. So four fit,
        // each (1200 − 36) / 4 = 291 wide.
        const auto columns = adaptiveColumns(c.available, 260, 360, 12);
        EXPECT_EQ(columns.count, c.count);
        EXPECT_DOUBLE_EQ(columns.width, c.width);
    }
}

}  // namespace
}  // namespace ormelin::ui
