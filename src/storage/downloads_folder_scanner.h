#pragma once

#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <vector>

#include "platform/environment.h"
#include "storage/clutter_item.h"

namespace ormelin::storage {

// Lists every visible entry at the top of ~/Downloads, files and folders alike, each with
// its size on disk, largest first. Only reads.
class DownloadsFolderScanner {
public:
    std::vector<ClutterItem> scan(const platform::Environment& environment, std::stop_token stop = {}) const;

    // What a folder takes on the disk as `du -sB1` counts it (platform::diskUsage): its own
    // blocks and everything below it, hidden entries and package contents included, a file
    // with several links inside it once. 0 when the folder cannot be read.
    static std::int64_t folderSize(const std::filesystem::path& folder, std::stop_token stop = {});
};

}  // namespace ormelin::storage
