/*
 * Reads a single entry's immutable or append-only flag through statx on a folder descriptor.
 */
#include "platform/lock_attribute.h"

#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>

namespace ormelin::platform {

LockAttribute lockAttributeOf(int folderFd, const std::string& name)
{
    struct statx sx;
    const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (name.empty() ? AT_EMPTY_PATH : 0);
    if (::statx(folderFd, name.c_str(), flags, 0, &sx) != 0)
        return LockAttribute::none;
    const auto holds = [&sx](std::uint64_t attribute) {
        // An attribute counts only if the file system reports it as supported in the mask.
        return (sx.stx_attributes_mask & attribute) != 0 && (sx.stx_attributes & attribute) != 0;
    };
    // Immutable is checked first, so an entry carrying both reports immutable.
    if (holds(STATX_ATTR_IMMUTABLE))
        return LockAttribute::immutable;
    if (holds(STATX_ATTR_APPEND))
        return LockAttribute::appendOnly;
    return LockAttribute::none;
}

}  // namespace ormelin::platform
