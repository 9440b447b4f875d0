#pragma once

#include <chrono>
#include <vector>

#include "system/cpu_stats.h"
#include "system/disk_stats.h"
#include "system/launch_agent_item.h"
#include "system/login_item.h"
#include "system/memory_stats.h"
#include "system/process_info_item.h"

namespace ormelin::system {

// The result of one Tune Up inspection. Live refreshes replace the three readings and list
// refreshes one list; capturedAt stays the time the full inspection finished.
struct PerformanceSnapshot {
    MemoryStats memory{};
    CPUStats cpu{};
    DiskStats disk{};  // the startup volume
    std::vector<ProcessInfoItem> topProcesses{};  // largest resident memory first
    std::vector<LoginItem> loginItems{};
    std::vector<LaunchAgentItem> launchAgents{};
    std::chrono::system_clock::time_point capturedAt{};

    // Counted on every call, never cached.
    int suspiciousLaunchAgentCount() const;

    friend bool operator==(const PerformanceSnapshot&, const PerformanceSnapshot&) = default;
};

}  // namespace ormelin::system
