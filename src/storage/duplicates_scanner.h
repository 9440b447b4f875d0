#pragma once

#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <vector>

#include "platform/environment.h"
#include "storage/clutter_item.h"

namespace ormelin::storage {

// Finds files with the same content in ~/Downloads, ~/Desktop and ~/Documents. Files of at
// least minBytes allocated on disk are compared, and only with files of the same allocated
// size; two paths of one file (hard links) count once. Every member of every group of two
// or more copies is an item whose groupKey is the SHA-256 of the content. Only reads.
class DuplicatesScanner {
public:
    std::int64_t minBytes = 65536;
    int maxDepth = 8;
    int threads = 0;  // files read at once; 0: half the processors, at most 4

    std::vector<ClutterItem> scan(const platform::Environment& environment, std::stop_token stop = {}) const;

    // The same search over the given folders, in this order.
    std::vector<ClutterItem> scanRoots(const std::vector<std::filesystem::path>& roots,
                                       std::stop_token stop = {}) const;
};

}  // namespace ormelin::storage
