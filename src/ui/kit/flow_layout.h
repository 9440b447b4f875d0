#pragma once

#include <QPointF>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace ormelin::ui {

// Wrapping of children into lines, left to right, top-aligned. A child that starts a line
// never wraps; one that ends exactly at the available width stays on its line.
// Measuring: the size of the widest line (without trailing spacing) by the height of all
// lines; no available width puts every child on one line.
QSizeF measureFlow(const std::vector<QSizeF>& sizes, double spacing, std::optional<double> availableWidth);
// Placing inside bounds: the top-left corner of each child, in order.
std::vector<QPointF> placeFlow(const std::vector<QSizeF>& sizes, double spacing, const QRectF& bounds);

// The QML item: lays out its visible children at their implicit sizes. With a width set by
// its parent it wraps against that width; without one it reports the one-line size.
class FlowLayout : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

public:
    explicit FlowLayout(QQuickItem* parent = nullptr);

    qreal spacing() const { return spacing_; }
    void setSpacing(qreal spacing);

signals:
    void spacingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

private:
    void watch(QQuickItem* child);
    qreal spacing_ = 8;
};

}  // namespace ormelin::ui
