#pragma once

#include <QColor>
#include <QQuickPaintedItem>

namespace ormelin::screens::overview {

// The rounded card behind the overview screens' gradient cards and tiles: filled with a
// linear gradient from `startColor` at the top-leading corner to `endColor` at the
// bottom-trailing corner (one colour when they are equal), optionally stroked, and casting a
// soft shadow. The item reaches `outset` beyond the card on every side so the shadow has room:
// place it with anchors.margins: -outset.
class CardBackgroundItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY appearanceChanged)
    Q_PROPERTY(QColor startColor READ startColor WRITE setStartColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor endColor READ endColor WRITE setEndColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY appearanceChanged)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth NOTIFY appearanceChanged)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor NOTIFY appearanceChanged)
    Q_PROPERTY(double shadowBlur READ shadowBlur WRITE setShadowBlur NOTIFY appearanceChanged)
    Q_PROPERTY(double shadowOffsetY READ shadowOffsetY WRITE setShadowOffsetY NOTIFY appearanceChanged)
    Q_PROPERTY(double outset READ outset NOTIFY appearanceChanged)

public:
    explicit CardBackgroundItem(QQuickItem* parent = nullptr);

    double radius() const { return radius_; }
    void setRadius(double radius);
    QColor startColor() const { return startColor_; }
    void setStartColor(const QColor& color);
    QColor endColor() const { return endColor_; }
    void setEndColor(const QColor& color);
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
    // How far the item reaches beyond the card: room for the blur and the offset.
    double outset() const;

    void paint(QPainter* painter) override;

signals:
    void appearanceChanged();

private:
    template <typename T>
    void change(T& field, const T& value);

    double radius_ = 16;
    QColor startColor_{Qt::transparent};
    QColor endColor_{Qt::transparent};
    QColor borderColor_{Qt::transparent};
    double borderWidth_ = 0;
    QColor shadowColor_{Qt::transparent};
    double shadowBlur_ = 0;
    double shadowOffsetY_ = 0;
};

}  // namespace ormelin::screens::overview
