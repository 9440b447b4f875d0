#include "system/disk_stats_scanner.h"

#include "platform/platform_error.h"
#include "platform/volume_capacity.h"

#include <cstring>

namespace ormelin::system {

DiskStats DiskStatsScanner::scan(const std::filesystem::path& path)
{
    int error = 0;
    auto capacity = platform::volumeCapacity(path, &error);
    if (!capacity)
        throw platform::PlatformError("DiskStatsScanner", error, std::strerror(error));
    return DiskStats{.totalBytes = capacity->totalBytes,
                     .freeBytes = capacity->availableBytes,
                     .usedBytes = capacity->usedBytes};
}

}  // namespace ormelin::system
