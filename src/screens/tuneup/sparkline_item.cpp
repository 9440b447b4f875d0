/*
 * Draws a small line chart for QML. Its three properties (samples, colour, fill flag) share one
 * appearanceChanged signal; each setter ignores a value equal to the current one and otherwise
 * emits that signal and calls update() to schedule a repaint. paint() turns the samples into
 * points fitted to the item's size, draws the optional gradient fill first and the line on top.
 */
#include "screens/tuneup/sparkline_item.h"

#include "screens/tuneup/chart_geometry.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

namespace ormelin::screens::tuneup {

SparklineItem::SparklineItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SparklineItem::setSamples(const QList<double>& samples)
{
    // Skipping equal values avoids a needless signal and repaint each time a QML binding reassigns
    // the same list.
    if (samples_ == samples)
        return;
    samples_ = samples;
    emit appearanceChanged();
    update();
}

void SparklineItem::setColor(const QColor& color)
{
    if (color_ == color)
        return;
    color_ = color;
    emit appearanceChanged();
    update();
}

void SparklineItem::setFill(bool fill)
{
    if (fill_ == fill)
        return;
    fill_ = fill;
    emit appearanceChanged();
    update();
}

void SparklineItem::paint(QPainter* painter)
{
    // The QList is copied into a std::vector because sparklinePoints takes one; the points fill
    // the item's current size.
    const auto points = sparklinePoints(std::vector<double>(samples_.begin(), samples_.end()), size());
    painter->setRenderHint(QPainter::Antialiasing);

    if (fill_) {
        QLinearGradient gradient(0, 0, 0, height());
        QColor top = color_;
        top.setAlphaF(0.35f);
        QColor bottom = color_;
        bottom.setAlphaF(0.05f);
        gradient.setColorAt(0, top);
        gradient.setColorAt(1, bottom);
        painter->setPen(Qt::NoPen);
        painter->setBrush(gradient);
        // Filled before the line is stroked, so the line stays on top of the area.
        painter->drawPath(sparklineFillPath(points, height()));
    }

    QPen pen(color_, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(sparklineLinePath(points));
}

}  // namespace ormelin::screens::tuneup
