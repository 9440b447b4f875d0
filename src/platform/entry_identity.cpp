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
    // A multiply-xorshift mix of the fields a match compares, a word at a time (a scan
    // fingerprints every entry it lists), folded to 32 bits.
    std::uint64_t hash = 0x243f6a8885a308d3ull;
    auto mix = [&hash](std::uint64_t value) {
        hash ^= value;
        hash *= 0xff51afd7ed558ccdull;
        hash ^= hash >> 32;
    };
    mix(std::uint64_t(identity.type));
    mix(identity.device);
    mix(identity.inode);
    if (identity.type == FileType::regular) {
        mix(std::uint64_t(identity.size));
        mix(std::uint64_t(identity.modified.time_since_epoch().count()));
        mix(std::uint64_t(identity.changed.time_since_epoch().count()));
    }
    hash *= 0xc4ceb9fe1a85ec53ull;
    hash ^= hash >> 29;
    return {std::uint32_t(hash ^ (hash >> 32))};
}

}  // namespace ormelin::platform
