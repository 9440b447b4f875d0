/*
 * Tests CPUStatsScanner against /proc/stat texts written into a TestEnvironment's proc root,
 * against pairs of tick counts given to between() directly, and against a reading function
 * injected into the constructor. The sample tests call sample() in order, because each result is
 * measured from the reading taken before it. The last test runs two samples on threads at once and
 * uses a mutex and condition variable to force them to overlap.
 */
#include <gtest/gtest.h>

#include "platform/platform_error.h"
#include "support/test_environment.h"
#include "system/cpu_stats_scanner.h"

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace ormelin::system {
namespace {

using platform::CpuTicks;
using platform::ProcStat;
using namespace std::chrono_literals;
using ormelin::test::TestEnvironment;
using ormelin::test::Text;

void writeStat(TestEnvironment& env, const std::string& cpuLine)
{
    // The three per-core lines are why every sample test expects a coreCount of 3.
    env.addProc({"stat", Text{cpuLine + "\ncpu0 0 0 0 0\ncpu1 0 0 0 0\ncpu2 0 0 0 0\n"}});
}

TEST(CPUStatsScanner, FirstSampleIsIdleThenFractionsOfTheInterval)
{
    TestEnvironment env;
    CPUStatsScanner scanner;
    writeStat(env, "cpu 100 0 100 800 0 0 0");
    // With no earlier reading there is no interval yet, so the first sample reports everything
    // idle.
    EXPECT_EQ(scanner.sample(env.environment()),
              (CPUStats{.usage = 0, .userFraction = 0, .systemFraction = 0, .idleFraction = 1, .coreCount = 3}));

    // +30 user, +10 system (of which irq 5, softirq 5), +60 idle (of which iowait 20).
    writeStat(env, "cpu 130 0 100 840 20 5 5");
    auto stats = scanner.sample(env.environment());
    EXPECT_DOUBLE_EQ(stats.userFraction, 0.3);
    EXPECT_DOUBLE_EQ(stats.systemFraction, 0.1);
    EXPECT_DOUBLE_EQ(stats.idleFraction, 0.6);
    EXPECT_DOUBLE_EQ(stats.usage, 0.4);
    EXPECT_EQ(stats.coreCount, 3);
}

TEST(CPUStatsScanner, FractionsBetweenTwoReadings)
{
    constexpr std::uint64_t max = UINT64_MAX;
    struct Case {
        const char* name;
        CpuTicks previous, current;
        double usage, user, system, idle;
    };
    // Ticks are {user, nice, system, idle}. Wrapped: user goes from max-4 to 5, which is +10
    // modulo 2^64, and idle goes from max-9 to 0, also +10, so each is half of 20. Stepped back:
    // idle's -100 counts as 0, leaving 50 user and 50 system of 100, so usage is 1.
    const Case cases[] = {
        {"no time passed", {10, 10, 10, 10}, {10, 10, 10, 10}, 0, 0, 0, 1},
        {"nice counts in the total only", {0, 0, 0, 0}, {25, 25, 25, 25}, 0.75, 0.25, 0.25, 0.25},
        {"a counter wrapped", {max - 4, 0, 0, max - 9}, {5, 0, 0, 0}, 0.5, 0.5, 0, 0.5},
        {"a counter stepped back counts as no time", {0, 0, 0, 500}, {50, 0, 50, 400}, 1, 0.5, 0.5, 0},
        {"all busy", {0, 0, 0, 0}, {60, 0, 40, 0}, 1, 0.6, 0.4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The core count is passed in and is expected back unchanged, whatever the ticks.
        auto stats = CPUStatsScanner::between(c.previous, c.current, 8);
        EXPECT_DOUBLE_EQ(stats.usage, c.usage);
        EXPECT_DOUBLE_EQ(stats.userFraction, c.user);
        EXPECT_DOUBLE_EQ(stats.systemFraction, c.system);
        EXPECT_DOUBLE_EQ(stats.idleFraction, c.idle);
        EXPECT_EQ(stats.coreCount, 8);
    }
}

TEST(CPUStatsScanner, AFailedReadingThrowsAndKeepsTheLastGoodOne)
{
    TestEnvironment env;
    CPUStatsScanner scanner;
    writeStat(env, "cpu 0 0 0 0");
    scanner.sample(env.environment());

    writeStat(env, "cpu garbled");
    try {
        scanner.sample(env.environment());
        FAIL() << "expected an error";
    } catch (const platform::PlatformError& e) {
        EXPECT_EQ(e.domain(), "CPUStatsScanner");
        EXPECT_EQ(e.code(), EINVAL);
        // The whole message text is matched, so the test fails on any change to its wording.
        EXPECT_STREQ(e.what(), "host_statistics failed: 22");
    }

    writeStat(env, "cpu 50 0 0 50");
    // From "cpu 0 0 0 0" to 50 user and 50 idle gives 0.5; measured from the garbled reading, it
    // would give something else.
    EXPECT_DOUBLE_EQ(scanner.sample(env.environment()).usage, 0.5) << "compared with the last good reading";

    TestEnvironment empty;
    // An environment with no stat file at all must also throw.
    EXPECT_THROW(CPUStatsScanner().sample(empty.environment()), platform::PlatformError);
}

TEST(CPUStatsScanner, OverlappingSamplesMeasureConsecutiveIntervals)
{
    // Every reading is 50 busy and 50 idle ticks on from the one before, so every interval
    // is half busy. The second reading is held back until the sample that overlaps it has
    // returned; when samples are served one at a time that never happens, and the hold ends
    // after a moment.
    std::mutex mutex;
    std::condition_variable changed;
    int readings = 0;
    bool heldBack = false, overlappingReturned = false;
    CPUStatsScanner scanner([&](const platform::Environment&, int*) -> std::optional<ProcStat> {
        std::unique_lock lock(mutex);
        const std::uint64_t n = std::uint64_t(++readings);
        if (n == 2) {
            heldBack = true;
            changed.notify_all();
            // wait_for releases the mutex while it waits, so the main thread and thread b can take
            // it; the 1s bound keeps a one-at-a-time scanner from hanging the test.
            changed.wait_for(lock, 1s, [&] { return overlappingReturned; });
        }
        // Reading n is 50n busy and 50n idle ticks, so any two consecutive readings differ by 50
        // and 50.
        return ProcStat{.ticks = {.user = 50 * n, .nice = 0, .system = 0, .idle = 50 * n}, .processorCount = 2};
    });
    TestEnvironment env;
    const auto environment = env.environment();
    // Reading 1 only sets the baseline for the two threads' intervals.
    scanner.sample(environment);

    std::optional<CPUStats> first, second;
    std::thread a([&] { first = scanner.sample(environment); });
    {
        std::unique_lock lock(mutex);
        // Thread b starts only once a is inside reading 2, so the two samples really overlap.
        changed.wait(lock, [&] { return heldBack; });
    }
    std::thread b([&] {
        second = scanner.sample(environment);
        std::lock_guard lock(mutex);
        overlappingReturned = true;
        changed.notify_all();
    });
    a.join();
    b.join();
    ASSERT_TRUE(first && second);
    EXPECT_DOUBLE_EQ(first->usage, 0.5);
    EXPECT_DOUBLE_EQ(second->usage, 0.5);
    // One baseline reading and one per threaded sample: no reading is repeated or skipped.
    EXPECT_EQ(readings, 3);
}

}  // namespace
}  // namespace ormelin::system
