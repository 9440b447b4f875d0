/*
 * Turns the environment's capacity reading for a path into DiskStats, taking available bytes as
 * freeBytes and used bytes as given, or throws PlatformError with the errno and its text when the
 * reading fails.
 */
#include "system/disk_stats_scanner.h"

#include "platform/platform_error.h"

#include <cstring>

namespace ormelin::system {

DiskStats DiskStatsScanner::scan(const platform::Environment& environment, const std::filesystem::path& path)
{
    int error = 0;
    auto capacity = environment.volumeCapacity(path, &error);
    if (!capacity)
        throw platform::PlatformError("DiskStatsScanner", error, std::strerror(error));
    return DiskStats{.totalBytes = capacity->totalBytes,
                     .freeBytes = capacity->availableBytes,
                     .usedBytes = capacity->usedBytes};
}

}  // namespace ormelin::system
