#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <vector>

namespace ormelin::screens::tuneup {

// The geometry of the Tune Up charts, in the item's own coordinates (origin top left, y
// growing downwards), computed here so the painted items only draw.

// --- sparkline ---

// The points of a series of fractions drawn across a frame: samples spread evenly from the
// left edge to the right edge, each at (1 − c) × height where c is the sample clamped to
// 0…1. One sample gives a level line across the whole width, no samples a line along the
// bottom edge.
QList<QPointF> sparklinePoints(const std::vector<double>& samples, QSizeF size);
// An open path through the points in order.
QPainterPath sparklineLinePath(const QList<QPointF>& points);
// The area under the line: from the bottom edge below the first point, through every
// point, down to the bottom edge below the last point, closed.
QPainterPath sparklineFillPath(const QList<QPointF>& points, double height);

// --- memory ring ---

struct RingGeometry {
    QRectF circle;        // the stroke's centre line: a circle inset by half the line width
    double lineWidth = 0;
    // The filled arc in QPainter's terms (degrees, counter-clockwise positive from three
    // o'clock): it starts at twelve o'clock and runs clockwise.
    double arcStartDegrees = 0;
    double arcSpanDegrees = 0;
    // The angular gradient: where its first colour starts, in QConicalGradient's terms, and
    // whether the stops run in reverse (QConicalGradient turns counter-clockwise, the ring's
    // gradient clockwise).
    double gradientStartDegrees = 0;
};

// The ring for a fill of 0…1 (already limited by ringFill) in a square frame of `size`.
// The gradient starts a quarter turn before the arc (at nine o'clock) and turns clockwise
// with it, so the first colour of the arc's start is a quarter of the way along.
RingGeometry ringGeometry(QSizeF size, double fill, double lineWidth);

}  // namespace ormelin::screens::tuneup
