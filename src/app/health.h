#pragma once

#include <QString>

#include <cstdint>

namespace ormelin::app {

// The free share of the home folder's volume: 1 − used ÷ (used + available), as df counts
// it (blocks reserved for the superuser are neither), capped to 0…1; 0.5 when the total is
// not positive. Without an available figure, available is total − used.
double healthFraction(std::int64_t used, std::int64_t total, std::int64_t available);
double healthFraction(std::int64_t used, std::int64_t total);
// "green" from 0.75, "orange" from 0.4, "red" below.
QString healthColourName(double health);
// The fraction as a whole percentage, truncated toward zero: 0.576 → "57%".
QString healthPercentText(double health);

}  // namespace ormelin::app
