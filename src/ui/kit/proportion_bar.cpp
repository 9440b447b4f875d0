#include "ui/kit/proportion_bar.h"

#include <algorithm>
#include <cmath>

namespace ormelin::ui {

double proportionBarWidth(double offeredWidth)
{
    return std::clamp(offeredWidth, 0.0, 220.0);
}

double proportionFillWidth(double barWidth, double fraction)
{
    if (std::isnan(fraction))
        fraction = 0;
    return std::max(2.0, barWidth * std::clamp(fraction, 0.0, 1.0));
}

}  // namespace ormelin::ui
