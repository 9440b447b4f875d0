#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>

#include "ui/kit/painted_item.h"

namespace ormelin::ui {

// Where a ring gauge is stroked in an item of the given size: the largest circle that fits,
// centred, inset by half the line width so the stroke stays inside; and the arc from twelve
// o'clock clockwise over the fraction of a turn, held to 0 … 1. Angles are in degrees as
// QPainter takes them (counter-clockwise from three o'clock). A fraction of 0 draws no arc:
// a round cap would otherwise leave a dot.
struct RingArc {
    QRectF circle;
    double lineWidth = 0;
    double startDegrees = 90;
    double spanDegrees = 0;  // negative: clockwise
    bool drawn = false;
};
RingArc ringArc(QSizeF size, double fraction, double lineWidth);

// A ring gauge: a full-circle track with flat ends and, over it, the arc of `fraction` from
// twelve o'clock clockwise with round caps, stroked with a gradient from `startColor` to
// `endColor`: from the top to the bottom, or, with `angularGradient`, turning clockwise from
// nine o'clock. The geometry comes from ringArc.
class RingGauge : public ormelin::ui::PaintedItem {
    Q_OBJECT
    Q_PROPERTY(double fraction READ fraction WRITE setFraction NOTIFY appearanceChanged)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth NOTIFY appearanceChanged)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor startColor READ startColor WRITE setStartColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor endColor READ endColor WRITE setEndColor NOTIFY appearanceChanged)
    Q_PROPERTY(bool angularGradient READ angularGradient WRITE setAngularGradient NOTIFY appearanceChanged)

public:
    explicit RingGauge(QQuickItem* parent = nullptr);

    double fraction() const { return fraction_; }
    void setFraction(double fraction);
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width);
    QColor trackColor() const { return trackColor_; }
    void setTrackColor(const QColor& color);
    QColor startColor() const { return startColor_; }
    void setStartColor(const QColor& color);
    QColor endColor() const { return endColor_; }
    void setEndColor(const QColor& color);
    bool angularGradient() const { return angularGradient_; }
    void setAngularGradient(bool angular);

    void paint(QPainter* painter) override;

private:
    double fraction_ = 0;
    double lineWidth_ = 10;
    QColor trackColor_;
    QColor startColor_;
    QColor endColor_;
    bool angularGradient_ = false;
};

}  // namespace ormelin::ui
