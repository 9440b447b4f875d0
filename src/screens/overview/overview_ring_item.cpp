/*
 * Paints a progress ring: a full track circle, then an arc for the fraction, stroked with a
 * top-to-bottom gradient. ringArc supplies the circle, the stroke width, the angles and whether an
 * arc is drawn at all. The setters go through change, which repaints only on a real change.
 */
#include "screens/overview/overview_ring_item.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

#include "screens/overview/ring_geometry.h"

namespace ormelin::screens::overview {

OverviewRingItem::OverviewRingItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

template <typename T>
void OverviewRingItem::change(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    emit appearanceChanged();
    update();
}

void OverviewRingItem::setFraction(double fraction) { change(fraction_, fraction); }
void OverviewRingItem::setLineWidth(double width) { change(lineWidth_, width); }
void OverviewRingItem::setTrackColor(const QColor& color) { change(trackColor_, color); }
void OverviewRingItem::setArcTopColor(const QColor& color) { change(arcTopColor_, color); }
void OverviewRingItem::setArcBottomColor(const QColor& color) { change(arcBottomColor_, color); }

void OverviewRingItem::paint(QPainter* painter)
{
    const auto arc = ringArc(size(), fraction_, lineWidth_);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    // The track is the whole circle with flat caps and is drawn even at fraction 0, so an empty
    // ring still shows.
    painter->setPen(QPen(trackColor_, arc.lineWidth, Qt::SolidLine, Qt::FlatCap));
    painter->drawEllipse(arc.circle);
    // Nothing more is painted when ringArc decides there is no arc.
    if (!arc.drawn)
        return;
    // The gradient runs vertically over the circle, so the colour depends on height on the ring,
    // not on how far the arc has gone.
    QLinearGradient gradient(arc.circle.center().x(), arc.circle.top(), arc.circle.center().x(), arc.circle.bottom());
    gradient.setColorAt(0.0, arcTopColor_);
    gradient.setColorAt(1.0, arcBottomColor_);
    painter->setPen(QPen(QBrush(gradient), arc.lineWidth, Qt::SolidLine, Qt::RoundCap));
    // QPainter takes angles in sixteenths of a degree, rounded to the nearest whole number: a 90°
    // span becomes 1440.
    painter->drawArc(arc.circle, int(std::lround(arc.startDegrees * 16)), int(std::lround(arc.spanDegrees * 16)));
}

}  // namespace ormelin::screens::overview
