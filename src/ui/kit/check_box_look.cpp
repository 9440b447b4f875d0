/*
 * Chooses a checkbox's symbol and palette tint from its check state; an excluded item gets the
 * excluded look whatever its state.
 */
#include "ui/kit/check_box_look.h"

namespace ormelin::ui {

CheckBoxLook checkBoxLook(Qt::CheckState state, bool excluded)
{
    if (excluded)
        return {"xmark.circle", "secondary"};
    switch (state) {
    case Qt::Unchecked: return {"square", "accent"};
    case Qt::PartiallyChecked: return {"minus.square", "accent"};
    case Qt::Checked: return {"checkmark.square.fill", "accent"};
    }
    // Reached only by a value outside the enum's three states.
    return {"square", "accent"};
}

}  // namespace ormelin::ui
