/*
 * Wraps a QML item's visible children into top-aligned lines. measureFlow computes the size
 * needed, and placeFlow gives top-left positions using the same wrapping rule. FlowLayout calls
 * polish on spacing changes, child changes and width changes. updatePolish then measures, sets the
 * implicit size and places each child at its implicit size.
 */
#include "ui/kit/flow_layout.h"

#include <algorithm>
#include <limits>

namespace ormelin::ui {

QSizeF measureFlow(const std::vector<QSizeF>& sizes, double spacing, std::optional<double> availableWidth)
{
    const double available = availableWidth.value_or(std::numeric_limits<double>::infinity());
    double x = 0, y = 0, lineHeight = 0, widest = 0;
    for (const auto& size : sizes) {
        // The `x > 0` test keeps a line's first child from wrapping even when it is wider than the
        // available width. Example: widths 50 and 50 with spacing 10 fit in 110 (60+50), but with
        // 100 the second child goes to a new line.
        if (x > 0 && x + size.width() > available) {
            y += lineHeight + spacing;
            x = 0;
            lineHeight = 0;
        }
        // `widest` is taken before the spacing is added, so a line's trailing spacing never counts
        // toward the width.
        widest = std::max(widest, x + size.width());
        lineHeight = std::max(lineHeight, size.height());
        x += size.width() + spacing;
    }
    return {widest, y + lineHeight};
}

std::vector<QPointF> placeFlow(const std::vector<QSizeF>& sizes, double spacing, const QRectF& bounds)
{
    std::vector<QPointF> positions;
    positions.reserve(sizes.size());
    double x = bounds.left(), y = bounds.top(), lineHeight = 0;
    for (const auto& size : sizes) {
        // Uses the same wrapping test as measureFlow, measured from bounds.left(). It yields the
        // same lines only when the bounds are as wide as the width that was measured.
        if (x + size.width() > bounds.right() && x > bounds.left()) {
            y += lineHeight + spacing;
            x = bounds.left();
            lineHeight = 0;
        }
        positions.emplace_back(x, y);
        x += size.width() + spacing;
        lineHeight = std::max(lineHeight, size.height());
    }
    return positions;
}

FlowLayout::FlowLayout(QQuickItem* parent) : QQuickItem(parent)
{
    // The item draws nothing itself; it only positions its children.
    setFlag(ItemHasContents, false);
}

void FlowLayout::setSpacing(qreal spacing)
{
    if (qFuzzyCompare(spacing_, spacing))
        return;
    spacing_ = spacing;
    emit spacingChanged();
    polish();
}

void FlowLayout::watch(QQuickItem* child)
{
    connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
}

void FlowLayout::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemChildAddedChange) {
        watch(value.item);
        polish();
    } else if (change == ItemChildRemovedChange) {
        // Drops every connection made by watch, so a removed child no longer triggers a relayout.
        disconnect(value.item, nullptr, this, nullptr);
        polish();
    }
    QQuickItem::itemChange(change, value);
}

void FlowLayout::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Only a width change can move where lines break, so height changes alone do not re-polish.
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void FlowLayout::updatePolish()
{
    std::vector<QQuickItem*> children;
    std::vector<QSizeF> sizes;
    for (auto* child : childItems()) {
        if (!child->isVisible())
            continue;
        children.push_back(child);
        sizes.emplace_back(child->implicitWidth(), child->implicitHeight());
    }
    // Without a width set by the parent, measureFlow gets no limit and puts everything on one
    // line.
    const std::optional<double> available = widthValid() ? std::optional<double>(width()) : std::nullopt;
    const QSizeF measured = measureFlow(sizes, spacing_, available);
    setImplicitSize(measured.width(), measured.height());
    const double boundsWidth = widthValid() ? width() : measured.width();
    const auto positions = placeFlow(sizes, spacing_, QRectF(0, 0, boundsWidth, measured.height()));
    // `positions`, `children` and `sizes` share indices because hidden children were skipped when
    // all three were built.
    for (std::size_t i = 0; i < children.size(); ++i) {
        children[i]->setPosition(positions[i]);
        children[i]->setSize(sizes[i]);
    }
}

}  // namespace ormelin::ui
