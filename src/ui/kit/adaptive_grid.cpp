/*
 * Splits a row into equal columns: as many as fit at the minimum width, sharing what is left after
 * spacing, capped at the maximum.
 */
#include "ui/kit/adaptive_grid.h"

#include <algorithm>
#include <cmath>

namespace ormelin::ui {

AdaptiveColumns adaptiveColumns(double available, double minimum, double maximum, double spacing)
{
    available = std::max(0.0, available);
    int count = 1;
    if (minimum > 0)
        count = std::max(1, int(std::floor((available + spacing) / (minimum + spacing))));
    const double share = (available - spacing * (count - 1)) / count;
    return {.count = count, .width = std::max(0.0, std::min(maximum, share))};
}

}  // namespace ormelin::ui
