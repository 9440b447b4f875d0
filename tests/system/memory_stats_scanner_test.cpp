/*
 * Tests the memory pressure thresholds and how MemoryStatsScanner turns a fake /proc/meminfo from
 * TestEnvironment into a MemoryStats reading, including missing, inconsistent or garbled input.
 * One test also reads the real machine through Environment::fromProcess as a sanity check.
 */
#include <gtest/gtest.h>

#include "support/byte_units.h"
#include "support/test_environment.h"
#include "system/memory_stats_scanner.h"

namespace ormelin::system {
namespace {

using ormelin::test::KiB;
using ormelin::test::TestEnvironment;
using ormelin::test::Text;

// Pressure follows used/total: below 70% is normal, 70% up to below 90% is warning, and 90% or
// more is critical. A zero total gives normal instead of dividing by zero.
TEST(MemoryPressure, ThresholdsAtSeventyAndNinetyPercent)
{
    struct Case {
        std::uint64_t used, total;
        MemoryPressure pressure;
    };
    const Case cases[] = {
        {6999, 10000, MemoryPressure::normal}, {7000, 10000, MemoryPressure::warning},
        {8999, 10000, MemoryPressure::warning}, {9000, 10000, MemoryPressure::critical},
        {10000, 10000, MemoryPressure::critical}, {5, 0, MemoryPressure::normal},
    };
    for (const auto& c : cases)
        EXPECT_EQ(memoryPressure(c.used, c.total), c.pressure) << c.used << "/" << c.total;
}

TEST(MemoryStatsScanner, MapsMeminfoLabelsToTheReading)
{
    TestEnvironment env;
    env.addProc({"meminfo", Text{"MemTotal:       10000 kB\n"
                                 "MemFree:         1000 kB\n"
                                 "MemAvailable:    3000 kB\n"
                                 "Inactive:        2000 kB\n"
                                 "Unevictable:       10 kB\n"
                                 "SUnreclaim:        20 kB\n"
                                 "KernelStack:       30 kB\n"
                                 "PageTables:        40 kB\n"
                                 "Zswap:            500 kB\n"
                                 "SwapTotal:       4000 kB\n"
                                 "SwapFree:        2500 kB\n"}});
    MemoryStatsScanner scanner;
    EXPECT_EQ(scanner.stage(), "Memory");
    auto stats = scanner.scan(env.environment());
    // used = MemTotal - MemAvailable = 10000 - 3000 = 7000. wired = Unevictable + SUnreclaim +
    // KernelStack + PageTables = 10 + 20 + 30 + 40 = 100. compressed comes from Zswap. swapUsed =
    // 4000 - 2500 = 1500. 7000/10000 is 70%, so warning. Inactive feeds no field.
    EXPECT_EQ(stats, (MemoryStats{.totalBytes = 10000 * KiB,
                                  .usedBytes = 7000 * KiB,
                                  .freeBytes = 1000 * KiB,
                                  .wiredBytes = 100 * KiB,
                                  .compressedBytes = 500 * KiB,
                                  .swapUsedBytes = 1500 * KiB,
                                  .pressure = MemoryPressure::warning}));
}

TEST(MemoryStatsScanner, MissingOrGarbledCountersGiveZerosNotACrash)
{
    struct Case {
        const char* name;
        const char* meminfo;  // nullptr: no file
        std::uint64_t total;  // 0: the machine's physical memory
        std::uint64_t used, swap;
    };
    // Without a usable MemTotal, total falls back to physicalMemory(). Without MemAvailable, used
    // is 0 rather than an estimate. A free value above its total gives 0 rather than wrapping the
    // unsigned subtraction.
    const Case cases[] = {
        {"no meminfo", nullptr, 0, 0, 0},
        {"no MemAvailable", "MemTotal: 8 kB\nMemFree: 1 kB\nSwapTotal: 4 kB\nSwapFree: 1 kB\n", 8 * KiB, 0, 3 * KiB},
        {"available above total", "MemTotal: 8 kB\nMemAvailable: 9 kB\n", 8 * KiB, 0, 0},
        {"swap free above total", "MemTotal: 8 kB\nMemAvailable: 8 kB\nSwapTotal: 1 kB\nSwapFree: 2 kB\n", 8 * KiB, 0, 0},
        {"truncated", "MemTotal: 8 kB\nMemAvail", 8 * KiB, 0, 0},
        {"binary junk", "\x01\x02:\xff kB\n\n::\n", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestEnvironment env;
        if (c.meminfo)
            env.addProc({"meminfo", Text{c.meminfo}});
        auto stats = MemoryStatsScanner().scan(env.environment());
        EXPECT_EQ(stats.totalBytes, c.total ? c.total : MemoryStatsScanner::physicalMemory());
        EXPECT_EQ(stats.usedBytes, c.used);
        EXPECT_EQ(stats.swapUsedBytes, c.swap);
        // With used at 0 in every case, pressure stays normal.
        EXPECT_EQ(stats.pressure, MemoryPressure::normal);
    }
}

TEST(MemoryStatsScanner, ReadsThisMachine)
{
    // On the real machine, only loose bounds can be checked: some memory exists, and used never
    // exceeds total.
    auto stats = MemoryStatsScanner().scan(platform::Environment::fromProcess());
    EXPECT_GT(stats.totalBytes, 0u);
    EXPECT_LE(stats.usedBytes, stats.totalBytes);
}

}  // namespace
}  // namespace ormelin::system
