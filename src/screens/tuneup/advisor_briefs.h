#pragma once

#include <QString>

#include <optional>

#include "advisor/agent_context.h"
#include "system/performance_snapshot.h"

namespace ormelin::screens::tuneup {

// What the Tune Up overview tells the advisor about the machine.

// The screen's context: "Performance overview" before any inspection, otherwise
// "Performance · 64% RAM used" with a six-line brief of the snapshot.
advisor::AgentContext overviewScreenContext(const std::optional<system::PerformanceSnapshot>& snapshot);

// The "Ask AI" button's context: "Performance snapshot" with the same brief, whose first
// line names the module "Performance".
advisor::AgentContext askAIContext(const system::PerformanceSnapshot& snapshot);

// The question put in the composer by the "Ask AI" button.
QString askAIPrompt();

}  // namespace ormelin::screens::tuneup
