/*
 * Counts the snapshot's launch agents whose isSuspicious flag is set; an empty list gives 0.
 */
#include "system/performance_snapshot.h"

#include <algorithm>

namespace ormelin::system {

int PerformanceSnapshot::suspiciousLaunchAgentCount() const
{
    return int(std::count_if(launchAgents.begin(), launchAgents.end(),
                             [](const LaunchAgentItem& item) { return item.isSuspicious; }));
}

}  // namespace ormelin::system
