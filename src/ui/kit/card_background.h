#pragma once

#include <QColor>
#include <QLineF>
#include <QRectF>

#include "ui/kit/painted_item.h"

namespace ormelin::ui {

// The line a card's gradient runs along: from the top-leading to the bottom-trailing corner
// at a drift of 0; at a drift of 1 from a quarter in on the top edge to three quarters along
// the bottom edge. A hero card animates the drift to let its colours wander.
QLineF cardGradientLine(const QRectF& card, double drift);

// How far the painted item reaches beyond its card on every side: room for the shadow's
// blur and offset; nothing without a shadow.
double cardShadowOutset(double shadowBlur, double shadowOffsetY);

// The face of a Card: a rounded rectangle filled with a linear gradient from `startColor`
// to `endColor` along cardGradientLine (one colour when they are equal), optionally stroked,
// and casting a soft shadow. Painted, so every renderer draws it alike. The item reaches
// `outset` beyond the card on every side so the shadow has room: Card places it with
// anchors.margins: -outset.
class CardBackground : public ormelin::ui::PaintedItem {
    Q_OBJECT
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY appearanceChanged)
    Q_PROPERTY(QColor startColor READ startColor WRITE setStartColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor endColor READ endColor WRITE setEndColor NOTIFY appearanceChanged)
    Q_PROPERTY(double drift READ drift WRITE setDrift NOTIFY appearanceChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY appearanceChanged)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth NOTIFY appearanceChanged)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor NOTIFY appearanceChanged)
    Q_PROPERTY(double shadowBlur READ shadowBlur WRITE setShadowBlur NOTIFY appearanceChanged)
    Q_PROPERTY(double shadowOffsetY READ shadowOffsetY WRITE setShadowOffsetY NOTIFY appearanceChanged)
    Q_PROPERTY(double outset READ outset NOTIFY appearanceChanged)

public:
    explicit CardBackground(QQuickItem* parent = nullptr);

    double radius() const { return radius_; }
    void setRadius(double radius);
    QColor startColor() const { return startColor_; }
    void setStartColor(const QColor& color);
    QColor endColor() const { return endColor_; }
    void setEndColor(const QColor& color);
    double drift() const { return drift_; }
    void setDrift(double drift);
    QColor borderColor() const { return borderColor_; }
    void setBorderColor(const QColor& color);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    QColor shadowColor() const { return shadowColor_; }
    void setShadowColor(const QColor& color);
    double shadowBlur() const { return shadowBlur_; }
    void setShadowBlur(double blur);
    double shadowOffsetY() const { return shadowOffsetY_; }
    void setShadowOffsetY(double offset);
    double outset() const { return cardShadowOutset(shadowBlur_, shadowOffsetY_); }

    void paint(QPainter* painter) override;

private:
    double radius_ = 12;
    QColor startColor_{Qt::transparent};
    QColor endColor_{Qt::transparent};
    double drift_ = 0;
    QColor borderColor_{Qt::transparent};
    double borderWidth_ = 0;
    QColor shadowColor_{Qt::transparent};
    double shadowBlur_ = 0;
    double shadowOffsetY_ = 0;
};

}  // namespace ormelin::ui
