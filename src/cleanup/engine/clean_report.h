#pragma once

#include <cstdint>

namespace ormelin::cleanup {

// What one clean reclaimed: the selected bytes of the selection as it stood when the clean
// began, and the number of items moved to the Trash (or Trash folders emptied).
struct CleanReport {
    std::int64_t reclaimedBytes = 0;
    int itemCount = 0;

    friend bool operator==(const CleanReport&, const CleanReport&) = default;
};

}  // namespace ormelin::cleanup
