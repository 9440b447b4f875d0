#pragma once

#include <cstdint>
#include <filesystem>
#include <stop_token>

namespace ormelin::apps {

// The one size routine of the Apps module: what an item takes on the disk as `du -sB1`
// counts it (platform::diskUsage): a file's allocated size, or a folder's own blocks and
// those of everything below it (hidden files and package contents included, subfolders
// with their own blocks), a file with several links inside the item once. So the size
// shown and recorded for a leftover folder is what reaches the Trash. A symbolic link
// counts as the link itself. 0 for an item that is missing or cannot be read; unreadable
// entries inside a tree are left out. A folder that cannot be opened for want of
// descriptors or memory gives a platform::WalkError, never a smaller size. Folders are
// listed without updating their access times where the kernel allows it.
std::int64_t itemAllocatedSize(const std::filesystem::path& item, std::stop_token stop = {});

}  // namespace ormelin::apps
