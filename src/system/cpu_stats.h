#pragma once

namespace ormelin::system {

// CPU use over the interval since the previous sample. Nice time counts in the interval but
// has no fraction of its own, so user + system + idle may stay below 1.
struct CPUStats {
    double usage = 0;           // 0…1: share of the interval the processors were busy
    double userFraction = 0;
    double systemFraction = 0;
    double idleFraction = 1;
    int coreCount = 0;          // processors online

    friend bool operator==(const CPUStats&, const CPUStats&) = default;
};

}  // namespace ormelin::system
