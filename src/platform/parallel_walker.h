#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "platform/entry_identity.h"
#include "platform/file_system.h"

namespace ormelin::platform {

struct ParallelWalkOptions {
    int threads = 0;                    // 0: one per usable processor (at most 8); 1: the calling thread only
    bool skipHidden = true;             // names starting with "." are not listed
    std::vector<std::string> skipNames; // exact names that are not listed
    bool stayOnDevice = true;           // never enter a folder on another device than the root
    bool statLinks = false;             // lstat symbolic links too, for the blocks they take themselves
};

// One listed entry of a folder. Folders (and symbolic links unless statLinks is set) come
// from the listing's type and are not lstat'ed (hasInfo false); every other entry is
// lstat'ed for its sizes and identity.
struct FolderEntry {
    std::string_view name;
    FileType type = FileType::other;
    bool hasInfo = false;              // lstat worked
    std::int64_t allocatedSize = 0;    // st_blocks * 512
    std::int64_t logicalSize = 0;      // st_size
    dev_t device = 0;
    ino_t inode = 0;
    std::uint32_t links = 0;           // hard links to the inode
    mode_t mode = 0;
    uid_t owner = 0;
    std::chrono::system_clock::time_point modified = {};
    std::chrono::system_clock::time_point accessed = {};
    std::chrono::system_clock::time_point changed = {};

    // What a move to the Trash checks the entry against (meaningful when hasInfo).
    EntryIdentity identity() const
    {
        return {.type = type, .device = device, .inode = inode, .size = logicalSize, .modified = modified,
                .changed = changed};
    }
    // The entry as lstat gave it (meaningful when hasInfo).
    FileInfo info() const
    {
        return {.type = type, .logicalSize = logicalSize, .allocatedSize = allocatedSize, .modified = modified,
                .accessed = accessed, .changed = changed, .device = device, .inode = inode, .links = links,
                .mode = mode, .owner = owner};
    }
};

// What the visitor of one folder sees: its listing, and the way to enter subfolders.
class FolderVisit {
public:
    std::uint64_t token() const { return token_; }
    // The visited folder itself, as it was opened.
    dev_t device() const { return device_; }
    ino_t inode() const { return inode_; }
    std::span<const FolderEntry> entries() const { return entries_; }
    // The blocks the folder itself takes (st_blocks * 512 of the open folder).
    std::int64_t folderAllocatedSize() const { return folderAllocatedSize_; }
    // Asks the walk to list the folder entries()[index] later, handing it `token`.
    void enter(std::size_t index, std::uint64_t token) { entered_.push_back({index, token}); }

    struct Entered {
        std::size_t index;
        std::uint64_t token;
    };
    // For the walk: starts a new folder, and reads the subfolders asked for.
    void begin(std::uint64_t token, std::span<const FolderEntry> entries, dev_t device = 0, ino_t inode = 0,
               std::int64_t folderAllocatedSize = 0)
    {
        token_ = token;
        entries_ = entries;
        device_ = device;
        inode_ = inode;
        folderAllocatedSize_ = folderAllocatedSize;
        entered_.clear();
    }
    const std::vector<Entered>& entered() const { return entered_; }

private:
    std::uint64_t token_ = 0;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::span<const FolderEntry> entries_;
    std::int64_t folderAllocatedSize_ = 0;
    std::vector<Entered> entered_;
};

// Lists a folder tree with several threads: each folder is listed once (one getdents pass,
// lstat of the non-folder entries only, in batches) and handed to the visitor, which chooses the
// subfolders to enter. The visitor runs on several threads at once, one folder per call.
// Folders are opened relative to an already open ancestor, so trees deeper than PATH_MAX
// are walked too, with a bounded number of open descriptors. Symbolic links are never
// followed; a folder that is gone, closed to this user or no folder now, or that lies on
// another device when stayOnDevice is set, is not visited. One that cannot be opened for
// any other reason (the process out of descriptors or memory, a disk error) stops the walk,
// and run() then throws a WalkError (walk_error.h) rather than return as if it had seen
// the whole tree. A folder met a second time (the same device and
// inode: a bind mount of a folder of the same disk, or of an ancestor) is visited once, as
// du counts it. Each worker goes depth first, so with one thread the
// visits come in the order of a sequential pre-order walk. With more, a worker lists a few
// folders before it stats their files together (one system call for them all) and visits
// them in turn.
class ParallelWalker {
public:
    explicit ParallelWalker(ParallelWalkOptions options = {});

    // Visits root (which must be a folder; symbolic links in it are resolved) with rootToken,
    // then every folder the visitors enter. Returns false when the stop token ended the walk.
    bool run(const std::filesystem::path& root, std::uint64_t rootToken,
             const std::function<void(FolderVisit&)>& visit, std::stop_token stop = {}) const;

    // Worker count run() uses.
    int threadCount() const;

private:
    ParallelWalkOptions options_;
};

}  // namespace ormelin::platform
