#include "screens/storage/disk_map_hero_ring.h"

#include <algorithm>

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>

namespace ormelin::screens::storage {

DiskMapHeroRing::DiskMapHeroRing(QQuickItem* parent) : PaintedItem(parent) {}

void DiskMapHeroRing::paint(QPainter* painter)
{
    if (colours_.isEmpty() || diameter_ <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(0, 0, width(), height()), radius_, radius_);
    painter->setClipPath(card);

    // The colours run clockwise from 3 o'clock; a conical gradient runs the other way, so
    // its stops go in reverse.
    QConicalGradient ring(centre_, 0);
    const auto n = colours_.size();
    for (qsizetype i = 0; i < n; ++i)
        ring.setColorAt(n > 1 ? 1.0 - double(i) / double(n - 1) : 0, colours_[i].value<QColor>());
    const double outer = diameter_ / 2, inner = std::max(0.0, outer - strokeWidth_);
    QPainterPath annulus;
    annulus.addEllipse(centre_, outer, outer);
    annulus.addEllipse(centre_, inner, inner);
    painter->fillPath(annulus, ring);
}

}  // namespace ormelin::screens::storage
