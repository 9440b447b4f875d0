#pragma once

#include <QColor>
#include <QQuickPaintedItem>

namespace ormelin::screens::tuneup {

// The memory hero card's ring: a faint full-circle track and, over it, an arc from twelve
// o'clock clockwise to `fill` of a turn, stroked with round caps in an angular gradient from
// `startColor` to `endColor`. The geometry comes from ringGeometry.
class MemoryRingItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(double fill READ fill WRITE setFill NOTIFY appearanceChanged)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth NOTIFY appearanceChanged)
    Q_PROPERTY(QColor startColor READ startColor WRITE setStartColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor endColor READ endColor WRITE setEndColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY appearanceChanged)

public:
    explicit MemoryRingItem(QQuickItem* parent = nullptr);

    double fill() const { return fill_; }
    void setFill(double fill);
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width);
    QColor startColor() const { return startColor_; }
    void setStartColor(const QColor& color);
    QColor endColor() const { return endColor_; }
    void setEndColor(const QColor& color);
    QColor trackColor() const { return trackColor_; }
    void setTrackColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void appearanceChanged();

private:
    template <typename T>
    void change(T& field, const T& value);

    double fill_ = 0.001;
    double lineWidth_ = 14;
    QColor startColor_;
    QColor endColor_;
    QColor trackColor_;
};

}  // namespace ormelin::screens::tuneup
