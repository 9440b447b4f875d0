#pragma once

#include <cstdint>
#include <stop_token>
#include <vector>

#include "platform/environment.h"
#include "storage/clutter_item.h"

namespace ormelin::storage {

// Finds files of at least minBytes allocated on disk in ~/Downloads, ~/Desktop,
// ~/Documents and ~/Movies, down to maxDepth levels, largest first. Only reads.
class LargeFilesScanner {
public:
    std::int64_t minBytes = 100 * 1024 * 1024;
    int maxDepth = 8;

    std::vector<ClutterItem> scan(const platform::Environment& environment, std::stop_token stop = {}) const;
};

}  // namespace ormelin::storage
