/*
 * Draws a ring gauge. ringArc works out a centred circle and an arc that starts at twelve o'clock
 * and turns clockwise by the given fraction of a full turn. paint strokes the whole circle as the
 * track and, when an arc is drawn, strokes the arc with a top-to-bottom linear gradient or a
 * conical gradient between two colours. Each setter goes through change, so only a new value
 * repaints.
 */
#include "ui/kit/ring_gauge.h"

#include <algorithm>
#include <cmath>

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>

namespace ormelin::ui {

RingArc ringArc(QSizeF size, double fraction, double lineWidth)
{
    // The side shrinks by the line width so the stroke, centred on the circle, stays inside the
    // item: a 100×80 item with width 10 gives a 70-pixel circle at (15, 5).
    const double side = std::max(0.0, std::min(size.width(), size.height()) - lineWidth);
    // A NaN or infinite fraction draws no arc.
    const double held = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    RingArc arc;
    arc.circle = QRectF((size.width() - side) / 2, (size.height() - side) / 2, side, side);
    arc.lineWidth = lineWidth;
    arc.startDegrees = 90;
    arc.spanDegrees = -360.0 * held;
    arc.drawn = held > 0 && side > 0;
    return arc;
}

RingGauge::RingGauge(QQuickItem* parent) : PaintedItem(parent) {}

void RingGauge::setFraction(double fraction) { change(fraction_, fraction); }
void RingGauge::setLineWidth(double width) { change(lineWidth_, width); }
void RingGauge::setTrackColor(const QColor& color) { change(trackColor_, color); }
void RingGauge::setStartColor(const QColor& color) { change(startColor_, color); }
void RingGauge::setEndColor(const QColor& color) { change(endColor_, color); }
void RingGauge::setAngularGradient(bool angular) { change(angularGradient_, angular); }

void RingGauge::paint(QPainter* painter)
{
    const auto arc = ringArc(size(), fraction_, lineWidth_);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(trackColor_, arc.lineWidth, Qt::SolidLine, Qt::FlatCap));
    painter->drawEllipse(arc.circle);
    if (!arc.drawn)
        return;
    QBrush brush;
    if (!angularGradient_) {
        QLinearGradient linear(arc.circle.center().x(), arc.circle.top(), arc.circle.center().x(), arc.circle.bottom());
        linear.setColorAt(0.0, startColor_);
        linear.setColorAt(1.0, endColor_);
        brush = QBrush(linear);
    } else {
        // QConicalGradient turns counter-clockwise from its angle (180: nine o'clock); the
        // ring's turns clockwise, so its stops run from the last colour to the first.
        QConicalGradient conical(arc.circle.center(), 180);
        conical.setColorAt(0.0, endColor_);
        conical.setColorAt(1.0, startColor_);
        brush = QBrush(conical);
    }
    painter->setPen(QPen(brush, arc.lineWidth, Qt::SolidLine, Qt::RoundCap));
    // QPainter takes angles in sixteenths of a degree, and a negative span turns clockwise, so a
    // fraction of 0.25 gives a start of 1440 and a span of -1440.
    painter->drawArc(arc.circle, int(std::lround(arc.startDegrees * 16)), int(std::lround(arc.spanDegrees * 16)));
}

}  // namespace ormelin::ui
