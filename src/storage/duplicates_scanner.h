#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <vector>

#include "platform/environment.h"
#include "storage/clutter_item.h"

namespace ormelin::storage {

// Finds files with the same content in ~/Downloads, ~/Desktop and ~/Documents. Files of at
// least minBytes allocated on disk are compared, and only with files of the same allocated
// size; two paths of one file (hard links) count once. Every member of every group of two
// or more copies is an item whose groupKey is the digest of the content (ContentDigest: the
// SHA-256, unless the content holds long runs of zeros such as the holes of a sparse file,
// which are not read). Only reads.
// A group is reported only with the members whose paths still name the very files that were
// read: a file renamed over or rewritten meanwhile is dropped, so a group never claims
// content that one of its paths no longer holds.
class DuplicatesScanner {
public:
    std::int64_t minBytes = 65536;
    int maxDepth = 8;
    int threads = 0;  // files read at once; 0: half the usable processors, 2 to 4 (workerCount)

    // Called with the paths of each group found, after their content was compared and
    // before the group is checked again and reported (lets tests change files right then);
    // called from the comparing threads, one call at a time.
    std::function<void(const std::vector<std::filesystem::path>&)> beforeReport;

    std::vector<ClutterItem> scan(const platform::Environment& environment, std::stop_token stop = {}) const;

    // The same search over the given folders, in this order.
    std::vector<ClutterItem> scanRoots(const std::vector<std::filesystem::path>& roots,
                                       std::stop_token stop = {}) const;
};

}  // namespace ormelin::storage
