/*
 * Turns successive readings of the kernel's CPU tick counters into busy, user, system and idle
 * fractions. sample reads the counters through the injected reader while holding the mutex. It
 * swaps the new reading into previous_ and passes both readings to between. between takes a
 * forward delta of each counter and divides it by the sum of the four deltas. The first sample,
 * and an interval with no ticks, report an idle machine.
 */
#include "system/cpu_stats_scanner.h"

#include "platform/platform_error.h"

#include <algorithm>
#include <string>
#include <utility>

#include <unistd.h>

namespace ormelin::system {

namespace {

std::uint64_t forwardDelta(std::uint64_t previous, std::uint64_t current)
{
    std::uint64_t delta = current - previous;  // modulo 2^64
    // A delta above 2^63 counts as a backward step and becomes 0. For example, previous 100 and
    // current 90 give 2^64−10, which yields 0. Previous 2^64−5 and current 3 give a delta of 8.
    return delta > (std::uint64_t(1) << 63) ? 0 : delta;
}

CPUStats idleStats(int coreCount)
{
    return CPUStats{.usage = 0, .userFraction = 0, .systemFraction = 0, .idleFraction = 1, .coreCount = coreCount};
}

int onlineProcessors(const platform::ProcStat& stat)
{
    if (stat.processorCount > 0)
        return stat.processorCount;
    long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    // When the reading has no processor count, sysconf supplies it. If sysconf reports nothing,
    // the count is 1.
    return online > 0 ? int(online) : 1;
}

}  // namespace

CPUStats CPUStatsScanner::between(const platform::CpuTicks& previous, const platform::CpuTicks& current, int coreCount)
{
    std::uint64_t user = forwardDelta(previous.user, current.user);
    std::uint64_t system = forwardDelta(previous.system, current.system);
    std::uint64_t idle = forwardDelta(previous.idle, current.idle);
    std::uint64_t nice = forwardDelta(previous.nice, current.nice);
    // Each delta is below 2^63; add in long double so four of them cannot overflow.
    long double total = (long double)user + system + idle + nice;
    if (total == 0)
        return idleStats(coreCount);
    CPUStats stats;
    stats.userFraction = double(user / total);
    stats.systemFraction = double(system / total);
    stats.idleFraction = double(idle / total);
    // Usage is derived from idle, so nice time counts as busy. For example, user 2, system 1, idle
    // 5 and nice 2 give usage 0.5 but a user plus system total of only 0.3.
    stats.usage = std::clamp(1.0 - stats.idleFraction, 0.0, 1.0);
    stats.coreCount = coreCount;
    return stats;
}

CPUStatsScanner::CPUStatsScanner(TickReader readTicks) : readTicks_(std::move(readTicks)) {}

CPUStatsScanner::TickReader CPUStatsScanner::defaultTickReader()
{
    return [](const platform::Environment& environment, int* error) { return platform::readProcStat(environment, error); };
}

CPUStats CPUStatsScanner::sample(const platform::Environment& environment)
{
    // Held from the reading to the exchange: a reading taken before another sample's and
    // stored after it would make the next interval run backwards (0 % busy).
    std::lock_guard lock(mutex_);
    int error = 0;
    auto stat = readTicks_(environment, &error);
    if (!stat)
        throw platform::PlatformError("CPUStatsScanner", error, "host_statistics failed: " + std::to_string(error));
    int cores = onlineProcessors(*stat);

    // The new reading is stored even on the first sample, so the next sample has an interval to
    // measure.
    auto previous = std::exchange(previous_, stat->ticks);
    if (!previous)
        return idleStats(cores);
    return between(*previous, stat->ticks, cores);
}

}  // namespace ormelin::system
