/*
 * Paints the Dashboard's health-history line as a Quick item. Each setter goes through change,
 * which ignores equal values and otherwise emits appearanceChanged and schedules a repaint. paint
 * asks historyLinePoints for points in a region shrunk by the line width, then shifts them by half
 * the width so the stroke stays inside the item.
 */
#include "screens/overview/history_line_item.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include "screens/overview/dashboard_presentation.h"

namespace ormelin::screens::overview {

HistoryLineItem::HistoryLineItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

template <typename T>
void HistoryLineItem::change(T& field, const T& value)
{
    // Equal values return early, so QML bindings that rewrite the same value cause no signal and
    // no repaint.
    if (field == value)
        return;
    field = value;
    emit appearanceChanged();
    update();
}

void HistoryLineItem::setValues(const QList<int>& values) { change(values_, values); }
void HistoryLineItem::setCurrentScore(int score) { change(currentScore_, score); }
void HistoryLineItem::setLineColor(const QColor& color) { change(lineColor_, color); }
void HistoryLineItem::setLineWidth(double width) { change(lineWidth_, width); }

void HistoryLineItem::paint(QPainter* painter)
{
    // Half the line width is kept free on every side so the round caps are not cut off.
    const double inset = lineWidth_ / 2;
    const auto points = historyLinePoints(std::vector<int>(values_.begin(), values_.end()), currentScore_,
                                          std::max(0.0, width() - lineWidth_), std::max(0.0, height() - lineWidth_));
    // A lone point, which an empty history gives, has no segment to draw, so nothing is painted.
    if (points.size() < 2)
        return;
    QPainterPath path(points.front() + QPointF(inset, inset));
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i] + QPointF(inset, inset));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(lineColor_, lineWidth_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(path);
}

}  // namespace ormelin::screens::overview
