#pragma once

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>

#include <vector>

namespace ormelin::screens::tuneup {

// A small line chart of fractions on a fixed 0…1 scale, filling its frame: the line in
// `color` (1.6 wide, round caps and joins) over, when `fill` is set, the area under it in a
// vertical gradient of the colour from 0.35 opacity at the top to 0.05 at the bottom. The
// geometry comes from sparklinePoints and its paths.
class SparklineItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QList<double> samples READ samples WRITE setSamples NOTIFY appearanceChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY appearanceChanged)
    Q_PROPERTY(bool fill READ fill WRITE setFill NOTIFY appearanceChanged)

public:
    explicit SparklineItem(QQuickItem* parent = nullptr);

    QList<double> samples() const { return samples_; }
    void setSamples(const QList<double>& samples);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    bool fill() const { return fill_; }
    void setFill(bool fill);

    void paint(QPainter* painter) override;

signals:
    void appearanceChanged();

private:
    QList<double> samples_;
    QColor color_;
    bool fill_ = false;
};

}  // namespace ormelin::screens::tuneup
