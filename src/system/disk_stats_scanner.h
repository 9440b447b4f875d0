#pragma once

#include <filesystem>

#include "system/disk_stats.h"

namespace ormelin::system {

// Capacity, used and free space of the volume that holds a path, as df reports them.
class DiskStatsScanner {
public:
    // Throws PlatformError (domain "DiskStatsScanner", code errno, the system's text for
    // it) when the volume cannot be read.
    DiskStats scan(const std::filesystem::path& path);
};

}  // namespace ormelin::system
