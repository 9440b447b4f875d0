#pragma once

#include <cstdint>

#include "platform/volume_capacity.h"

namespace ormelin::system {

// Capacity of a volume and the space an ordinary user may still fill, in bytes.
struct DiskStats {
    std::uint64_t totalBytes = 0;
    std::uint64_t freeBytes = 0;  // available to an unprivileged user
    // In use, as df counts it: the blocks that are not free. Blocks reserved for the superuser
    // are neither used nor free, so used + free may be less than total. Defaults to
    // total − free (no reserved blocks) when not given.
    std::uint64_t usedBytes = freeBytes < totalBytes ? totalBytes - freeBytes : 0;

    // used ÷ (used + free), as df's Use% (unrounded); 0 when both are 0.
    double usedFraction() const { return platform::usedFraction(usedBytes, freeBytes); }
    // The whole percentage df prints (rounded up).
    int usedPercent() const { return platform::usedPercent(usedBytes, freeBytes); }

    friend bool operator==(const DiskStats&, const DiskStats&) = default;
};

}  // namespace ormelin::system
