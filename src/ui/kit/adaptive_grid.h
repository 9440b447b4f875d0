#pragma once

namespace ormelin::ui {

// An adaptive grid: as many columns as fit at `minimum` wide or more with `spacing`
// between them (always at least one), each as wide as the row allows but at most `maximum`.
struct AdaptiveColumns {
    int count = 1;
    double width = 0;
};
AdaptiveColumns adaptiveColumns(double available, double minimum, double maximum, double spacing);

}  // namespace ormelin::ui
