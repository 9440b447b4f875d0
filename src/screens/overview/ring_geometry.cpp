/*
 * Turns an item's size, a fraction and a line width into the circle and arc a ring gauge is
 * stroked with.
 */
#include "screens/overview/ring_geometry.h"

#include <algorithm>
#include <cmath>

namespace ormelin::screens::overview {

RingArc ringArc(QSizeF size, double fraction, double lineWidth)
{
    // Example: a 100 × 80 item with line width 10 gets side 70 at (15, 5). A NaN or infinite
    // fraction counts as 0.
    const double side = std::max(0.0, std::min(size.width(), size.height()) - lineWidth);
    const double held = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    RingArc arc;
    arc.circle = QRectF((size.width() - side) / 2, (size.height() - side) / 2, side, side);
    arc.lineWidth = lineWidth;
    arc.startDegrees = 90;
    arc.spanDegrees = -360.0 * held;
    arc.drawn = held > 0 && side > 0;
    return arc;
}

}  // namespace ormelin::screens::overview
