/*
 * Drives the Disk Map ring chart item. Every input that shapes the layout (the coordinator's tree,
 * the node id, depth, ring gap, hole fraction and the item's size) marks the layout stale and
 * calls relayout. relayout lays the slices out again through the renderer and, only when the
 * renderer reports a change, emits layoutChanged and schedules a repaint. layoutChanged is wired
 * to refitCentreLabel, so the centre label follows each new geometry, while selection changes go
 * to the renderer without a relayout. paint, slices, slicePoint and sliceAt call relayout first so
 * they never work on slices from an older state, and pointer events map positions to slices
 * through sliceAt to send hovered, tapped and drilled.
 */
#include "screens/storage/bubble_chart_view.h"

#include <cmath>

#include <QQuickWindow>

namespace ormelin::screens::storage {

BubbleChartView::BubbleChartView(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAntialiasing(true);
    // Any relayout that changes the geometry refits the centre label; a refit that comes out the
    // same stays silent.
    connect(this, &BubbleChartView::layoutChanged, this, &BubbleChartView::refitCentreLabel);
}

void BubbleChartView::setCoordinator(ormelin::storage::DiskMapCoordinator* coordinator)
{
    if (coordinator == coordinator_)
        return;
    // Dropping every connection from the old coordinator keeps its tree and selection signals from
    // reaching the chart after the switch.
    if (coordinator_)
        disconnect(coordinator_, nullptr, this, nullptr);
    coordinator_ = coordinator;
    if (coordinator_) {
        connect(coordinator_, &ormelin::storage::DiskMapCoordinator::treeChanged, this, [this] {
            layoutStale_ = true;
            relayout();
        });
        connect(coordinator_, &ormelin::storage::DiskMapCoordinator::selectionChanged, this,
                &BubbleChartView::selectionChanged);
    }
    // These steps also run when the coordinator becomes null: the layout falls back to an empty
    // node and the selection to an empty set.
    layoutStale_ = true;
    relayout();
    selectionChanged();
    emit coordinatorChanged();
}

void BubbleChartView::setNodeId(const QString& id)
{
    if (id == nodeId_)
        return;
    nodeId_ = id;
    layoutStale_ = true;
    relayout();
    emit nodeIdChanged();
}

void BubbleChartView::setDepth(int depth)
{
    if (depth == settings_.depth)
        return;
    // A negative depth is stored as 0.
    settings_.depth = std::max(0, depth);
    layoutStale_ = true;
    relayout();
    emit settingsChanged();
}

void BubbleChartView::setRingGap(qreal gap)
{
    if (gap == settings_.ringGap)
        return;
    settings_.ringGap = gap;
    layoutStale_ = true;
    relayout();
    emit settingsChanged();
}

void BubbleChartView::setCentreText(const QString& text)
{
    if (text == centreText_)
        return;
    centreText_ = text;
    // The texts are read through the label's signal too, so it fires even when the fit stays.
    if (!refitCentreLabel())
        emit centreLabelChanged();
}

void BubbleChartView::setCentreName(const QString& name)
{
    if (name == centreName_)
        return;
    centreName_ = name;
    // refitCentreLabel emits nothing when the fit stays the same, so the signal is sent here for
    // bindings to reread the name.
    if (!refitCentreLabel())
        emit centreLabelChanged();
}

bool BubbleChartView::refitCentreLabel()
{
    const auto& geometry = renderer_.geometry();
    // Without a drawable chart the label resets to an empty CentreLabel: all sizes 0 and no name.
    auto fitted = canDraw() ? fitCentreLabel(geometry.R, geometry.hole, centreText_, centreName_)
                            : CentreLabel{};
    // The defaulted operator== compares every field, so an identical fit sends no
    // centreLabelChanged.
    if (fitted == centreLabel_)
        return false;
    centreLabel_ = std::move(fitted);
    emit centreLabelChanged();
    return true;
}

void BubbleChartView::setCentreHoleFraction(qreal fraction)
{
    if (fraction == settings_.centreHoleFraction)
        return;
    settings_.centreHoleFraction = fraction;
    layoutStale_ = true;
    relayout();
    emit settingsChanged();
}

QString BubbleChartView::hoverIdText() const
{
    const auto id = renderer_.hovered();
    return id.isNull() ? QString() : id.toString();
}

qreal BubbleChartView::outerRadius() const
{
    // Negative geometry reads as 0 for QML.
    return std::max(0.0, renderer_.geometry().R);
}

qreal BubbleChartView::holeRadius() const
{
    return std::max(0.0, renderer_.geometry().hole);
}

bool BubbleChartView::canDraw() const
{
    return renderer_.canDraw();
}

int BubbleChartView::sliceCount() const
{
    return int(renderer_.slices().size());
}

const std::vector<SunburstSlice>& BubbleChartView::slices()
{
    // Not const because reading the slices may lay them out first.
    relayout();
    return renderer_.slices();
}

QPointF BubbleChartView::slicePoint(const QString& id)
{
    relayout();
    const auto* slice = renderer_.sliceOf(ormelin::storage::FSEntityId::fromString(id));
    // An entity with no slice in the current layout gets the off-item point (-1, -1).
    if (!slice)
        return {-1, -1};
    // The point sits midway in angle (radians) and in radius; e.g. a slice from 0 to π/2 between
    // radii 40 and 60 in a 200 × 200 item gives angle π/4, radius 50, so about (135.4, 135.4),
    // below right of centre since y grows downward.
    const double angle = (slice->startAngle + slice->endAngle) / 2;
    const double radius = (slice->innerR + slice->outerR) / 2;
    return {width() / 2 + radius * std::cos(angle), height() / 2 + radius * std::sin(angle)};
}

void BubbleChartView::relayout()
{
    // Many readers call this; the stale flag keeps it to one renderer layout per change.
    if (!layoutStale_)
        return;
    layoutStale_ = false;
    // With no coordinator a default FSEntity and revision 0 are laid out.
    FSEntity node;
    int revision = 0;
    if (coordinator_) {
        node = coordinator_->entity(ormelin::storage::FSEntityId::fromString(nodeId_));
        revision = coordinator_->treeRevision();
    }
    if (renderer_.layout(node, revision, size(), settings_)) {
        emit layoutChanged();
        update();
    }
}

void BubbleChartView::selectionChanged()
{
    // With no coordinator the empty set clears every mark.
    const std::set<FSEntityId> none;
    if (renderer_.setSelection(coordinator_ ? coordinator_->selectedIDs() : none))
        update();
}

void BubbleChartView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A move that keeps the size leaves the layout as it is.
    if (newGeometry.size() != oldGeometry.size()) {
        layoutStale_ = true;
        relayout();
    }
}

