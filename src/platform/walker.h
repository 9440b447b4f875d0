#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <vector>

#include "platform/file_system.h"
#include "platform/walk_error.h"

namespace ormelin::platform {

struct WalkOptions {
    bool skipHidden = false;           // neither report nor enter names starting with "."
    bool skipPackageContents = false;  // report a package folder, never enter it
    bool stayOnDevice = true;          // never enter a folder on another device than the root
    bool skipPseudoFileSystems = true; // never enter /proc, /sys or /dev
    int maxDepth = -1;                 // entries deeper than this are not reported (-1: no limit)
    // Folders are listed without updating their access times where the kernel allows it
    // (folders of this user), so a walk leaves no trace of its own in what it measures.
    bool keepAccessTimes = false;
};

struct WalkEntry {
    const std::filesystem::path& path;  // full path of the entry
    std::string_view name;              // its last component
    int depth;                          // 1 for a direct child of the root
    const FileInfo& info;               // lstat of the entry
};

enum class WalkAction { proceed, skipChildren, stop };

// Walks the tree under root iteratively (no recursion, so depth is unlimited), reporting
// every entry below root (not root itself) in pre-order, each folder's entries in listing
// order. Entries that vanish or cannot be read are passed over; folders that are gone, no
// folder now or closed to this user (isPassedOver in walk_error.h) report no children.
// Symbolic links are reported, never followed: the root is
// opened without following a link, and every folder by its one name from its parent's open
// descriptor, then checked against what the parent's listing read for it (device and
// inode), so a folder swapped for a link or for another folder since it was listed is not
// entered. A folder met a second time (the same device and inode, as through a bind mount of
// a folder of the same disk, or of an ancestor) is neither reported nor entered again.
// Memory grows with the folders on the way down (what each still has to give), not with
// the length of the paths, and trees deeper than PATH_MAX are walked whole with a few
// descriptors. The stop token is tested before every entry, also while a folder is listed.
// Returns false when the walk was stopped by the visitor or the token. A folder (the root
// included) that cannot be opened for any other reason, such as the process being out of
// descriptors, ends the walk with a WalkError naming the root: a walk that cannot read what
// it must never looks complete.
bool walk(const std::filesystem::path& root, const WalkOptions& options,
          const std::function<WalkAction(const WalkEntry&)>& visit, std::stop_token stop = {});

// A file with more than one link (a hard link), met by a size walk. Its blocks belong to
// every path that leads to it; a caller that counts them once (as du does) keeps these.
struct LinkedFile {
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t allocatedSize = 0;
    friend bool operator==(const LinkedFile&, const LinkedFile&) = default;
};

// lstat allocated size of one entry (st_blocks * 512); 0 when it cannot be read.
std::int64_t allocatedSize(const std::filesystem::path& path);

// The allocated size of everything below a folder (the folder's own entry not counted),
// walked with the given options and walk()'s rules (no link followed, a folder met twice
// counted once, any depth); 0 for a missing or unreadable folder. Folder entries add
// their own blocks only when countFolders is set (as du does). The stop token is tested
// between entries; a stopped walk returns the sum so far.
// Every file counted that has other links is added to *linked when given (each time it is
// met: the sum holds its blocks as often). A WalkError, as walk() throws it, rather than a
// smaller sum when a folder cannot be opened for want of descriptors or memory.
std::int64_t treeAllocatedSize(const std::filesystem::path& folder, const WalkOptions& options,
                               bool countFolders = false, std::stop_token stop = {},
                               std::vector<LinkedFile>* linked = nullptr);

// What `du -sB1` counts for an item: its own blocks and, for a folder, those of every entry
// below it walked with the given options (folders, files and symbolic links alike), a file
// that several links inside the item lead to counted once. 0 for an item that is missing
// or cannot be read. The size of anything moved whole (a folder to the Trash): what the
// item takes on the disk, where it goes. The files with other links that the size counts
// (the item itself when it is one) are added to *linked when given, each once, so a caller
// can count them once across several items too. A stopped walk returns the sum so far.
// A folder met twice inside the item counts once, as du counts every folder it meets once
// when given several items. A WalkError, as walk() throws it, rather than a smaller size.
std::int64_t diskUsage(const std::filesystem::path& item, const WalkOptions& options = {}, std::stop_token stop = {},
                       std::vector<LinkedFile>* linked = nullptr);
// The same for an item whose lstat the caller has just read: one lstat fewer per item. A
// folder that is no longer the one read (another device or inode) counts only its own blocks.
std::int64_t diskUsage(const std::filesystem::path& item, const FileInfo& info, const WalkOptions& options,
                       std::stop_token stop = {}, std::vector<LinkedFile>* linked = nullptr);

}  // namespace ormelin::platform
