#pragma once

#include <cstddef>
#include <vector>

#include <sys/types.h>

namespace ormelin::platform {

// The folders a walk has met, by device and inode. A folder is met again where a file
// system shows it twice (a bind mount of a folder of the same disk inside the walked tree,
// or of one of its ancestors, which would make the walk endless); du counts such a folder
// once, and so does a walk that asks here first. An open-addressing table: at most 32 bytes
// a folder.
class MetFolders {
public:
    // True the first time a folder is met, false every time after.
    bool firstMeeting(dev_t device, ino_t inode);
    std::size_t size() const { return count_; }

private:
    struct Slot {
        dev_t device = 0;
        ino_t inode = 0;  // 0 marks an empty slot (no folder has inode 0)
    };
    void grow();
    std::size_t slotOf(dev_t device, ino_t inode) const;

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

}  // namespace ormelin::platform
