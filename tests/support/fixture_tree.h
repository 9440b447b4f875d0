#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <variant>

#include "support/byte_units.h"

namespace ormelin::test {

struct Symlink {
    std::string target;
};
struct Folder {};
struct Text {
    std::string content;
};
// A file of the given length whose blocks are allocated (fallocate), so lstat reports an
// allocated size of at least that length.
struct Allocated {
    std::int64_t bytes;
};
// A sparse file of the given logical length with no blocks allocated.
struct Sparse {
    std::int64_t bytes;
};

struct FixtureEntry {
    using Content = std::variant<Allocated, Text, Folder, Symlink, Sparse>;
    FixtureEntry(std::string path, std::int64_t allocatedBytes) : path(std::move(path)), content(Allocated{allocatedBytes}) {}
    FixtureEntry(std::string path, Content content) : path(std::move(path)), content(std::move(content)) {}
    FixtureEntry(std::string path, Content content, std::chrono::system_clock::time_point modified)
        : path(std::move(path)), content(std::move(content)), modified(modified) {}

    std::string path;  // relative to the tree's root; parents are created
    Content content;
    std::optional<std::chrono::system_clock::time_point> modified;
};

// A fresh temporary folder, removed with everything in it when the object goes away. Unlike
// QTemporaryDir it removes names that are not valid UTF-8 and folders left unreadable.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "ormelin-test");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A tree of files in a fresh temporary folder, removed when the object goes away.
//   FixtureTree t{{"a/big.bin", 4 * MiB}, {"a/link", Symlink{"big.bin"}}, {"empty", Folder{}}};
class FixtureTree {
public:
    FixtureTree();
    FixtureTree(std::initializer_list<FixtureEntry> entries);
    ~FixtureTree();  // gives every folder back its owner permissions, then removes the tree
    FixtureTree(const FixtureTree&) = delete;
    FixtureTree& operator=(const FixtureTree&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return root_ / relative; }

    // Adds one more entry; returns its full path.
    std::filesystem::path add(const FixtureEntry& entry);
    // Sets the modification (and access) time of an existing entry without following links.
    void setModified(const std::filesystem::path& relative, std::chrono::system_clock::time_point when);
    // chmod of an existing entry (restored to 0755 before removal so cleanup works).
    void setMode(const std::filesystem::path& relative, unsigned mode);

    // lstat allocated size (st_blocks * 512) of an entry, for expectations.
    std::int64_t allocated(const std::filesystem::path& relative) const;

private:
    ScratchFolder dir_;
    std::filesystem::path root_;
};

// Writes one fixture entry under an arbitrary root (used by FixtureTree and TestEnvironment).
std::filesystem::path writeFixtureEntry(const std::filesystem::path& root, const FixtureEntry& entry);
// Makes every folder under root readable and writable again so the tree can be removed.
void restorePermissions(const std::filesystem::path& root);
void setModifiedTime(const std::filesystem::path& path, std::chrono::system_clock::time_point when);
// Returns once the file system's clock has passed the entry's change time, so that any next
// change of the entry shows in its times (they tick in steps of a few milliseconds).
void waitUntilChangesShow(const std::filesystem::path& path);

}  // namespace ormelin::test
