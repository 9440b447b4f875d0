#include "screens/tuneup/chart_geometry.h"

#include <algorithm>

namespace ormelin::screens::tuneup {

QList<QPointF> sparklinePoints(const std::vector<double>& samples, QSizeF size)
{
    const double w = size.width();
    const double h = size.height();
    auto level = [h](double sample) { return (1.0 - std::clamp(sample, 0.0, 1.0)) * h; };

    QList<QPointF> points;
    if (samples.empty()) {
        points << QPointF(0, h) << QPointF(w, h);
    } else if (samples.size() == 1) {
        const double y = level(samples.front());
        points << QPointF(0, y) << QPointF(w, y);
    } else {
        const double step = w / double(samples.size() - 1);
        points.reserve(qsizetype(samples.size()));
        for (std::size_t i = 0; i < samples.size(); ++i)
            points << QPointF(double(i) * step, level(samples[i]));
        points.back().setX(w);  // exactly on the right edge, whatever the rounding
    }
    return points;
}

QPainterPath sparklineLinePath(const QList<QPointF>& points)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.front());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    return path;
}

QPainterPath sparklineFillPath(const QList<QPointF>& points, double height)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.front().x(), height);
    for (const auto& point : points)
        path.lineTo(point);
    path.lineTo(points.back().x(), height);
    path.closeSubpath();
    return path;
}

RingGeometry ringGeometry(QSizeF size, double fill, double lineWidth)
{
    const double side = std::min(size.width(), size.height());
    const double inset = lineWidth / 2.0;
    const QRectF frame((size.width() - side) / 2.0, (size.height() - side) / 2.0, side, side);
    RingGeometry ring;
    ring.circle = frame.adjusted(inset, inset, -inset, -inset);
    ring.lineWidth = lineWidth;
    ring.arcStartDegrees = 90.0;
    ring.arcSpanDegrees = -360.0 * std::clamp(fill, 0.0, 1.0);
    ring.gradientStartDegrees = 180.0;
    return ring;
}

}  // namespace ormelin::screens::tuneup
