#pragma once

#include <cstdint>
#include <vector>

#include "cleanup/engine/cleanup_state.h"
#include "cleanup/engine/scan_engine.h"

namespace ormelin::screens::cleanup {

using ormelin::cleanup::CleanupCategory;
using ormelin::cleanup::CleanupState;
using ormelin::cleanup::ScanResult;

// Readings of a scan's results that the Deep Clean screens share. A null result stands for
// any state but ready: no categories, nothing found.

// The results while the state is ready, else null.
const ScanResult* readyResults(const CleanupState& state);

// The sum of the totals of the category's top-level nodes; 0 when it has none.
std::int64_t foundSize(const ScanResult* results, CleanupCategory category);
// What a clean of the category would take now.
std::int64_t selectedSize(const ScanResult* results, CleanupCategory category);
// The number of top-level nodes over every category.
int topLevelCount(const ScanResult* results);

// The found categories, largest found size first; equal sizes keep the results' own order.
std::vector<CleanupCategory> foundCategories(const ScanResult* results);

struct CategoryGroups {
    std::vector<CleanupCategory> safe;         // "Safe to remove"
    std::vector<CleanupCategory> reviewFirst;  // "Review first"
};
// The found categories split in two, each part in found order.
CategoryGroups categoryGroups(const std::vector<CleanupCategory>& found);

// A category's part of everything found, for its size bar: its found size over the total,
// or over 1 when the total is below 2.
double categoryShare(const ScanResult* results, CleanupCategory category);

// What "Clean All" cleans, in the order it cleans them: the categories of the results that
// it does not leave out and that hold a selection, with the size and the number of items
// selected in each.
struct PlannedClean {
    CleanupCategory category;
    std::int64_t selectedBytes = 0;
    std::int64_t selectedItems = 0;
    friend bool operator==(const PlannedClean&, const PlannedClean&) = default;
};
std::vector<PlannedClean> cleanAllPlan(const ScanResult* results);

}  // namespace ormelin::screens::cleanup
