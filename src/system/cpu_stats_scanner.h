#pragma once

#include <functional>
#include <mutex>
#include <optional>

#include "platform/environment.h"
#include "platform/proc_readers.h"
#include "system/cpu_stats.h"

namespace ormelin::system {

// Turns the kernel's CPU time counters into busy, user, system and idle fractions of the
// interval since the previous successful sample on this instance. Samples are served one at
// a time.
class CPUStatsScanner {
public:
    // Reads the counters; platform::readProcStat unless a test gives another.
    using TickReader = std::function<std::optional<platform::ProcStat>(const platform::Environment&, int* error)>;

    explicit CPUStatsScanner(TickReader readTicks = defaultTickReader());

    // Reads /proc/stat. The first sample has no interval and reports an idle machine.
    // Throws PlatformError (domain "CPUStatsScanner") when the counters cannot be read; the
    // previous reading then stays the one the next sample compares with. The counters are
    // read while the sample holds the scanner, so overlapping samples measure consecutive
    // intervals.
    CPUStats sample(const platform::Environment& environment);

    // The fractions between two readings. Each counter's delta is taken modulo 2^64, so a
    // counter that wrapped gives its small forward step; a counter that stepped back (the
    // kernel's iowait may) counts as no time rather than as a huge one.
    static CPUStats between(const platform::CpuTicks& previous, const platform::CpuTicks& current, int coreCount);

private:
    static TickReader defaultTickReader();

    TickReader readTicks_;
    std::mutex mutex_;
    std::optional<platform::CpuTicks> previous_;
};

}  // namespace ormelin::system
