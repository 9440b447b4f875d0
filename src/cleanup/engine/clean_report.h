#pragma once

#include <cstdint>

namespace ormelin::cleanup {

// What one clean reclaimed: the selected bytes of the items moved to the Trash and the
// measured sizes of the Trash entries removed, and the number of those items and entries.
struct CleanReport {
    std::int64_t reclaimedBytes = 0;
    int itemCount = 0;

    friend bool operator==(const CleanReport&, const CleanReport&) = default;
};

}  // namespace ormelin::cleanup
