#pragma once

namespace ormelin::ui {

// A proportion bar takes the width offered to it, at most 220.
double proportionBarWidth(double offeredWidth);
// Its fill: the bar's width times the fraction clamped to 0…1, never narrower than 2.
double proportionFillWidth(double barWidth, double fraction);

}  // namespace ormelin::ui
