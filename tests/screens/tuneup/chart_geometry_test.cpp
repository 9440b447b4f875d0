// The sparkline's points and paths, computed for a frame.
#include <gtest/gtest.h>

#include "screens/tuneup/chart_geometry.h"
#include "ui/kit/line_chart.h"

namespace ormelin::screens::tuneup {
namespace {

// Samples map onto a fixed 0 to 1 scale: y is 32 × (1 − clamped sample), so 0.2 gives 25.6. Points
// sit width/(n−1) apart, so three land at 0, 60 and 120, and fewer than two samples still give a
// two-point line across the width.
TEST(Sparkline, PointsSpreadAcrossTheFrameOnAFixedScale)
{
    const QSizeF size(120, 32);
    struct Case {
        const char* name;
        std::vector<double> samples;
        QList<QPointF> points;
    } cases[] = {
        {"no samples: the bottom edge", {}, {{0, 32}, {120, 32}}},
        {"one sample: a level line", {0.5}, {{0, 16}, {120, 16}}},
        {"one sample above 1 lies on the top edge", {1.7}, {{0, 0}, {120, 0}}},
        {"one sample below 0 lies on the bottom edge", {-0.4}, {{0, 32}, {120, 32}}},
        {"0 then 1: corner to corner", {0, 1}, {{0, 32}, {120, 0}}},
        {"out of range samples are clamped", {0.2, 1.4, -0.3}, {{0, 25.6}, {60, 0}, {120, 32}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto points = sparklinePoints(c.samples, size);
        // ASSERT rather than EXPECT, because the loop below indexes c.points up to the computed
        // count.
        ASSERT_EQ(points.size(), c.points.size());
        for (qsizetype i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x(), c.points[i].x(), 1e-9) << i;
            EXPECT_NEAR(points[i].y(), c.points[i].y(), 1e-9) << i;
        }
    }
}

TEST(Sparkline, ThirtySmallSamplesStayLow)
{
    // Thirty points over 290 pixels are 290/29 = 10 apart. On the fixed scale, 0.1 maps to 32 ×
    // 0.9 = 28.8 for every point.
    const auto points = sparklinePoints(std::vector<double>(30, 0.1), QSizeF(290, 32));
    ASSERT_EQ(points.size(), 30);
    EXPECT_DOUBLE_EQ(points.front().x(), 0);
    EXPECT_DOUBLE_EQ(points[1].x(), 10);
    EXPECT_DOUBLE_EQ(points.back().x(), 290);
    for (const auto& point : points)
        EXPECT_NEAR(point.y(), 28.8, 1e-9) << "not stretched to the frame's height";
}

TEST(Sparkline, LineAndFillPaths)
{
    const QList<QPointF> points = {{0, 10}, {50, 0}, {100, 20}};
    const auto line = ui::lineChartPath(points);
    // Three points give one move and two line-to elements, so element 2 is the last point.
    ASSERT_EQ(line.elementCount(), 3);
    EXPECT_TRUE(line.elementAt(0).isMoveTo());
    EXPECT_EQ(QPointF(line.elementAt(2)), QPointF(100, 20));

    const auto fill = ui::lineChartAreaPath(points, 32);
    // Down to the bottom below the first point, up through the points, down below the last, closed.
    ASSERT_GE(fill.elementCount(), 5);
    EXPECT_EQ(QPointF(fill.elementAt(0)), QPointF(0, 32));
    EXPECT_EQ(QPointF(fill.elementAt(1)), QPointF(0, 10));
    EXPECT_EQ(QPointF(fill.elementAt(3)), QPointF(100, 20));
    EXPECT_EQ(QPointF(fill.elementAt(4)), QPointF(100, 32));
    // The fill reaches from the highest point at y 0 down to the baseline at 32, a height of 32.
    EXPECT_NEAR(fill.boundingRect().height(), 32, 1e-9);

    // No samples: the fill encloses nothing.
    const auto flat = ui::lineChartAreaPath(sparklinePoints({}, QSizeF(100, 32)), 32);
    EXPECT_DOUBLE_EQ(flat.boundingRect().height(), 0);
    // One sample of 0.5: the lower half is shaded.
    const auto half = ui::lineChartAreaPath(sparklinePoints({0.5}, QSizeF(100, 32)), 32);
    // A sample of 0.5 maps to y 16, so the fill spans the full width of 100 from 16 down to the
    // baseline at 32.
    EXPECT_EQ(half.boundingRect(), QRectF(0, 16, 100, 16));
}

}  // namespace
}  // namespace ormelin::screens::tuneup
