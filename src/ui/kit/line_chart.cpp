/*
 * Turns a view model's unit points into what the chart paints: placeLinePoints maps them into the
 * item's frame once, and paint builds both the filled area and the stroked line from those same
 * placed points. The setters hand each value to PaintedItem's change, and paint reads only the
 * stored values. The fill is drawn first, so the line lies over it.
 */
#include "ui/kit/line_chart.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

namespace ormelin::ui {

QList<QPointF> placeLinePoints(const QList<QPointF>& unitPoints, const QRectF& frame)
{
    QList<QPointF> placed;
    placed.reserve(unitPoints.size());
    for (const auto& point : unitPoints)
        placed << QPointF(frame.left() + point.x() * frame.width(), frame.top() + point.y() * frame.height());
    return placed;
}

// An empty list gives an empty path; one point gives a path holding only its moveTo.
QPainterPath lineChartPath(const QList<QPointF>& points)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.front());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    return path;
}

QPainterPath lineChartAreaPath(const QList<QPointF>& points, double bottom)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    // Starting on the bottom edge under the first point makes the closed shape's floor run along
    // `bottom`: points (10,5) and (50,20) with bottom 100 trace (10,100), (10,5), (50,20),
    // (50,100), then back to (10,100).
    path.moveTo(points.front().x(), bottom);
    for (const auto& point : points)
        path.lineTo(point);
    path.lineTo(points.back().x(), bottom);
    path.closeSubpath();
    return path;
}

LineChart::LineChart(QQuickItem* parent) : PaintedItem(parent) {}

void LineChart::setPoints(const QList<QPointF>& points) { change(points_, points); }
void LineChart::setLineColor(const QColor& color) { change(lineColor_, color); }
void LineChart::setLineWidth(double width) { change(lineWidth_, width); }
void LineChart::setFill(bool fill) { change(fill_, fill); }

void LineChart::paint(QPainter* painter)
{
    if (points_.size() < 2)
        return;
    // With the default width 1.6 the inset is 0.8, so a 100×40 item places its points in a
    // 98.4×38.4 frame starting at (0.8,0.8).
    const double inset = lineWidth_ / 2;
    const auto points = placeLinePoints(points_, QRectF(0, 0, width(), height()).adjusted(inset, inset, -inset, -inset));
    painter->setRenderHint(QPainter::Antialiasing);

    if (fill_) {
        // The gradient spans the whole item height, not the inset frame. Its opacities scale the
        // colour's own alpha, so a half-transparent line colour starts at 0.175.
        QLinearGradient gradient(0, 0, 0, height());
        QColor top = lineColor_;
        top.setAlphaF(0.35f * lineColor_.alphaF());
        QColor bottom = lineColor_;
        bottom.setAlphaF(0.05f * lineColor_.alphaF());
        gradient.setColorAt(0, top);
        gradient.setColorAt(1, bottom);
        painter->setPen(Qt::NoPen);
        painter->setBrush(gradient);
        painter->drawPath(lineChartAreaPath(points, height()));
    }

    painter->setPen(QPen(lineColor_, lineWidth_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(lineChartPath(points));
}

}  // namespace ormelin::ui
