#pragma once

#include <QString>

#include <cstdint>
#include <vector>

#include "advisor/agent_context.h"
#include "screens/cleanup/junk_results.h"

namespace ormelin::screens::cleanup {

// One cell of the statistics strip below the hero card.
struct StatItem {
    QString label;
    QString value;
    friend bool operator==(const StatItem&, const StatItem&) = default;
};

// Total, Categories, Items, Largest, Largest size: "—" when there is no largest category,
// and for its size when that is below 1 byte.
std::vector<StatItem> statItems(const ScanResult* results);

// The overview's context for the advisor: the total found and every found category in the
// results' own order.
advisor::AgentContext overviewContext(const ScanResult* results);

// The header's "Ask AI" button.
advisor::AgentContext overviewHeaderContext();
QString overviewHeaderPrompt();

// A category card's subtitle: "1.2 GB · " and the category's description.
QString cardSubtitle(const ScanResult* results, CleanupCategory category);

}  // namespace ormelin::screens::cleanup
