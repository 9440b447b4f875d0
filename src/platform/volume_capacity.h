#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

struct statvfs;

namespace ormelin::platform {

// Capacity of the volume that holds a path (statvfs), in bytes, as df reports it.
struct VolumeCapacity {
    std::uint64_t totalBytes = 0;      // f_frsize × f_blocks
    std::uint64_t usedBytes = 0;       // f_frsize × (f_blocks − f_bfree)
    std::uint64_t availableBytes = 0;  // f_frsize × f_bavail: what an ordinary user may still fill

    // used ÷ (used + available), as df's Use% (unrounded): blocks reserved for the
    // superuser count neither as used nor as available. 0 when both are 0.
    double usedFraction() const;
    int usedPercent() const;
};

// used ÷ (used + available), the one rule every disk figure shows its percentage by;
// 0 when both are 0.
double usedFraction(std::uint64_t used, std::uint64_t available);
// The same as the whole percentage df prints as Use%: rounded up, so a volume that holds
// anything never reads 0% and one that is not full never reads 100%. 0 when both are 0.
int usedPercent(std::uint64_t used, std::uint64_t available);

// nullopt on failure, with *error set to the errno value.
std::optional<VolumeCapacity> volumeCapacity(const std::filesystem::path& path, int* error = nullptr);
// The figures of one statvfs reading (f_bsize stands in for a fragment size of 0).
VolumeCapacity volumeCapacityFrom(const struct ::statvfs& reading);

}  // namespace ormelin::platform
