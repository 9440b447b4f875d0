#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include "ui/kit/painted_item.h"

namespace ormelin::ui {

// A line chart's points come from its view model in unit coordinates: x from 0 (left) to
// 1 (right), y from 0 (top) to 1 (bottom). Where the values sit (a fixed scale, or fitted
// to the series) is the view model's rule; the chart only draws them.

// The points placed in a frame: (left + x × width, top + y × height).
QList<QPointF> placeLinePoints(const QList<QPointF>& unitPoints, const QRectF& frame);
// An open path through the points in order.
QPainterPath lineChartPath(const QList<QPointF>& points);
// The area under the line: from `bottom` below the first point, through every point, down
// to `bottom` below the last point, closed.
QPainterPath lineChartAreaPath(const QList<QPointF>& points, double bottom);

// The chart: the line in `lineColor`, `lineWidth` wide with round caps and joins, kept half
// its width inside the item so the caps are never cut; with `fill`, the area under it down
// to the item's bottom edge in a vertical gradient of the colour from 0.35 opacity at the
// top to 0.05 at the bottom. Fewer than two points draw nothing.
class LineChart : public ormelin::ui::PaintedItem {
    Q_OBJECT
    Q_PROPERTY(QList<QPointF> points READ points WRITE setPoints NOTIFY appearanceChanged)
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor NOTIFY appearanceChanged)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth NOTIFY appearanceChanged)
    Q_PROPERTY(bool fill READ fill WRITE setFill NOTIFY appearanceChanged)

public:
    explicit LineChart(QQuickItem* parent = nullptr);

    QList<QPointF> points() const { return points_; }
    void setPoints(const QList<QPointF>& points);
    QColor lineColor() const { return lineColor_; }
    void setLineColor(const QColor& color);
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width);
    bool fill() const { return fill_; }
    void setFill(bool fill);

    void paint(QPainter* painter) override;

private:
    QList<QPointF> points_;
    QColor lineColor_{Qt::black};
    double lineWidth_ = 1.6;
    bool fill_ = false;
};

}  // namespace ormelin::ui
