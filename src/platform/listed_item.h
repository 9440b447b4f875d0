#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <sys/types.h>

#include "platform/file_system.h"

namespace ormelin::platform {

// What a listing saw of one entry, enough to know it again: device, inode and type, and for
// a regular file also its length, modification and change times (the change time catches a
// rewrite whose modification time was put back).
struct EntryIdentity {
    FileType type = FileType::other;
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t size = 0;
    std::chrono::system_clock::time_point modified = {};
    std::chrono::system_clock::time_point changed = {};

    static EntryIdentity of(const FileInfo& info);
    // True when `now` (an lstat) is the entry this identity was taken of, unchanged.
    bool matches(const FileInfo& now) const;

    friend bool operator==(const EntryIdentity&, const EntryIdentity&) = default;
};

// A 32-bit digest of an entry's identity (the same fields EntryIdentity checks), for scans
// that keep millions of entries: a different entry passes for the recorded one with odds of
// one in four billion.
struct EntryFingerprint {
    std::uint32_t value = 0;

    static EntryFingerprint of(const FileInfo& info);
    static EntryFingerprint of(const EntryIdentity& identity);
    bool matches(const FileInfo& now) const { return of(now).value == value; }

    friend bool operator==(const EntryFingerprint&, const EntryFingerprint&) = default;
};

// The folder a scan started from: its path as the scan named it, which may lead through a
// link the user made (a home or cache folder on another disk), and the folder it was then.
struct ScanRoot {
    std::filesystem::path path;
    dev_t device = 0;
    ino_t inode = 0;

    // The folder at `path` now, links followed; null when there is no folder there.
    static std::shared_ptr<const ScanRoot> of(const std::filesystem::path& path);

    friend bool operator==(const ScanRoot&, const ScanRoot&) = default;
};

// One item a scan listed: the root it was found from, the way down from there (every folder
// on it a real folder when the scan went through it) and what the item was. A move to the
// Trash acts on this very item or on nothing.
struct ListedItem {
    std::shared_ptr<const ScanRoot> root;
    std::filesystem::path relative;  // below the root; never empty for a listed item
    // What the item was; nothing when the scan could not read it (then only the way to it
    // is checked).
    std::variant<std::monostate, EntryIdentity, EntryFingerprint> recorded;

    // An item found at `path` below `root` (as the scan named both), as lstat saw it; empty
    // when `path` does not lie below the root.
    static ListedItem below(std::shared_ptr<const ScanRoot> root, const std::filesystem::path& path,
                            const FileInfo& info);

    bool isEmpty() const { return !root || relative.empty(); }
    // True when `now` (an lstat) is the item the scan recorded, unchanged.
    bool matches(const FileInfo& now) const;
    // The root's path joined with the relative path.
    std::filesystem::path path() const;

    // Roots are compared by what they hold, not by which copy is shared.
    friend bool operator==(const ListedItem& a, const ListedItem& b);
};

// Decides whether the entry found where a listed item was is still that item.
using EntryCheck = std::function<bool(const FileInfo&)>;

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

}  // namespace ormelin::platform
