#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace ormelin::platform {

// Capacity of the volume that holds a path (statvfs), in bytes.
struct VolumeCapacity {
    std::uint64_t totalBytes = 0;      // f_frsize × f_blocks
    std::uint64_t availableBytes = 0;  // f_frsize × f_bavail: what an ordinary user may still fill
};

// nullopt on failure, with *error set to the errno value.
std::optional<VolumeCapacity> volumeCapacity(const std::filesystem::path& path, int* error = nullptr);

}  // namespace ormelin::platform
