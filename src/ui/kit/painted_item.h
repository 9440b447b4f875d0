#pragma once

#include <QQuickPaintedItem>

namespace ormelin::ui {

// The base of the kit's painted items (ring gauge, card background, line chart): drawn
// antialiased, and every property of their look announces appearanceChanged and repaints.
class PaintedItem : public QQuickPaintedItem {
    Q_OBJECT

public:
    explicit PaintedItem(QQuickItem* parent = nullptr);

signals:
    void appearanceChanged();

protected:
    // Sets a property of the look; a new value announces the change and repaints.
    template <typename T>
    void change(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        emit appearanceChanged();
        update();
    }
};

}  // namespace ormelin::ui
