#pragma once

#include <set>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QSizeF>

#include "screens/storage/sunburst_layout.h"

namespace ormelin::screens::storage {

// Draws a ring chart and keeps what it can between paints: the slices are built once per
// (node, tree revision, size, settings), the drawing of every slice with its selection is
// kept as an image until the slices or the selection change, and a hover change only
// redraws the hovered slice over that image.
class SunburstRenderer {
public:
    struct Settings {
        int depth = 5;
        double ringGap = 2;
        double centreHoleFraction = 0.18;
        bool operator==(const Settings&) const = default;
    };

    // Lays the chart out for `node` in an area of `size`; true when the slices were rebuilt.
    bool layout(const FSEntity& node, int treeRevision, QSizeF size, const Settings& settings);
    // True when the marks changed (the kept drawing is then redrawn at the next paint).
    bool setSelection(const std::set<FSEntityId>& selected);
    // True when the hovered id changed.
    bool setHover(FSEntityId hovered);

    // Paints the chart over an area of the laid-out size, at `devicePixelRatio`.
    void paint(QPainter& painter, qreal devicePixelRatio);

    const std::vector<SunburstSlice>& slices() const { return slices_; }
    const RingGeometry& geometry() const { return geometry_; }
    bool canDraw() const { return geometry_.canDraw(settings_.ringGap); }
    FSEntityId hovered() const { return hovered_; }
    // The first slice of an entity, or null.
    const SunburstSlice* sliceOf(FSEntityId id) const;

    // The outline of a slice around `centre`: the outer arc clockwise, the inner arc back.
    static QPainterPath slicePath(const SunburstSlice& slice, QPointF centre);
    // White outline of a marked slice (2 points) or else of a hovered one (1 point).
    static void strokeSlice(QPainter& painter, const QPainterPath& path, bool hovered, bool selected);
    // Fills a slice with its radial gradient and strokes it as marked or hovered.
    static void drawSlice(QPainter& painter, const SunburstSlice& slice, QPointF centre, bool hovered, bool selected);

private:
    void renderBase(qreal devicePixelRatio);

    FSEntityId node_;
    int treeRevision_ = -1;
    QSizeF size_;
    Settings settings_;
    RingGeometry geometry_;
    std::vector<SunburstSlice> slices_;
    std::set<FSEntityId> selected_;
    FSEntityId hovered_;
    QImage base_;
    bool baseStale_ = true;
};

}  // namespace ormelin::screens::storage
