#pragma once

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>

namespace ormelin::screens::overview {

// The Dashboard's line of recent health scores, from historyLinePoints: straight segments
// with round caps and joins, nothing filled. The stroke is kept inside the item.
class HistoryLineItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QList<int> values READ values WRITE setValues NOTIFY appearanceChanged)
    Q_PROPERTY(int currentScore READ currentScore WRITE setCurrentScore NOTIFY appearanceChanged)
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor NOTIFY appearanceChanged)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth NOTIFY appearanceChanged)

public:
    explicit HistoryLineItem(QQuickItem* parent = nullptr);

    QList<int> values() const { return values_; }
    void setValues(const QList<int>& values);
    int currentScore() const { return currentScore_; }
    void setCurrentScore(int score);
    QColor lineColor() const { return lineColor_; }
    void setLineColor(const QColor& color);
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width);

    void paint(QPainter* painter) override;

signals:
    void appearanceChanged();

private:
    template <typename T>
    void change(T& field, const T& value);

    QList<int> values_;
    int currentScore_ = 0;
    QColor lineColor_{Qt::white};
    double lineWidth_ = 2;
};

}  // namespace ormelin::screens::overview
