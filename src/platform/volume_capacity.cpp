#include "platform/volume_capacity.h"

#include <cerrno>

#include <sys/statvfs.h>

namespace ormelin::platform {

std::optional<VolumeCapacity> volumeCapacity(const std::filesystem::path& path, int* error)
{
    struct statvfs st = {};
    int result;
    do {
        result = ::statvfs(path.c_str(), &st);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        if (error)
            *error = errno;
        return std::nullopt;
    }
    std::uint64_t unit = st.f_frsize != 0 ? st.f_frsize : st.f_bsize;
    VolumeCapacity capacity;
    if (__builtin_mul_overflow(unit, std::uint64_t(st.f_blocks), &capacity.totalBytes))
        capacity.totalBytes = UINT64_MAX;
    if (__builtin_mul_overflow(unit, std::uint64_t(st.f_bavail), &capacity.availableBytes))
        capacity.availableBytes = UINT64_MAX;
    return capacity;
}

}  // namespace ormelin::platform
