/*
 * Turns /proc/meminfo counters into a MemoryStats reading: scan reads the file through
 * platform::readMeminfo and fromMeminfo derives each figure, with missing labels read as 0 and
 * sums and differences clamped instead of wrapping.
 */
#include "system/memory_stats_scanner.h"

#include <unistd.h>

namespace ormelin::system {

namespace {

std::uint64_t value(const platform::MeminfoValues& values, std::string_view label)
{
    auto it = values.find(label);
    return it == values.end() ? 0 : it->second;
}

// Adds the parts in turn and returns UINT64_MAX as soon as an addition would overflow.
std::uint64_t saturatingSum(std::initializer_list<std::uint64_t> parts)
{
    std::uint64_t sum = 0;
    for (auto part : parts)
        if (__builtin_add_overflow(sum, part, &sum))
            return UINT64_MAX;
    return sum;
}

// Clamps at 0: 3 minus 5 gives 0, not a wrapped huge value.
std::uint64_t saturatingDifference(std::uint64_t a, std::uint64_t b)
{
    return a > b ? a - b : 0;
}

}  // namespace

std::uint64_t MemoryStatsScanner::physicalMemory()
{
    long pages = ::sysconf(_SC_PHYS_PAGES);
    long size = ::sysconf(_SC_PAGESIZE);
    // 0 when sysconf reports either value as unknown or failing.
    return pages > 0 && size > 0 ? std::uint64_t(pages) * std::uint64_t(size) : 0;
}

MemoryStats MemoryStatsScanner::fromMeminfo(const platform::MeminfoValues& values)
{
    MemoryStats stats;
    auto total = values.find("MemTotal");
    stats.totalBytes = total != values.end() ? total->second : physicalMemory();

    auto available = values.find("MemAvailable");
    if (total != values.end() && available != values.end()) {
        // Used is total minus available: 16 GiB total with 10 GiB available gives 6 GiB used.
        stats.usedBytes = saturatingDifference(total->second, available->second);
        stats.freeBytes = value(values, "MemFree");
        // Wired adds unevictable pages, unreclaimable slab, kernel stacks and page tables.
        stats.wiredBytes = saturatingSum({value(values, "Unevictable"), value(values, "SUnreclaim"),
                                          value(values, "KernelStack"), value(values, "PageTables")});
        stats.compressedBytes = value(values, "Zswap");
    }

    auto swapTotal = values.find("SwapTotal");
    auto swapFree = values.find("SwapFree");
    if (swapTotal != values.end() && swapFree != values.end())
        stats.swapUsedBytes = saturatingDifference(swapTotal->second, swapFree->second);

    stats.pressure = memoryPressure(stats.usedBytes, stats.totalBytes);
    return stats;
}

MemoryStats MemoryStatsScanner::scan(const platform::Environment& environment)
{
    auto values = platform::readMeminfo(environment);
    // An unreadable file gives empty values, so the total falls back to physicalMemory and the
    // rest stay 0.
    return fromMeminfo(values ? *values : platform::MeminfoValues{});
}

}  // namespace ormelin::system
