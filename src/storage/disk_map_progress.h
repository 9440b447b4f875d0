#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace ormelin::storage {

// Running progress of one Disk Map scan.
struct DiskMapProgress {
    std::uint64_t scannedBytes = 0;                   // bytes of every file counted so far
    std::optional<std::filesystem::path> activePath;  // the folder (or root file) being read

    friend bool operator==(const DiskMapProgress&, const DiskMapProgress&) = default;
};

}  // namespace ormelin::storage
