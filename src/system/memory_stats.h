#pragma once

#include <cstdint>

namespace ormelin::system {

enum class MemoryPressure { normal, warning, critical };

// Pressure from the share of memory in use: 0.9 and above is critical, 0.7 and above a
// warning; a total of 0 counts as normal.
MemoryPressure memoryPressure(std::uint64_t usedBytes, std::uint64_t totalBytes);

// One memory reading. All figures in bytes.
struct MemoryStats {
    std::uint64_t totalBytes = 0;       // physical memory
    std::uint64_t usedBytes = 0;        // memory in use (what could not be handed out at once)
    std::uint64_t freeBytes = 0;        // memory nobody uses, caches not counted as free
    std::uint64_t wiredBytes = 0;       // memory the kernel can neither page out nor reclaim
    std::uint64_t compressedBytes = 0;  // memory held by the compressed swap cache
    std::uint64_t swapUsedBytes = 0;
    MemoryPressure pressure = MemoryPressure::normal;

    friend bool operator==(const MemoryStats&, const MemoryStats&) = default;
};

}  // namespace ormelin::system
