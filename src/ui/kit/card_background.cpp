/*
 * Paints a card face as a QML item. cardGradientLine and cardShadowOutset are pure helpers, the
 * second also read through outset(). paint insets the card by that outset, stacks faint rounded
 * layers for the shadow, fills the gradient, then strokes the border on top. Each setter goes
 * through PaintedItem's change.
 */
#include "ui/kit/card_background.h"

#include <algorithm>
#include <cmath>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace ormelin::ui {

QLineF cardGradientLine(const QRectF& card, double drift)
{
    // Non-finite drift counts as 0; otherwise clamped to 0..1. A card 200 wide at drift 1 runs
    // from x 50 at the top to x 150 at the bottom.
    const double d = std::isfinite(drift) ? std::clamp(drift, 0.0, 1.0) : 0.0;
    return {card.left() + card.width() * 0.25 * d, card.top(), card.left() + card.width() * (1 - 0.25 * d),
            card.bottom()};
}

double cardShadowOutset(double shadowBlur, double shadowOffsetY)
{
    // Example: blur 10 and offset -3 give an outset of 13 on every side.
    return shadowBlur > 0 ? std::ceil(shadowBlur + std::fabs(shadowOffsetY)) : 0.0;
}

CardBackground::CardBackground(QQuickItem* parent) : PaintedItem(parent) {}

void CardBackground::setRadius(double radius) { change(radius_, radius); }
void CardBackground::setStartColor(const QColor& color) { change(startColor_, color); }
void CardBackground::setEndColor(const QColor& color) { change(endColor_, color); }
void CardBackground::setDrift(double drift) { change(drift_, drift); }
void CardBackground::setBorderColor(const QColor& color) { change(borderColor_, color); }
void CardBackground::setBorderWidth(double width) { change(borderWidth_, width); }
void CardBackground::setShadowColor(const QColor& color) { change(shadowColor_, color); }
void CardBackground::setShadowBlur(double blur) { change(shadowBlur_, blur); }
void CardBackground::setShadowOffsetY(double offset) { change(shadowOffsetY_, offset); }

void CardBackground::paint(QPainter* painter)
{
    const double margin = outset();
    const QRectF card(margin, margin, width() - 2 * margin, height() - 2 * margin);
    // An item no larger than twice the outset paints nothing.
    if (card.width() <= 0 || card.height() <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);

    // The shadow: layers of the card's shape growing by the blur radius, each faint, so
    // their sum fades from the shadow's colour under the card to nothing at the blur's edge.
    if (shadowBlur_ > 0 && shadowColor_.alpha() > 0) {
        // Blur 8 gives 8 layers growing from -3 to 4 pixels (blur*i/layers - blur/2), so the inner
        // layers sit inside the card and stack darkest there; each layer's alpha is 1.6/layers of
        // the shadow colour's alpha.
        const int layers = std::clamp(int(shadowBlur_), 4, 24);
        QColor layer = shadowColor_;
        layer.setAlphaF(shadowColor_.alphaF() / float(layers) * 1.6f);
        const QRectF shadow = card.translated(0, shadowOffsetY_);
        for (int i = layers; i >= 1; --i) {
            const double grow = shadowBlur_ * double(i) / double(layers) - shadowBlur_ / 2;
            painter->setBrush(layer);
            // Corner radii grow with the layer but never fall below the card's.
            painter->drawRoundedRect(shadow.adjusted(-grow, -grow, grow, grow), radius_ + std::max(grow, 0.0),
                                     radius_ + std::max(grow, 0.0));
        }
    }

    QPainterPath shape;
    shape.addRoundedRect(card, radius_, radius_);
    const QLineF line = cardGradientLine(card, drift_);
    QLinearGradient gradient(line.p1(), line.p2());
    gradient.setColorAt(0, startColor_);
    gradient.setColorAt(1, endColor_);
    painter->fillPath(shape, gradient);

    if (borderWidth_ > 0 && borderColor_.alpha() > 0) {
        // A stroke is centred on its path, so insetting by half the width keeps the whole border
        // inside the card.
        const double half = borderWidth_ / 2;
        QPainterPath outline;
        outline.addRoundedRect(card.adjusted(half, half, -half, -half), radius_ - half, radius_ - half);
        painter->strokePath(outline, QPen(borderColor_, borderWidth_));
    }
}

}  // namespace ormelin::ui
