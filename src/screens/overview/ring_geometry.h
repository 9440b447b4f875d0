#pragma once

#include <QRectF>
#include <QSizeF>

namespace ormelin::screens::overview {

// Where a ring gauge is stroked in an item of the given size: the largest circle that fits,
// centred, inset by half the line width so the stroke stays inside; and the arc from twelve
// o'clock clockwise over the fraction of a turn, held to 0 … 1. Angles are in degrees as
// QPainter takes them (counter-clockwise from three o'clock). A fraction of 0 draws no arc:
// a round cap would otherwise leave a dot.
struct RingArc {
    QRectF circle;
    double lineWidth = 0;
    double startDegrees = 90;
    double spanDegrees = 0;  // negative: clockwise
    bool drawn = false;
};
RingArc ringArc(QSizeF size, double fraction, double lineWidth);

}  // namespace ormelin::screens::overview
