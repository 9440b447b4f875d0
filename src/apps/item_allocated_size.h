#pragma once

#include <cstdint>
#include <filesystem>
#include <stop_token>

namespace ormelin::apps {

// The one size routine of the Apps module: the allocated size of a file, or the sum over
// every file below a folder (hidden files and package contents included, folders adding
// nothing of their own). A symbolic link counts as the link itself. 0 for an item that is
// missing or cannot be read; unreadable entries inside a tree are left out. Folders are
// listed without updating their access times where the kernel allows it.
std::int64_t itemAllocatedSize(const std::filesystem::path& item, std::stop_token stop = {});

}  // namespace ormelin::apps
