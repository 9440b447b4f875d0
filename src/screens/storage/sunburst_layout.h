#pragma once

#include <cstdint>
#include <vector>

#include <QColor>
#include <QPointF>
#include <QSizeF>

#include "storage/fs_entity.h"

namespace ormelin::screens::storage {

using ormelin::storage::FSEntity;
using ormelin::storage::FSEntityId;

// One drawn ring segment. Angles are radians, 0 at 3 o'clock, growing clockwise on screen
// (y grows downwards); the chart spans -pi/2 to 3pi/2.
struct SunburstSlice {
    FSEntityId entity;         // the file or folder the segment stands for
    bool isDirectory = false;  // of that entity, for its colour
    int ringIndex = 0;         // 0 for the innermost ring
    int siblingIndex = 0;      // position among the parent's children in sortedBySize order
    double innerR = 0;
    double outerR = 0;
    double startAngle = 0;
    double endAngle = 0;       // never below startAngle

    bool operator==(const SunburstSlice&) const = default;
};

// The radii of a chart laid out in an area: R the outer radius, hole the empty centre,
// ringWidth the radial room of one ring (its gap included).
struct RingGeometry {
    double R = 0;
    double hole = 0;
    double ringWidth = 0;

    // R = min(w, h) / 2 - 8; hole = holeFraction * R; ringWidth = (R - hole) / depth.
    static RingGeometry of(QSizeF area, int depth, double holeFraction);
    // False when the area is too small for a ring (R <= 0 or a ring no wider than the gap):
    // then nothing is drawn.
    bool canDraw(double ringGap) const;
};

// The segments of `node`'s tree, depth first: the innermost ring holds node's children,
// each further ring the children of the folders inside it, up to `depth` rings. A child
// below 0.5 % of its parent gets no segment and no descendants, and the next child's
// position still counts it; files are never descended into. Empty when the geometry cannot
// draw or node is null, empty or of size 0.
std::vector<SunburstSlice> buildSlices(const FSEntity& node, const RingGeometry& geometry, int depth, double ringGap);

// Orders entities by size, largest first; entities of equal size keep their order.
void sortedBySize(std::vector<FSEntity>& entities);

// The chart's 12 colours.
const std::vector<QColor>& ringPalette();
// Palette entry (ring * 3 + sibling) mod 12, opaque for a folder and at 0.88 for a file.
QColor sliceColor(bool isDirectory, int ringIndex, int siblingIndex);

// The first slice whose ring holds the point's distance from the centre of `bounds` (both
// radii included) and whose arc holds its angle (start included, end excluded); null when
// none does. Points are in item coordinates, y growing downwards.
const SunburstSlice* hitTest(const std::vector<SunburstSlice>& slices, QPointF point, QSizeF bounds);

}  // namespace ormelin::screens::storage
