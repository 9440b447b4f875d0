/*
 * Works out a proportion bar's width and the width of its fill, which never drops below
 * minimumFill.
 */
#include "ui/kit/proportion_bar.h"

#include <algorithm>
#include <cmath>

namespace ormelin::ui {

double proportionBarWidth(double offeredWidth, double maximumWidth)
{
    // A negative maximum counts as 0, so the upper bound of the clamp never falls below its lower
    // bound.
    return std::clamp(offeredWidth, 0.0, std::max(0.0, maximumWidth));
}

double proportionFillWidth(double barWidth, double fraction, double minimumFill)
{
    if (std::isnan(fraction))
        fraction = 0;
    return std::max(minimumFill, barWidth * std::clamp(fraction, 0.0, 1.0));
}

}  // namespace ormelin::ui
