// Ring gauges: the circle that fits inside the item with its stroke, the arc from twelve
// o'clock clockwise (never a dot for nothing), and the two gradients as painted.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <limits>

#include "ui/kit/ring_gauge.h"

namespace ormelin::ui {
namespace {

TEST(RingArc, FromTwelveClockwiseInsideTheFrame)
{
    struct Case {
        const char* name;
        double fraction;
        double span;
        bool drawn;
    };
    const Case cases[] = {
        {"nothing draws no arc", 0, 0, false},
        {"a thousandth still shows", 0.001, -0.36, true},
        {"a quarter", 0.25, -90, true},
        {"half a turn", 0.5, -180, true},
        {"full circle", 1, -360, true},
        {"above one is held to a full circle", 1.2, -360, true},
        {"below zero is nothing", -0.5, 0, false},
        {"not a number is nothing", std::numeric_limits<double>::quiet_NaN(), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto arc = ringArc({110, 110}, c.fraction, 10);
        EXPECT_DOUBLE_EQ(arc.startDegrees, 90);  // twelve o'clock
        EXPECT_DOUBLE_EQ(arc.spanDegrees, c.span);
        EXPECT_EQ(arc.drawn, c.drawn);
    }
    // The stroke stays inside the frame; a frame that is not square holds the largest centred circle.
    EXPECT_EQ(ringArc({168, 168}, 0.5, 14).circle, QRectF(7, 7, 154, 154));
    EXPECT_EQ(ringArc({140, 120}, 0.5, 12).circle, QRectF(16, 6, 108, 108));
    EXPECT_DOUBLE_EQ(ringArc({140, 120}, 0.5, 12).lineWidth, 12);
    EXPECT_FALSE(ringArc({8, 8}, 0.5, 10).drawn) << "no room for a circle";
}

QImage painted(RingGauge& ring)
{
    QImage image(168, 168, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    ring.paint(&painter);
    painter.end();
    return image;
}

// A quarter covers the top-right quarter, starting at the top, and leaves the track elsewhere.
TEST(RingGauge, PaintsClockwiseFromTheTop)
{
    for (const bool angular : {false, true}) {
        SCOPED_TRACE(angular ? "angular" : "vertical");
        RingGauge ring;
        ring.setSize(QSizeF(168, 168));
        ring.setLineWidth(14);
        ring.setFraction(0.25);
        ring.setAngularGradient(angular);
        ring.setStartColor(Qt::red);
        ring.setEndColor(Qt::red);
        ring.setTrackColor(Qt::blue);
        const auto image = painted(ring);
        EXPECT_EQ(image.pixelColor(84 + 10, 7), QColor(Qt::red)) << "just right of twelve o'clock";
        EXPECT_EQ(image.pixelColor(161, 84 - 10), QColor(Qt::red)) << "just above three o'clock";
        EXPECT_EQ(image.pixelColor(84, 161), QColor(Qt::blue));
        EXPECT_EQ(image.pixelColor(7, 84), QColor(Qt::blue));
        EXPECT_EQ(image.pixelColor(84, 84), QColor(Qt::white)) << "a ring, not a disc";
    }
}

// The vertical gradient runs from the top to the bottom; the angular one turns clockwise from
// nine o'clock, so the top of a full ring is a quarter of the way and the bottom three quarters.
TEST(RingGauge, GradientsRunAsTheyShould)
{
    RingGauge ring;
    ring.setSize(QSizeF(168, 168));
    ring.setLineWidth(14);
    ring.setFraction(1);
    ring.setStartColor(Qt::black);
    ring.setEndColor(Qt::white);
    const auto vertical = painted(ring);
    EXPECT_LT(vertical.pixelColor(84, 7).red(), 20);
    EXPECT_GT(vertical.pixelColor(84, 161).red(), 235);
    EXPECT_NEAR(vertical.pixelColor(7, 84).red(), vertical.pixelColor(161, 84).red(), 3);

    ring.setAngularGradient(true);
    const auto angular = painted(ring);
    EXPECT_NEAR(angular.pixelColor(84, 7).red(), 64, 12);
    EXPECT_NEAR(angular.pixelColor(161, 84).red(), 128, 12);
    EXPECT_NEAR(angular.pixelColor(84, 161).red(), 191, 12);
}

}  // namespace
}  // namespace ormelin::ui
