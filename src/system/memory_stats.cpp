#include "system/memory_stats.h"

namespace ormelin::system {

// Example: 7 GB used of 10 GB gives 0.7, a warning; 9 of 10 gives critical; 6 of 10 stays normal.
MemoryPressure memoryPressure(std::uint64_t usedBytes, std::uint64_t totalBytes)
{
    if (totalBytes == 0)
        return MemoryPressure::normal;
    double ratio = double(usedBytes) / double(totalBytes);
    if (ratio >= 0.9)
        return MemoryPressure::critical;
    if (ratio >= 0.7)
        return MemoryPressure::warning;
    return MemoryPressure::normal;
}

}  // namespace ormelin::system
