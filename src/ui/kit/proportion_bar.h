#pragma once

namespace ormelin::ui {

// A proportion bar takes the width offered to it, at most `maximumWidth` (220 unless told).
double proportionBarWidth(double offeredWidth, double maximumWidth = 220);
// Its fill: the bar's width times the fraction clamped to 0…1, never narrower than
// `minimumFill` (2 unless told), so a sliver still shows.
double proportionFillWidth(double barWidth, double fraction, double minimumFill = 2);

}  // namespace ormelin::ui
