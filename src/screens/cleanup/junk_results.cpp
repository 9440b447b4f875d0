/*
 * Answers the Deep Clean screens' questions about a scan's results. Each function takes the
 * pointer readyResults gives and treats null as nothing found. Found and selected sizes, the
 * largest-first order, its split into two groups, each category's share and the Clean All plan are
 * all read from the per-category node lists.
 */
#include "screens/cleanup/junk_results.h"

#include <algorithm>


namespace ormelin::screens::cleanup {

const ScanResult* readyResults(const CleanupState& state)
{
    auto ready = state.as<CleanupState::Ready>();
    // The pointer refers into the state's own results, so it is valid only while that state object
    // lives unchanged.
    return ready ? &ready->results : nullptr;
}

std::int64_t foundSize(const ScanResult* results, CleanupCategory category)
{
    if (!results)
        return 0;
    auto it = results->find(category);
    return it == results->end() ? 0 : ormelin::cleanup::totalBytes(it->second);
}

std::int64_t selectedSize(const ScanResult* results, CleanupCategory category)
{
    if (!results)
        return 0;
    auto it = results->find(category);
    return it == results->end() ? 0 : ormelin::cleanup::selectedBytes(it->second);
}

int topLevelCount(const ScanResult* results)
{
    int count = 0;
    if (results)
        for (const auto& [category, nodes] : *results)
            count += int(nodes.size());
    return count;
}

std::vector<CleanupCategory> foundCategories(const ScanResult* results)
{
    std::vector<std::pair<CleanupCategory, std::int64_t>> sized;
    if (results)
        for (const auto& [category, nodes] : *results)
            sized.emplace_back(category, ormelin::cleanup::totalBytes(nodes));
    // Stable, so equal sizes keep the map's order: sizes A 5, B 9, C 5 give B, A, C.
    std::stable_sort(sized.begin(), sized.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<CleanupCategory> order;
    order.reserve(sized.size());
    for (const auto& entry : sized)
        order.push_back(entry.first);
    return order;
}

CategoryGroups categoryGroups(const std::vector<CleanupCategory>& found)
{
    CategoryGroups groups;
    for (auto category : found)
        (ormelin::cleanup::describe(category).reviewFirst ? groups.reviewFirst : groups.safe).push_back(category);
    return groups;
}

double categoryShare(const ScanResult* results, CleanupCategory category)
{
    std::int64_t total = 0;
    if (results)
        for (const auto& [each, nodes] : *results)
            total += ormelin::cleanup::totalBytes(nodes);
    // A total of 0 or 1 divides by 1, so nothing found gives 0 with no division by zero. 300 of
    // 1200 bytes gives 0.25.
    const std::int64_t denominator = total < 2 ? 1 : total;
    return double(foundSize(results, category)) / double(denominator);
}

std::vector<PlannedClean> cleanAllPlan(const ScanResult* results)
{
    std::vector<PlannedClean> plan;
    if (!results)
        return plan;
    for (const auto& [category, nodes] : *results) {
        // Categories described as left out of Clean All get no entry, and neither do those with
        // nothing selected.
        if (!ormelin::cleanup::describe(category).inCleanAll)
            continue;
        const auto selected = ormelin::cleanup::selectedBytes(nodes);
        if (selected >= 1)
            plan.push_back({category, selected, ormelin::cleanup::selectedItemCount(nodes, category)});
    }
    return plan;
}

}  // namespace ormelin::screens::cleanup
