#pragma once

// Helpers shared by the Disk Map tests.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "storage/disk_map_scanner.h"
#include "storage/disk_map_tree.h"
#include "storage/fs_entity.h"

namespace ormelin::storage::test {

// A chain of `depth` nested folders named "d" under root, deeper than PATH_MAX allows to
// name in one path, with one file of content at the bottom. Built through descriptors.
inline void makeDeepChain(const std::filesystem::path& root, int depth, const std::string& bottomFile)
{
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    for (int i = 0; i < depth; ++i) {
        ASSERT_EQ(::mkdirat(fd, "d", 0755), 0);
        int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
        ::close(fd);
        ASSERT_GE(next, 0);
        fd = next;
    }
    int file = ::openat(fd, bottomFile.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::write(file, "x", 1), 1);
    ::close(file);
    ::close(fd);
}

// Flattens the chain into sibling folders so the temporary folder can be removed by path.
inline void flattenDeepChain(const std::filesystem::path& root)
{
    int rootFd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(rootFd, 0);
    std::string current = "d";
    for (int i = 0;; ++i) {
        int fd = ::openat(rootFd, current.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            break;
        std::string next = "flat" + std::to_string(i);
        bool moved = ::renameat(fd, "d", rootFd, next.c_str()) == 0;
        ::close(fd);
        if (!moved)
            break;
        current = next;
    }
    ::close(rootFd);
}

// Children names of a node, in order.
inline std::vector<std::string> childNames(const FSEntity& node)
{
    std::vector<std::string> names;
    for (const auto& c : node.children())
        names.emplace_back(c.name());
    return names;
}

inline FSEntity childNamed(const FSEntity& node, std::string_view name)
{
    for (const auto& c : node.children()) {
        if (c.name() == name)
            return c;
    }
    return {};
}

// Files first, then folders, each group in the order the file system lists them; hidden
// entries too, but no link and no volume bookkeeping folder.
inline std::vector<std::string> expectedOrder(const std::filesystem::path& folder)
{
    std::vector<std::string> files, folders;
    for (const auto& e : platform::listDirectory(folder)) {
        auto name = e.name();
        const auto& skipped = DiskMapScanner::skipNames;
        if (e.type == platform::FileType::symlink || std::find(skipped.begin(), skipped.end(), name) != skipped.end())
            continue;
        (e.type == platform::FileType::directory ? folders : files).push_back(name);
    }
    files.insert(files.end(), folders.begin(), folders.end());
    return files;
}

// What `du -s --block-size=1 -x` counts for a folder: its blocks, its entries' and its
// subfolders', each inode once, on its own device.
inline std::uint64_t duBytes(const std::filesystem::path& folder)
{
    const std::string command = "du -s --block-size=1 -x '" + folder.native() + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "du could not be run";
        return 0;
    }
    unsigned long long bytes = 0;
    if (std::fscanf(pipe, "%llu", &bytes) != 1)
        ADD_FAILURE() << "du printed no total for " << folder;
    ::pclose(pipe);
    return bytes;
}

// The same tree: names, kinds, flags, sizes, counts and children order, all the way down.
inline void expectSameTree(const FSEntity& a, const FSEntity& b)
{
    std::vector<std::pair<FSEntity, FSEntity>> stack{{a, b}};
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        ASSERT_EQ(x.name(), y.name());
        ASSERT_EQ(x.isDirectory(), y.isDirectory()) << x.name();
        ASSERT_EQ(x.isPurgeable(), y.isPurgeable()) << x.name();
        ASSERT_EQ(x.size(), y.size()) << x.name();
        ASSERT_EQ(x.leavesCount(), y.leavesCount()) << x.name();
        auto cx = x.children(), cy = y.children();
        ASSERT_EQ(cx.size(), cy.size()) << x.name();
        for (std::size_t i = 0; i < cx.size(); ++i)
            stack.emplace_back(cx[i], cy[i]);
    }
}

inline std::vector<FSEntity> childrenByName(const FSEntity& folder)
{
    auto children = folder.children();
    std::sort(children.begin(), children.end(),
              [](const FSEntity& a, const FSEntity& b) { return a.name() < b.name(); });
    return children;
}

// The map on show is what a new scan gave: the same names, kinds, protection, sizes and item
// counts all the way down. Children are compared by name: the screens order them by size.
inline void expectAsScanned(const FSEntity& shown, const FSEntity& scanned)
{
    std::vector<std::pair<FSEntity, FSEntity>> stack{{shown, scanned}};
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        const std::string where = x.url().native();
        ASSERT_EQ(x.name(), y.name()) << where;
        EXPECT_EQ(x.isDirectory(), y.isDirectory()) << where;
        EXPECT_EQ(x.isPurgeable(), y.isPurgeable()) << where;
        EXPECT_EQ(x.size(), y.size()) << where;
        EXPECT_EQ(x.leavesCount(), y.leavesCount()) << where;
        const auto cx = childrenByName(x), cy = childrenByName(y);
        std::vector<std::string> nx, ny;
        for (const auto& c : cx)
            nx.emplace_back(c.name());
        for (const auto& c : cy)
            ny.emplace_back(c.name());
        ASSERT_EQ(nx, ny) << where;
        for (std::size_t i = 0; i < cx.size(); ++i)
            stack.emplace_back(cx[i], cy[i]);
    }
}

// The node at a path below the root, name by name; null when the map has none there.
inline FSEntity nodeAt(FSEntity node, const std::string& relative)
{
    std::istringstream names(relative);
    for (std::string name; node && std::getline(names, name, '/');)
        node = childNamed(node, name);
    return node;
}

}  // namespace ormelin::storage::test
