#pragma once

#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <vector>

#include "platform/environment.h"
#include "storage/clutter_item.h"

namespace ormelin::storage {

// Finds files of at least minBytes allocated on disk in ~/Downloads, ~/Desktop,
// ~/Documents, ~/Movies and the user's Videos folder, down to maxDepth levels, largest
// first; a file that two of them lead to once. Only reads.
class LargeFilesScanner {
public:
    std::int64_t minBytes = 100 * 1024 * 1024;
    int maxDepth = 8;

    // The folders it looks in that exist, in that order: the Videos folder is the one
    // user-dirs.dirs names (platform::UserFolders), else ~/Videos.
    static std::vector<std::filesystem::path> roots(const platform::Environment& environment);

    std::vector<ClutterItem> scan(const platform::Environment& environment, std::stop_token stop = {}) const;
};

}  // namespace ormelin::storage
