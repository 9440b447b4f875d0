/*
 * Draws the sunburst chart with cached layers. layout rebuilds the slices only when the node, tree
 * revision, size or settings change. renderBase paints every slice and the selection outlines into
 * an offscreen image, which is redrawn only when it is marked stale or the device pixel ratio
 * changes. paint copies that image and redraws only the hovered slice over it. layout must run
 * before paint, because paint does nothing while the laid-out size is empty. setSelection marks
 * the image stale, but setHover does not.
 */
#include "screens/storage/sunburst_renderer.h"

#include <QPainterPath>
#include <QRadialGradient>

namespace ormelin::screens::storage {

namespace {

// Converts radians to degrees (180/pi), because QPainterPath arcs take degrees.
constexpr double degrees = 57.29577951308232;

QColor withOpacity(QColor colour, double factor)
{
    // Scales the existing alpha rather than replacing it. A file's 0.88 becomes 0.88 × 0.85 at an
    // unhovered inner stop.
    colour.setAlphaF(float(colour.alphaF() * factor));
    return colour;
}

}  // namespace

bool SunburstRenderer::layout(const FSEntity& node, int treeRevision, QSizeF size, const Settings& settings)
{
    // A null node maps to the default id. Laying out a null node again with the same other inputs
    // is therefore skipped as well.
    const FSEntityId id = node ? node.id() : FSEntityId{};
    if (id == node_ && treeRevision == treeRevision_ && size == size_ && settings == settings_)
        return false;
    node_ = id;
    treeRevision_ = treeRevision;
    size_ = size;
    settings_ = settings;
    geometry_ = RingGeometry::of(size, settings.depth, settings.centreHoleFraction);
    slices_ = buildSlices(node, geometry_, settings.depth, settings.ringGap);
    // New slices make the cached image wrong, so the next paint redraws it.
    baseStale_ = true;
    return true;
}

bool SunburstRenderer::setSelection(const std::set<FSEntityId>& selected)
{
    if (selected == selected_)
        return false;
    selected_ = selected;
    baseStale_ = true;
    return true;
}

bool SunburstRenderer::setHover(FSEntityId hovered)
{
    if (hovered == hovered_)
        return false;
    hovered_ = hovered;
    // The cached image is left valid, because paint draws the hover on top of it every time.
    return true;
}

const SunburstSlice* SunburstRenderer::sliceOf(FSEntityId id) const
{
    // This is a linear scan that returns the first slice carrying the id.
    for (const auto& slice : slices_) {
        if (slice.entity == id)
            return &slice;
    }
    return nullptr;
}

QPainterPath SunburstRenderer::slicePath(const SunburstSlice& slice, QPointF centre)
{
    // Qt's arcs count degrees counter-clockwise; the chart's angles grow clockwise.
    const QRectF outer(centre.x() - slice.outerR, centre.y() - slice.outerR, 2 * slice.outerR, 2 * slice.outerR);
    const QRectF inner(centre.x() - slice.innerR, centre.y() - slice.innerR, 2 * slice.innerR, 2 * slice.innerR);
    const double start = slice.startAngle * degrees;
    const double sweep = (slice.endAngle - slice.startAngle) * degrees;
    QPainterPath path;
    // Negating the angles turns clockwise radians into Qt's counter-clockwise degrees. A start of
    // -pi/2 becomes Qt's 90°, which is 12 o'clock. The outer arc runs clockwise with a negative
    // sweep.
    path.arcMoveTo(outer, -start);
    path.arcTo(outer, -start, -sweep);
    // The inner arc runs back counter-clockwise from the end angle, and closeSubpath joins the two
    // radial edges.
    path.arcTo(inner, -(start + sweep), sweep);
    path.closeSubpath();
    return path;
}

void SunburstRenderer::strokeSlice(QPainter& painter, const QPainterPath& path, bool hovered, bool selected)
{
    if (selected)
        painter.strokePath(path, QPen(QColor::fromRgbF(1, 1, 1, 0.9f), 2));
    else if (hovered)
        painter.strokePath(path, QPen(QColor::fromRgbF(1, 1, 1, 0.5f), 1));
}

void SunburstRenderer::drawSlice(QPainter& painter, const SunburstSlice& slice, QPointF centre, bool hovered,
                                 bool selected)
{
    const QColor colour = sliceColor(slice.isDirectory, slice.ringIndex, slice.siblingIndex);
    QRadialGradient gradient(centre, slice.outerR);
    // Gradient stops are fractions of outerR, so the ring's inner edge sits at innerR/outerR;
    // 72/100 gives 0.72. The check skips the division when outerR is 0.
    const double innerStop = slice.outerR > 0 ? slice.innerR / slice.outerR : 0;
    // A hovered slice is drawn more opaque at both edges than the 0.85 and 0.65 used for the
    // unhovered fill.
    gradient.setColorAt(innerStop, withOpacity(colour, hovered ? 1.0 : 0.85));
    gradient.setColorAt(1.0, withOpacity(colour, hovered ? 0.85 : 0.65));
    const QPainterPath path = slicePath(slice, centre);
    painter.fillPath(path, gradient);
    strokeSlice(painter, path, hovered, selected);
}

void SunburstRenderer::renderBase(qreal devicePixelRatio)
{
    const QSize pixels = (size_ * devicePixelRatio).toSize();
    // The image is reallocated only when its pixel size or ratio changes; otherwise it is reused
    // and cleared. A 400×300 area at ratio 2 gives 800×600 pixels.
    if (base_.size() != pixels || base_.devicePixelRatio() != devicePixelRatio) {
        base_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        base_.setDevicePixelRatio(devicePixelRatio);
    }
    base_.fill(Qt::transparent);
    // The image is cleared before the canDraw check, so an area too small for a chart paints as
    // transparent rather than showing an old chart.
    baseStale_ = false;
    if (!canDraw())
        return;
    QPainter painter(&base_);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(size_.width() / 2, size_.height() / 2);

    // A slice's gradient changes only its opacity, and only with the radius, the same way
    // in every ring. So every slice is filled in its plain colour, and then one radial mask
    // over the whole chart takes each ring from 0.85 of that opacity at its inner edge to
    // 0.65 at its outer edge: one gradient fill instead of one per slice.
    for (const auto& slice : slices_)
        painter.fillPath(slicePath(slice, centre), sliceColor(slice.isDirectory, slice.ringIndex, slice.siblingIndex));
    QRadialGradient mask(centre, geometry_.R);
    for (int ring = 0; ring < settings_.depth; ++ring) {
        // These are the same radii Builder computes, so the mask stops line up with each ring's
        // edges.
        const double inner = ring * geometry_.ringWidth + geometry_.hole + (ring > 0 ? settings_.ringGap : 0);
        const double outer = inner + geometry_.ringWidth - settings_.ringGap;
        mask.setColorAt(inner / geometry_.R, QColor::fromRgbF(0, 0, 0, 0.85f));
        // Clamped to 1, because a gradient stop position must lie within 0..1.
        mask.setColorAt(std::min(outer / geometry_.R, 1.0), QColor::fromRgbF(0, 0, 0, 0.65f));
    }
    // DestinationIn keeps the drawn pixels and multiplies their alpha by the mask's alpha. Only
    // the mask's alpha matters, not its black colour.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.fillRect(QRectF(centre.x() - geometry_.R, centre.y() - geometry_.R, 2 * geometry_.R, 2 * geometry_.R), mask);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    // Over the fills: the faint outer circle and the outlines of the marked slices.
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.06f), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, geometry_.R, geometry_.R);
    for (const auto& slice : slices_) {
        // Selected outlines are part of the cached image, which is why a selection change marks it
        // stale.
        if (selected_.count(slice.entity))
            strokeSlice(painter, slicePath(slice, centre), false, true);
    }
}

void SunburstRenderer::paint(QPainter& painter, qreal devicePixelRatio)
{
    if (size_.isEmpty())
        return;
    // A ratio change also redraws the image, for example when the item moves to a screen with a
    // different density.
    if (baseStale_ || base_.devicePixelRatio() != devicePixelRatio)
        renderBase(devicePixelRatio);
    painter.save();
    // Source mode copies the cached pixels as they are, transparent ones included, instead of
    // blending them over what the target already holds.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(0, 0), base_);
    painter.restore();
    if (hovered_.isNull())
        return;
    const QPointF centre(size_.width() / 2, size_.height() / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto& slice : slices_) {
        // Only slices of the hovered entity are redrawn; every other slice stays as the cached
        // image drew it.
        if (slice.entity != hovered_)
            continue;
        // Clear the slice as drawn in the kept image, then draw it hovered.
        const QPainterPath path = slicePath(slice, centre);
        // Clearing the slice's area first stops the brighter hovered fill from blending over the
        // already-masked one.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillPath(path, Qt::black);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        drawSlice(painter, slice, centre, true, selected_.count(slice.entity) > 0);
    }
    painter.restore();
}

}  // namespace ormelin::screens::storage
