#pragma once

#include <QColor>
#include <QQuickPaintedItem>

namespace ormelin::screens::overview {

// A ring gauge: a full circle track with flat ends and, over it, an arc from twelve o'clock
// clockwise over `fraction` of a turn with round caps, stroked with a linear gradient from
// `arcTopColor` at the top to `arcBottomColor` at the bottom. The geometry comes from ringArc.
class OverviewRingItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(double fraction READ fraction WRITE setFraction NOTIFY appearanceChanged)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth NOTIFY appearanceChanged)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor arcTopColor READ arcTopColor WRITE setArcTopColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor arcBottomColor READ arcBottomColor WRITE setArcBottomColor NOTIFY appearanceChanged)

public:
    explicit OverviewRingItem(QQuickItem* parent = nullptr);

    double fraction() const { return fraction_; }
    void setFraction(double fraction);
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width);
    QColor trackColor() const { return trackColor_; }
    void setTrackColor(const QColor& color);
    QColor arcTopColor() const { return arcTopColor_; }
    void setArcTopColor(const QColor& color);
    QColor arcBottomColor() const { return arcBottomColor_; }
    void setArcBottomColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void appearanceChanged();

private:
    template <typename T>
    void change(T& field, const T& value);

    double fraction_ = 0;
    double lineWidth_ = 10;
    QColor trackColor_;
    QColor arcTopColor_;
    QColor arcBottomColor_;
};

}  // namespace ormelin::screens::overview
