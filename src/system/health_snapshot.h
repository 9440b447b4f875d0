#pragma once

#include "system/system_probe.h"

namespace ormelin::system {

// The Dashboard's health score and the fractions it was computed from.
struct HealthSnapshot {
    int score = 0;               // 0 … 100
    double storageFraction = 0;  // used share of the home volume (Storage::usedFraction, as df's Use%)
    double memoryFraction = 0;   // used / total of physical memory; 0 when the total is 0 or less
    int batteryHealth = -1;      // per cent of design capacity; 0 when unknown; -1 without a battery

    // Free storage weighs 0.6 and free memory 0.4; with a battery that reports its health,
    // 0.5, 0.3 and the health 0.2. The score is that sum in per cent, halves away from
    // zero, held to 0 … 100.
    static HealthSnapshot compute(const SystemProbe::Storage& storage, const SystemProbe::Memory& memory,
                                  const SystemProbe::Battery& battery);
};

}  // namespace ormelin::system
