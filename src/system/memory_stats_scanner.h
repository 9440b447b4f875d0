#pragma once

#include <QString>

#include <string_view>

#include "platform/environment.h"
#include "platform/proc_readers.h"
#include "system/memory_stats.h"

namespace ormelin::system {

// Reads physical memory, the kernel's memory counters and swap use from /proc/meminfo.
// Never fails: counters that cannot be read give zeros.
class MemoryStatsScanner {
public:
    using Output = MemoryStats;

    explicit MemoryStatsScanner(QString stage = QStringLiteral("Memory")) : stage_(std::move(stage)) {}
    QString stage() const { return stage_; }

    MemoryStats scan(const platform::Environment& environment);

    // The reading made of /proc/meminfo values. Without MemTotal the machine's physical
    // memory stands in; without MemAvailable the counters count as unavailable and used,
    // free, wired and compressed are 0.
    static MemoryStats fromMeminfo(const platform::MeminfoValues& values);
    static std::uint64_t physicalMemory();

private:
    QString stage_;
};

}  // namespace ormelin::system
