#pragma once

#include <QColor>
#include <QPointF>
#include <QVariantList>

#include "ui/kit/painted_item.h"

namespace ormelin::screens::storage {

// The Disk Map hero card's decoration: a ring coloured round its centre, clockwise from 3
// o'clock through `colours`, cut by the card's rounded edges. It lies over the card's face,
// in the card's full size; the centre, diameter and stroke width are in its own coordinates.
class DiskMapHeroRing : public ormelin::ui::PaintedItem {
    Q_OBJECT
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY appearanceChanged)  // of the card's corners
    Q_PROPERTY(QVariantList colours READ colours WRITE setColours NOTIFY appearanceChanged)
    Q_PROPERTY(QPointF centre READ centre WRITE setCentre NOTIFY appearanceChanged)
    Q_PROPERTY(double diameter READ diameter WRITE setDiameter NOTIFY appearanceChanged)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY appearanceChanged)

public:
    explicit DiskMapHeroRing(QQuickItem* parent = nullptr);

    double radius() const { return radius_; }
    void setRadius(double radius) { change(radius_, radius); }
    QVariantList colours() const { return colours_; }
    void setColours(const QVariantList& colours) { change(colours_, colours); }
    QPointF centre() const { return centre_; }
    void setCentre(QPointF centre) { change(centre_, centre); }
    double diameter() const { return diameter_; }
    void setDiameter(double diameter) { change(diameter_, diameter); }
    double strokeWidth() const { return strokeWidth_; }
    void setStrokeWidth(double width) { change(strokeWidth_, width); }

    void paint(QPainter* painter) override;

private:
    double radius_ = 20;
    QVariantList colours_;
    QPointF centre_;
    double diameter_ = 0;
    double strokeWidth_ = 0;
};

}  // namespace ormelin::screens::storage
