/*
 * Derives the Dashboard's health score and the used fractions shown with it from one storage,
 * memory and battery reading.
 */
#include "system/health_snapshot.h"

#include <algorithm>
#include <cmath>

namespace ormelin::system {

HealthSnapshot HealthSnapshot::compute(const SystemProbe::Storage& storage, const SystemProbe::Memory& memory,
                                       const SystemProbe::Battery& battery)
{
    // A total of 0 or less counts as fully free, so a missing reading does not lower the score.
    const double freeStorage = storage.total <= 0 ? 1.0 : 1.0 - storage.usedFraction();
    const double freeMemory = memory.total <= 0 ? 1.0 : 1.0 - double(memory.used) / double(memory.total);
    double raw = 0;
    if (battery.percent >= 0 && battery.health > 0)
        raw = (battery.health / 100.0) * 0.2 + (freeMemory * 0.3 + freeStorage * 0.5);
    else
        raw = freeMemory * 0.4 + freeStorage * 0.6;
    // Example without a battery: 40% of memory free and 70% of storage free give 0.16 + 0.42 =
    // 0.58, a score of 58. A non-finite sum becomes 0.
    double score = std::round(raw * 100.0);
    if (!std::isfinite(score))
        score = 0;
    return HealthSnapshot{
        .score = int(std::clamp(score, 0.0, 100.0)),
        .storageFraction = storage.usedFraction(),
        .memoryFraction = memory.total > 0 ? double(memory.used) / double(memory.total) : 0.0,
        .batteryHealth = battery.percent < 0 ? -1 : battery.health,
    };
}

}  // namespace ormelin::system
