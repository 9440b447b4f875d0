#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <vector>

namespace ormelin::screens::tuneup {

// The geometry of the Tune Up charts, in the item's own coordinates (origin top left, y
// growing downwards), computed here so the charts only draw.

// --- sparkline ---

// The points of a series of fractions drawn across a frame: samples spread evenly from the
// left edge to the right edge, each at (1 − c) × height where c is the sample clamped to
// 0…1. One sample gives a level line across the whole width, no samples a line along the
// bottom edge. In a frame of 1 × 1 they are the unit points a LineChart draws.
QList<QPointF> sparklinePoints(const std::vector<double>& samples, QSizeF size);

}  // namespace ormelin::screens::tuneup
