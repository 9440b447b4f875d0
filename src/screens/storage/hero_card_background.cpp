/*
 * Paints the hero card's face with QPainter. It clips to a rounded rectangle of radius_, fills it
 * with a diagonal linear gradient over colours_, and can add a ring drawn with a conical gradient
 * at ringOpacity_. The constructor ties appearanceChanged to update(), so any property change
 * repaints.
 */
#include "screens/storage/hero_card_background.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ormelin::screens::storage {

namespace {

// Stops spread evenly from 0 to 1.
template <typename Gradient>
void spread(Gradient& gradient, const QVariantList& colours)
{
    // Stops are evenly spaced: three colours fall at 0, 0.5 and 1, and a lone colour sits at 0.
    const auto n = colours.size();
    for (qsizetype i = 0; i < n; ++i)
        gradient.setColorAt(n > 1 ? qreal(i) / qreal(n - 1) : 0, colours[i].value<QColor>());
}

}  // namespace

HeroCardBackground::HeroCardBackground(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &HeroCardBackground::appearanceChanged, this, [this] { update(); });
}

void HeroCardBackground::paint(QPainter* painter)
{
    const QRectF bounds(0, 0, width(), height());
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(bounds, radius_, radius_);
    painter->setClipPath(card);

    QLinearGradient fill(bounds.topLeft(), bounds.bottomRight());
    spread(fill, colours_);
    painter->fillRect(bounds, fill);

    // Without ring colours, or with a diameter of zero or less, only the fill is drawn.
    if (ringColours_.isEmpty() || ringDiameter_ <= 0)
        return;
    // The ring's colours run clockwise from 3 o'clock; a conical gradient runs the other
    // way, so its stops are given in reverse.
    QVariantList reversed(ringColours_.rbegin(), ringColours_.rend());
    QConicalGradient ring(ringCentre_, 0);
    spread(ring, reversed);
    // For example, diameter 40 and width 30 give outer 20 and inner 0, which draws a full disc.
    const qreal outer = ringDiameter_ / 2, inner = std::max<qreal>(0, outer - ringWidth_);
    QPainterPath annulus;
    annulus.addEllipse(ringCentre_, outer, outer);
    // Under the path's default odd-even fill, the inner circle cuts a hole, leaving the ring.
    annulus.addEllipse(ringCentre_, inner, inner);
    painter->setOpacity(ringOpacity_);
    painter->fillPath(annulus, ring);
}

}  // namespace ormelin::screens::storage
