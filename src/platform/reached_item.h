#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/file_system.h"
#include "platform/listed_item.h"

namespace ormelin::platform {

// A listed item reached again for a move: its folder opened from the root without following
// a link below the root, and the item found in it.
struct ReachedItem {
    enum class Status {
        reached,
        changed,  // the root, a folder on the way or the item is not what the scan saw
        gone,     // nothing is there any more
        failed,   // it could not be looked at (errorNumber says why)
    };
    Status status = Status::failed;
    int errorNumber = 0;
    int folderFd = -1;                  // owned; the item's folder while reached
    std::string name;                   // the item's name in that folder
    std::filesystem::path folderPath;   // where that folder really is (links resolved)
    FileInfo info;                      // lstat of the item

    ReachedItem() = default;
    ReachedItem(ReachedItem&& other) noexcept;
    ReachedItem& operator=(ReachedItem&& other) noexcept;
    ReachedItem(const ReachedItem&) = delete;
    ReachedItem& operator=(const ReachedItem&) = delete;
    ~ReachedItem();
};

// Opens root (through links, then checked against the device and inode recorded for it),
// walks down `relative` without following any link and checks the entry found with `check`.
ReachedItem reachListedEntry(const ScanRoot& root, const std::filesystem::path& relative, const EntryCheck& check);

// How a folder below an open folder is opened without following links: one openat2 call
// with RESOLVE_NO_SYMLINKS, or, where the kernel lacks it, one O_NOFOLLOW open per component.
enum class BeneathMethod { automatic, openat2, components };

// Opens the folder `relative` below the open folder `fd` (O_PATH), refusing any link, ".."
// or absolute path on the way: -1 with errno set (ELOOP or ENOTDIR for a link, EXDEV for a
// way out) otherwise.
int openFolderBeneath(int fd, const std::filesystem::path& relative, BeneathMethod method = BeneathMethod::automatic);

// The real path of `path` (links followed), as std::filesystem::canonical gives it but read
// from the kernel in one look rather than one per component; nothing when it is not there.
std::optional<std::filesystem::path> realPath(const std::filesystem::path& path);

// Where an open entry is now, as the kernel names it; empty when it cannot say (no /proc, a
// name too long, an entry that was removed).
std::filesystem::path pathOfDescriptor(int fd);

}  // namespace ormelin::platform
