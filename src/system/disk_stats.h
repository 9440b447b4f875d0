#pragma once

#include <cstdint>

namespace ormelin::system {

// Capacity of a volume and the space an ordinary user may still fill, in bytes.
struct DiskStats {
    std::uint64_t totalBytes = 0;
    std::uint64_t freeBytes = 0;

    friend bool operator==(const DiskStats&, const DiskStats&) = default;
};

}  // namespace ormelin::system
