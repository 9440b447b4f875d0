/*
 * Turns a statvfs reading into byte counts and derives df-style usage figures from them.
 * volumeCapacity calls statvfs, retrying while the call is interrupted, and passes the reading to
 * volumeCapacityFrom. The member functions forward to the free functions, so every percentage
 * follows one rule.
 */
#include "platform/volume_capacity.h"

#include <cerrno>

#include <sys/statvfs.h>

namespace ormelin::platform {

namespace {

std::uint64_t bytes(std::uint64_t unit, std::uint64_t blocks)
{
    std::uint64_t out = 0;
    // A product beyond 64 bits saturates at UINT64_MAX instead of wrapping to a small count.
    return __builtin_mul_overflow(unit, blocks, &out) ? UINT64_MAX : out;
}

}  // namespace

double usedFraction(std::uint64_t used, std::uint64_t available)
{
    // Summed as doubles, so used + available cannot wrap.
    const double sum = double(used) + double(available);
    return sum > 0 ? double(used) / sum : 0.0;
}

int usedPercent(std::uint64_t used, std::uint64_t available)
{
    // In whole numbers, as df does, so no rounding of a double moves a figure across a
    // percent; the products fit in 128 bits whatever the volume.
    const unsigned __int128 sum = (unsigned __int128)used + available;
    if (sum == 0)
        return 0;
    const unsigned __int128 hundredfold = (unsigned __int128)used * 100;
    // Any remainder rounds up: used 1 and available 999 give 100 ÷ 1000, quotient 0 with remainder
    // 100, so 1%.
    return int(hundredfold / sum + (hundredfold % sum != 0 ? 1 : 0));
}

double VolumeCapacity::usedFraction() const
{
    return platform::usedFraction(usedBytes, availableBytes);
}

int VolumeCapacity::usedPercent() const
{
    return platform::usedPercent(usedBytes, availableBytes);
}

VolumeCapacity volumeCapacityFrom(const struct ::statvfs& reading)
{
    const std::uint64_t unit = reading.f_frsize != 0 ? reading.f_frsize : reading.f_bsize;
    const std::uint64_t blocks = reading.f_blocks;
    // A free count above the total gives 0 used rather than a wrapped difference.
    const std::uint64_t free = reading.f_bfree;
    return VolumeCapacity{
        .totalBytes = bytes(unit, blocks),
        .usedBytes = bytes(unit, free < blocks ? blocks - free : 0),
        .availableBytes = bytes(unit, reading.f_bavail),
    };
}

std::optional<VolumeCapacity> volumeCapacity(const std::filesystem::path& path, int* error)
{
    struct statvfs st = {};
    int result;
    do {
        result = ::statvfs(path.c_str(), &st);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // The error is reported only when the caller passed a pointer.
        if (error)
            *error = errno;
        return std::nullopt;
    }
    return volumeCapacityFrom(st);
}

}  // namespace ormelin::platform
