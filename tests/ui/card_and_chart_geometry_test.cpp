// Where a card's gradient runs and how far its shadow reaches; where a line chart puts the
// unit points its view model gives.
#include <gtest/gtest.h>

#include <limits>

#include "ui/kit/card_background.h"
#include "ui/kit/line_chart.h"

namespace ormelin::ui {
namespace {

TEST(CardBackground, TheGradientDriftsAlongTheEdges)
{
    const QRectF card(10, 20, 200, 100);
    struct Case {
        const char* name;
        double drift;
        QLineF line;
    };
    const Case cases[] = {
        {"at rest: corner to corner", 0, {10, 20, 210, 120}},
        {"fully drifted: a quarter in at the top, three quarters along the bottom", 1, {60, 20, 160, 120}},
        {"half way", 0.5, {35, 20, 185, 120}},
        {"beyond 1 is held at 1", 3, {60, 20, 160, 120}},
        {"below 0 is held at 0", -1, {10, 20, 210, 120}},
        {"not a number rests", std::numeric_limits<double>::quiet_NaN(), {10, 20, 210, 120}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cardGradientLine(card, c.drift), c.line);
    }
}

TEST(CardBackground, TheShadowNeedsRoomForItsBlurAndDrop)
{
    EXPECT_DOUBLE_EQ(cardShadowOutset(0, 8), 0);  // no blur: no shadow, no room
    EXPECT_DOUBLE_EQ(cardShadowOutset(18, 8), 26);
    EXPECT_DOUBLE_EQ(cardShadowOutset(4, -2), 6);
    EXPECT_DOUBLE_EQ(cardShadowOutset(2.5, 0), 3);  // whole pixels
}

TEST(LineChart, UnitPointsArePlacedInTheFrame)
{
    const QList<QPointF> unit = {{0, 1}, {0.5, 0}, {1, 0.25}};
    EXPECT_EQ(placeLinePoints(unit, QRectF(1, 1, 100, 30)), (QList<QPointF>{{1, 31}, {51, 1}, {101, 8.5}}));
    EXPECT_TRUE(placeLinePoints({}, QRectF(0, 0, 10, 10)).isEmpty());
}

TEST(LineChart, NoPointsNoPaths)
{
    // The paths through points are checked with the sparkline's points in the Tune Up tests.
    EXPECT_TRUE(lineChartPath({}).isEmpty());
    EXPECT_TRUE(lineChartAreaPath({}, 32).isEmpty());
}

}  // namespace
}  // namespace ormelin::ui
