/*
 * Turns a disk-map tree into the flat list of ring segments that a sunburst chart draws, and maps
 * screen points back to those segments. buildSlices checks the radii from RingGeometry. A Builder
 * then walks the tree depth first, splitting each parent's angular span among its children in
 * proportion to their size. The slices come out in walk order: each folder's segment comes before
 * its descendants. sliceColor and hitTest later work on those slices and on the 12-colour palette.
 */
#include "screens/storage/sunburst_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "storage/disk_map_tree.h"

namespace ormelin::screens::storage {

using ormelin::storage::DiskMapTree;

namespace {

// A child's share of its parent below this gets no segment.
constexpr double minimumShare = 0.005;

// stable_sort keeps items of equal size in their incoming order, so equal siblings keep their
// relative tree order and get the same sibling index and colour on every build.
template <typename T, typename SizeOf>
void sortBySizeDescending(std::vector<T>& list, SizeOf sizeOf)
{
    std::stable_sort(list.begin(), list.end(), [&](const T& a, const T& b) { return sizeOf(a) > sizeOf(b); });
}

// Holds the read-only inputs of one build and the shared output vector. scratch is one buffer
// reused by every recursion level: each level appends its candidates after the entries already
// there, then trims back to where it started.
struct Builder {
    const DiskMapTree& tree;
    const RingGeometry& geometry;
    int depth;
    double ringGap;
    std::vector<SunburstSlice>& slices;
    std::vector<std::uint32_t> scratch;

