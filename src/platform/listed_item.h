#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <variant>

#include <sys/types.h>

#include "platform/entry_identity.h"
#include "platform/file_system.h"

namespace ormelin::platform {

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

}  // namespace ormelin::platform
