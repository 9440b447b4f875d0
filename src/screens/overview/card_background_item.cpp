/*
 * Paints a rounded card behind overview content. Every property setter goes through one change
 * helper that signals and repaints. paint draws, in order, a layered soft shadow, the
 * gradient-filled card and an optional inner border, with the card inset by outset on every side.
 */
#include "screens/overview/card_background_item.h"

#include <algorithm>
#include <cmath>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace ormelin::screens::overview {

CardBackgroundItem::CardBackgroundItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

template <typename T>
void CardBackgroundItem::change(T& field, const T& value)
{
    // Equal values return early, so rebinding a property to its current value neither emits
    // appearanceChanged nor repaints.
    if (field == value)
        return;
    field = value;
    emit appearanceChanged();
    update();
}

void CardBackgroundItem::setRadius(double radius) { change(radius_, radius); }
void CardBackgroundItem::setStartColor(const QColor& color) { change(startColor_, color); }
void CardBackgroundItem::setEndColor(const QColor& color) { change(endColor_, color); }
void CardBackgroundItem::setBorderColor(const QColor& color) { change(borderColor_, color); }
void CardBackgroundItem::setBorderWidth(double width) { change(borderWidth_, width); }
void CardBackgroundItem::setShadowColor(const QColor& color) { change(shadowColor_, color); }
void CardBackgroundItem::setShadowBlur(double blur) { change(shadowBlur_, blur); }
void CardBackgroundItem::setShadowOffsetY(double offset) { change(shadowOffsetY_, offset); }

double CardBackgroundItem::outset() const
{
    // Blur 8 with offset -3 gives ceil(8 + 3) = 11. Without blur the outset is 0, even when there
    // is an offset.
    return shadowBlur_ > 0 ? std::ceil(shadowBlur_ + std::fabs(shadowOffsetY_)) : 0.0;
}

void CardBackgroundItem::paint(QPainter* painter)
{
    const double margin = outset();
    const QRectF card(margin, margin, width() - 2 * margin, height() - 2 * margin);
    // An item no larger than twice the outset leaves no card, and nothing is painted.
    if (card.width() <= 0 || card.height() <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);

    // The shadow: layers of the card's shape growing by the blur radius, each faint, so
    // their sum fades from the shadow's colour under the card to nothing at the blur's edge.
    if (shadowBlur_ > 0 && shadowColor_.alpha() > 0) {
        // The layer count follows the blur, clamped: blur 2 gives 4 layers, blur 10 gives 10, and
        // blur 40 gives 24. With alpha 0.5 and 10 layers, each layer gets 0.05 × 1.6 = 0.08.
        const int layers = std::clamp(int(shadowBlur_), 4, 24);
        QColor layer = shadowColor_;
        layer.setAlphaF(shadowColor_.alphaF() / float(layers) * 1.6f);
        const QRectF shadow = card.translated(0, shadowOffsetY_);
        for (int i = layers; i >= 1; --i) {
            // grow falls from blur/2 for the outermost layer to blur/layers − blur/2 for the
            // innermost, so inner layers sit inside the card's edge. For blur 8 with 8 layers it
            // runs 4, 3, …, −3. The corner radius only grows.
            const double grow = shadowBlur_ * double(i) / double(layers) - shadowBlur_ / 2;
            painter->setBrush(layer);
            painter->drawRoundedRect(shadow.adjusted(-grow, -grow, grow, grow), radius_ + std::max(grow, 0.0),
                                     radius_ + std::max(grow, 0.0));
        }
    }

    QPainterPath shape;
    shape.addRoundedRect(card, radius_, radius_);
    QLinearGradient gradient(card.topLeft(), card.bottomRight());
    gradient.setColorAt(0, startColor_);
    gradient.setColorAt(1, endColor_);
    painter->fillPath(shape, gradient);

    if (borderWidth_ > 0 && borderColor_.alpha() > 0) {
        const double half = borderWidth_ / 2;
        QPainterPath outline;
        // Insetting by half the stroke width keeps the stroke inside the card. Shrinking the
        // radius by the same amount keeps the outline concentric.
        outline.addRoundedRect(card.adjusted(half, half, -half, -half), radius_ - half, radius_ - half);
        painter->strokePath(outline, QPen(borderColor_, borderWidth_));
    }
}

}  // namespace ormelin::screens::overview
