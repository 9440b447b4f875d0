/*
 * Turns a series of fractions into the polyline points of a sparkline, so the chart items only
 * have to draw them.
 */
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
        // Example: samples {0.25, 1.5, −1} in a 100 × 40 frame give a step of 50 and points (0,
        // 30), (50, 0), (100, 40), with 1.5 clamped to 1 and −1 clamped to 0.
        const double step = w / double(samples.size() - 1);
        points.reserve(qsizetype(samples.size()));
        for (std::size_t i = 0; i < samples.size(); ++i)
            points << QPointF(double(i) * step, level(samples[i]));
        points.back().setX(w);  // exactly on the right edge, whatever the rounding
    }
    return points;
}

}  // namespace ormelin::screens::tuneup
