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

}  // namespace ormelin::screens::tuneup
