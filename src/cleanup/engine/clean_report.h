#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ormelin::cleanup {

// What one clean reclaimed: the selected bytes of the items moved to the Trash and the
// measured sizes of the Trash entries removed, and the number of those items and entries;
// and what it left because it changed since the scan.
struct CleanReport {
    std::int64_t reclaimedBytes = 0;
    int itemCount = 0;
    std::vector<std::string> changedNames = {};  // UTF-8 names of the items left

    friend bool operator==(const CleanReport&, const CleanReport&) = default;
};

}  // namespace ormelin::cleanup
