#pragma once

#include <filesystem>

#include "platform/environment.h"
#include "system/disk_stats.h"

namespace ormelin::system {

// Capacity, used and free space of the volume that holds a path, as df reports them.
class DiskStatsScanner {
public:
    // Read through the environment (Environment::volumeCapacity). Throws PlatformError
    // (domain "DiskStatsScanner", code errno, the system's text for it) when the volume
    // cannot be read.
    DiskStats scan(const platform::Environment& environment, const std::filesystem::path& path);
};

}  // namespace ormelin::system