void BubbleChartView::paint(QPainter* painter)
{
    relayout();
    // The window's device pixel ratio is handed to the renderer; 1.0 while the item has no window.
    renderer_.paint(*painter, window() ? window()->effectiveDevicePixelRatio() : 1.0);
}

FSEntityId BubbleChartView::sliceAt(QPointF point)
{
    relayout();
    const auto* slice = hitTest(renderer_.slices(), point, size());
    // A point over no slice gives the empty id.
    return slice ? slice->entity : FSEntityId{};
}

void BubbleChartView::setHover(FSEntityId id)
{
    // Only a change of the hovered slice repaints and is reported.
    if (!renderer_.setHover(id))
        return;
    // hovered carries an empty string when the pointer has left every slice.
    update();
    emit hoverIdChanged();
    emit hovered(id.isNull() ? QString() : id.toString());
}

void BubbleChartView::hoverMoveEvent(QHoverEvent* event)
{
    setHover(sliceAt(event->position()));
}

void BubbleChartView::hoverLeaveEvent(QHoverEvent*)
{
    setHover({});
}

void BubbleChartView::mousePressEvent(QMouseEvent* event)
{
    // The slice under the press is kept so the release can check the pointer is still over it.
    pressed_ = sliceAt(event->position());
    doubleClicked_ = false;
    event->accept();
}

void BubbleChartView::mouseReleaseEvent(QMouseEvent* event)
{
    // std::exchange clears pressed_, so a later release with no press of its own taps nothing.
    const auto id = std::exchange(pressed_, FSEntityId{});
    // The release that ends a double click is part of it, not a click of its own.
    if (!id.isNull() && !std::exchange(doubleClicked_, false) && sliceAt(event->position()) == id)
        emit tapped(id.toString());
}

void BubbleChartView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first click of the pair has already tapped through its own press and release; this flag
    // makes the coming release skip the tap.
    doubleClicked_ = true;
    const auto id = sliceAt(event->position());
    // With pressed_ set, the release passes the null check and reaches the exchange that clears
    // doubleClicked_; over no slice the flag stays until the next press resets it.
    pressed_ = id;
    if (!id.isNull())
        emit drilled(id.toString());
    event->accept();
}

}  // namespace ormelin::screens::storage