    void build(std::uint32_t index, int ring, double start, double end)
    {
        // Stops after the configured number of rings. A depth of 0 yields no slices at all.
        if (ring >= depth)
            return;
        const DiskMapTree::Node& parent = tree.node(index);
        // A size of 0 would divide by zero in the shares below, and a node with no children has
        // nothing to split.
        if (parent.size == 0 || parent.childCount == 0)
            return;
        const double parentSize = double(parent.size);
        // Every child large enough for a segment, in size order. A skipped child is smaller
        // than every kept one, so it sorts after them all and the kept children's positions
        // in the full size order are their positions here.
        const auto first = scratch.size();
        for (std::uint32_t c = parent.firstChild; c < parent.firstChild + parent.childCount; ++c) {
            const auto& child = tree.node(c);
            // A trashed or tiny child is dropped. The cursor advances only over kept children, so
            // the angle a dropped child would take stays empty at the end of the parent's arc. For
            // example, 0.4 % of the parent is below minimumShare and is dropped.
            if (!(child.flags & DiskMapTree::trashed) && double(child.size) / parentSize >= minimumShare)
                scratch.push_back(c);
        }
        // The children are copied out and scratch is trimmed before the recursion, because deeper
        // calls push onto scratch and may reallocate it.
        std::vector<std::uint32_t> children(scratch.begin() + std::ptrdiff_t(first), scratch.end());
        scratch.resize(first);
        sortBySizeDescending(children, [&](std::uint32_t c) { return tree.node(c).size; });

        // Ring 0 starts right at the hole, and later rings start one gap further out. Each ring
        // also gives up a gap at its outer edge. With hole 40, ringWidth 30 and gap 2, ring 0
        // spans 40 to 68 and ring 1 spans 72 to 100.
        const double gap = ring > 0 ? ringGap : 0;
        const double innerR = ring * geometry.ringWidth + geometry.hole + gap;
        const double outerR = innerR + geometry.ringWidth - ringGap;
        const double span = end - start;
        double cursor = start;
        for (std::size_t i = 0; i < children.size(); ++i) {
            const auto c = children[i];
            const auto& child = tree.node(c);
            const double share = double(child.size) / parentSize;
            // The sweep is a share of the parent's span, not of the full circle, so nested rings
            // stay within their parent's arc. A child of half its parent, under a parent that
            // sweeps pi/2, sweeps pi/4.
            const double sweep = share * span;
            const bool isDirectory = child.flags & DiskMapTree::directory;
            slices.push_back({.entity = ormelin::storage::FSEntityId::make(tree.serial(), c),
                              .isDirectory = isDirectory,
                              .ringIndex = ring,
                              .siblingIndex = int(i),
                              .innerR = innerR,
                              .outerR = outerR,
                              .startAngle = cursor,
                              .endAngle = cursor + sweep});
            // Recursion passes this child's own arc as the span, one ring further out.
            if (isDirectory)
                build(c, ring + 1, cursor, cursor + sweep);
            cursor += sweep;
        }
    }
};

}  // namespace

RingGeometry RingGeometry::of(QSizeF area, int depth, double holeFraction)
{
    RingGeometry g;
    // Leaves an 8-unit margin inside the smaller side. A 400×300 area gives R = 142, a hole
    // fraction of 0.18 gives hole 25.56, and depth 5 gives ringWidth 23.29.
    g.R = std::min(area.width(), area.height()) * 0.5 - 8;
    g.hole = holeFraction * g.R;
    g.ringWidth = depth > 0 ? (g.R - g.hole) / depth : 0;
    return g;
}

bool RingGeometry::canDraw(double ringGap) const
{
    return R > 0 && ringWidth > ringGap;
}

std::vector<SunburstSlice> buildSlices(const FSEntity& node, const RingGeometry& geometry, int depth, double ringGap)
{
    std::vector<SunburstSlice> slices;
    if (!node || !geometry.canDraw(ringGap))
        return slices;
    Builder builder{*node.tree(), geometry, depth, ringGap, slices, {}};
    // Starts at -pi/2, which is 12 o'clock on screen, and covers one full clockwise turn.
    builder.build(node.index(), 0, -std::numbers::pi / 2, 3 * std::numbers::pi / 2);
    return slices;
}

void sortedBySize(std::vector<FSEntity>& entities)
{
    sortBySizeDescending(entities, [](const FSEntity& e) { return e.size(); });
}

const std::vector<QColor>& ringPalette()
{
    static const std::vector<QColor> palette = [] {
        const double rgb[12][3] = {{1.00, 0.45, 0.20}, {1.00, 0.62, 0.28}, {1.00, 0.78, 0.32}, {0.95, 0.85, 0.36},
                                   {0.69, 0.85, 0.42}, {0.38, 0.78, 0.55}, {0.30, 0.72, 0.78}, {0.32, 0.60, 0.92},
                                   {0.45, 0.46, 0.94}, {0.70, 0.42, 0.92}, {0.92, 0.39, 0.78}, {0.98, 0.36, 0.45}};
        std::vector<QColor> colours;
        for (const auto& c : rgb)
            colours.push_back(QColor::fromRgbF(float(c[0]), float(c[1]), float(c[2])));
        return colours;
    }();
    return palette;
}

QColor sliceColor(bool isDirectory, int ringIndex, int siblingIndex)
{
    const auto& palette = ringPalette();
    const int n = int(palette.size());
    // The double modulo keeps the index within 0..n-1 even if the sum is negative. Ring 2 and
    // sibling 7 give (6 + 7) % 12 = 1.
    QColor colour = palette[std::size_t(((ringIndex * 3 + siblingIndex) % n + n) % n)];
    colour.setAlphaF(isDirectory ? 1.0f : 0.88f);
    return colour;
}

const SunburstSlice* hitTest(const std::vector<SunburstSlice>& slices, QPointF point, QSizeF bounds)
{
    const double dx = point.x() - bounds.width() / 2;
    const double dy = point.y() - bounds.height() / 2;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // y grows downwards, so atan2 of the plain offsets already grows clockwise on screen;
    // the angle is brought into the chart's span [-pi/2, 3pi/2). Compared in radians, as the
    // slices keep them, so a point on a border is never moved across it by a conversion.
    double angle = std::atan2(dy, dx);
    // atan2 returns (-pi, pi]. Angles below -pi/2 get a full turn added, which moves them into
    // (pi, 3pi/2).
    if (angle < -std::numbers::pi / 2)
        angle += 2 * std::numbers::pi;
    for (const auto& slice : slices) {
        // The inner radius is included, and so are both ends of the radial test. The angle test
        // excludes the end, so the first slice in the list that matches wins.
        if (distance >= slice.innerR && distance <= slice.outerR && angle >= slice.startAngle
            && angle < slice.endAngle)
            return &slice;
    }
    return nullptr;
}

}  // namespace ormelin::screens::storage
