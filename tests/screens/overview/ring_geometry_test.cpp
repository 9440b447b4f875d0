// Ring gauges: the circle that fits inside the item with its stroke, and the arc from twelve
// o'clock clockwise, never a dot for nothing.
#include <gtest/gtest.h>

#include <limits>

#include "screens/overview/ring_geometry.h"

namespace ormelin::screens::overview {
namespace {

TEST(RingGeometry, ArcFromTwelveClockwise)
{
    struct Case {
        const char* name;
        double fraction;
        double span;
        bool drawn;
    };
    const Case cases[] = {
        {"nothing draws no arc", 0, 0, false},
        {"a quarter", 0.25, -90, true},
        {"full circle", 1, -360, true},
        {"above one is held to a full circle", 1.2, -360, true},
        {"below zero is nothing", -0.5, 0, false},
        {"not a number is nothing", std::numeric_limits<double>::quiet_NaN(), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto arc = ringArc({110, 110}, c.fraction, 10);
        EXPECT_DOUBLE_EQ(arc.startDegrees, 90);
        EXPECT_DOUBLE_EQ(arc.spanDegrees, c.span);
        EXPECT_EQ(arc.drawn, c.drawn);
    }
    const auto arc = ringArc({140, 120}, 0.5, 12);
    EXPECT_EQ(arc.circle, QRectF(16, 6, 108, 108));  // centred, inset by half the stroke
    EXPECT_DOUBLE_EQ(arc.lineWidth, 12);
}

}  // namespace
}  // namespace ormelin::screens::overview
