/*
 * Every kit painted item is drawn antialiased from the start.
 */
#include "ui/kit/painted_item.h"

namespace ormelin::ui {

PaintedItem::PaintedItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

}  // namespace ormelin::ui
