#pragma once

#include <QColor>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QVariantList>

namespace ormelin::screens::storage {

// The face of the storage screens' hero cards, painted so every renderer draws it alike:
// a rounded rectangle filled with a gradient from its top-leading to its bottom-trailing
// corner and, when ring colours are given, a ring coloured round its centre, both clipped
// to the rounded rectangle.
class HeroCardBackground : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(qreal radius MEMBER radius_ NOTIFY appearanceChanged)
    Q_PROPERTY(QVariantList colours MEMBER colours_ NOTIFY appearanceChanged)
    Q_PROPERTY(QVariantList ringColours MEMBER ringColours_ NOTIFY appearanceChanged)
    Q_PROPERTY(QPointF ringCentre MEMBER ringCentre_ NOTIFY appearanceChanged)
    Q_PROPERTY(qreal ringDiameter MEMBER ringDiameter_ NOTIFY appearanceChanged)
    Q_PROPERTY(qreal ringWidth MEMBER ringWidth_ NOTIFY appearanceChanged)
    Q_PROPERTY(qreal ringOpacity MEMBER ringOpacity_ NOTIFY appearanceChanged)

public:
    explicit HeroCardBackground(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

signals:
    void appearanceChanged();

private:
    qreal radius_ = 14;
    QVariantList colours_;
    QVariantList ringColours_;
    QPointF ringCentre_;
    qreal ringDiameter_ = 0;
    qreal ringWidth_ = 0;
    qreal ringOpacity_ = 1;
};

}  // namespace ormelin::screens::storage
