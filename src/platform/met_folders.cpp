/*
 * Keeps device and inode pairs in one open-addressing table with linear probing. firstMeeting
 * hashes a pair to a slot, then steps forward until it finds the pair or an empty slot, and it
 * grows the table first so the table is never more than half full.
 */
#include "platform/met_folders.h"

#include <cstdint>

namespace ormelin::platform {

std::size_t MetFolders::slotOf(dev_t device, ino_t inode) const
{
    // Inode numbers of one disk are often consecutive: mixed, so they spread over the table.
    std::uint64_t h = std::uint64_t(inode) ^ (std::uint64_t(device) * 0x9e3779b97f4a7c15ULL);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    // The mask picks a slot only because grow keeps the size a power of two (16, 32, 64, …).
    return std::size_t(h) & (slots_.size() - 1);
}

void MetFolders::grow()
{
    std::vector<Slot> old = std::move(slots_);
    // Every kept pair is hashed again, since its slot depends on the new size.
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    for (const auto& slot : old) {
        if (slot.inode == 0)
            continue;
        auto i = slotOf(slot.device, slot.inode);
        while (slots_[i].inode != 0)
            i = (i + 1) & (slots_.size() - 1);
        slots_[i] = slot;
    }
}

bool MetFolders::firstMeeting(dev_t device, ino_t inode)
{
    if (inode == 0)
        return true;  // no identity to know it by
    // The first call, on an empty table, gives (0 + 1) * 2 > 0 and so grows it to 16 slots; the
    // half-full limit means a probe always ends at an empty slot.
    if ((count_ + 1) * 2 > slots_.size())
        grow();
    for (auto i = slotOf(device, inode);; i = (i + 1) & (slots_.size() - 1)) {
        auto& slot = slots_[i];
        if (slot.inode == 0) {
            slot = {device, inode};
            ++count_;
            return true;
        }
        if (slot.inode == inode && slot.device == device)
            return false;
    }
}

}  // namespace ormelin::platform
