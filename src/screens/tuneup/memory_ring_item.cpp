/*
 * Paints a memory gauge as a ring: a full circle in the track colour, and over it an arc coloured
 * by a conical gradient, with the sizes taken from ringGeometry. Each setter repaints only when
 * its value changes.
 */
#include "screens/tuneup/memory_ring_item.h"

#include "screens/tuneup/chart_geometry.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPen>

namespace ormelin::screens::tuneup {

MemoryRingItem::MemoryRingItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

template <typename T>
void MemoryRingItem::change(T& field, const T& value)
{
    // Equal values return early, so repeated bindings neither emit appearanceChanged nor schedule
    // a repaint.
    if (field == value)
        return;
    field = value;
    emit appearanceChanged();
    // update() only schedules a repaint; paint() later reads the new field.
    update();
}

void MemoryRingItem::setFill(double fill) { change(fill_, fill); }
void MemoryRingItem::setLineWidth(double width) { change(lineWidth_, width); }
void MemoryRingItem::setStartColor(const QColor& color) { change(startColor_, color); }
void MemoryRingItem::setEndColor(const QColor& color) { change(endColor_, color); }
void MemoryRingItem::setTrackColor(const QColor& color) { change(trackColor_, color); }

void MemoryRingItem::paint(QPainter* painter)
{
    const auto ring = ringGeometry(size(), fill_, lineWidth_);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);

    // The track is drawn first with flat caps so the round-capped arc sits on top of it.
    painter->setPen(QPen(trackColor_, ring.lineWidth, Qt::SolidLine, Qt::FlatCap));
    painter->drawEllipse(ring.circle);

    // The gradient turns clockwise from its start; QConicalGradient turns the other way, so
    // its stops run from the last colour to the first.
    QConicalGradient gradient(ring.circle.center(), ring.gradientStartDegrees);
    gradient.setColorAt(0.0, endColor_);
    gradient.setColorAt(1.0, startColor_);
    painter->setPen(QPen(QBrush(gradient), ring.lineWidth, Qt::SolidLine, Qt::RoundCap));
    // QPainter measures arc angles in sixteenths of a degree, so 90° becomes 1440.
    painter->drawArc(ring.circle, int(ring.arcStartDegrees * 16), int(ring.arcSpanDegrees * 16));
}

}  // namespace ormelin::screens::tuneup
