#include "platform/entry_identity.h"

namespace ormelin::platform {

EntryIdentity EntryIdentity::of(const FileInfo& info)
{
    return {.type = info.type,
            .device = info.device,
            .inode = info.inode,
            .size = info.logicalSize,
            .modified = info.modified,
            .changed = info.changed};
}

bool EntryIdentity::matches(const FileInfo& now) const
{
    if (now.type != type || now.device != device || now.inode != inode)
        return false;
    // A folder's times change with what it holds, and a link's name is all it has: only a
    // file's contents can change under the same inode.
    return type != FileType::regular
        || (now.logicalSize == size && now.modified == modified && now.changed == changed);
}

EntryFingerprint EntryFingerprint::of(const FileInfo& info)
{
    return of(EntryIdentity::of(info));
}

EntryFingerprint EntryFingerprint::of(const EntryIdentity& identity)
{
    // FNV-1a over the fields a match compares, folded to 32 bits.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    auto mix = [&hash](std::uint64_t value) {
        for (int i = 0; i < 8; ++i, value >>= 8) {
            hash ^= value & 0xff;
            hash *= 0x100000001b3ull;
        }
    };
    mix(std::uint64_t(identity.type));
    mix(identity.device);
    mix(identity.inode);
    if (identity.type == FileType::regular) {
        mix(std::uint64_t(identity.size));
        mix(std::uint64_t(identity.modified.time_since_epoch().count()));
        mix(std::uint64_t(identity.changed.time_since_epoch().count()));
    }
    return {std::uint32_t(hash ^ (hash >> 32))};
}

}  // namespace ormelin::platform
