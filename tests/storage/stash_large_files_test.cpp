/*
 * Checks LargeFilesScanner on fake homes made by TestEnvironment: which files it lists and in what
 * order, where it looks for videos, and that a missing root does not stop it. Each case writes
 * files with given allocated sizes below the home and scans. It then compares the full paths of
 * the results with the expected home-relative paths joined to the home.
 */
#include <gtest/gtest.h>

#include "stash_fixtures.h"
#include "storage/large_files_scanner.h"
#include "support/test_environment.h"

namespace ormelin::storage {
namespace {

using ormelin::test::MiB;
using ormelin::test::Sparse;

// Files are listed from exactly this many allocated bytes up; the cases sit just at this value and
// just below it.
constexpr std::int64_t limit = 100 * MiB;

TEST(StashLargeFiles, WhatIsListed)
{
    struct Case {
        const char* name;
        std::vector<ormelin::test::FixtureEntry> home;
        std::vector<std::string> expected;  // home-relative, in result order
    };
    // In order: a file one 4096-byte block under the limit is too small, and a sparse file counts
    // only its allocated blocks. A path of eight components below the root is listed, but nine is
    // not. Music is not a root. Among the ties, Downloads comes before Desktop.
    const Case cases[] = {
        {"exactly at the limit", {{"Movies/at.bin", limit}}, {"Movies/at.bin"}},
        {"one block below", {{"Movies/below.bin", limit - 4096}}, {}},
        {"sparse: long but not allocated", {{"Movies/sparse.bin", Sparse{2 * limit}}}, {}},
        {"depth 8 and 9",
         {{"Documents/a/b/c/d/e/f/g/big.bin", limit}, {"Documents/a/b/c/d/e/f/g/h/big.bin", limit}},
         {"Documents/a/b/c/d/e/f/g/big.bin"}},
        {"inside a bundle", {{"Downloads/Tool.app/Contents/big.bin", limit}}, {}},
        {"hidden file and hidden folder", {{"Desktop/.big.bin", limit}, {"Desktop/.stash/big.bin", limit}}, {}},
        {"not a root", {{"Music/big.bin", limit}}, {}},
        {"largest first, ties in root order",
         {{"Desktop/tie.bin", limit}, {"Downloads/tie.bin", limit}, {"Movies/huge.bin", limit + MiB}},
         {"Movies/huge.bin", "Downloads/tie.bin", "Desktop/tie.bin"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ormelin::test::TestEnvironment env;
        for (const auto& entry : c.home)
            env.addHome(entry);
        auto items = LargeFilesScanner{}.scan(env.environment());
        std::vector<std::string> expected;
        for (const auto& rel : c.expected)
            expected.push_back((env.home() / rel).native());
        EXPECT_EQ(test::paths(items), expected);
        for (const auto& item : items) {
            EXPECT_EQ(item.category, ClutterCategory::largeFiles);
            // Sizes are the allocated bytes, large files carry no group key, and both dates are
            // set.
            EXPECT_EQ(item.sizeBytes, test::allocatedOf(item.url));
            EXPECT_FALSE(item.groupKey);
            EXPECT_TRUE(item.modified && item.lastAccessed);
        }
    }
}

// Linux keeps videos in the user's Videos folder: the one user-dirs.dirs names, else
// ~/Videos. A folder switched off (named as the home itself) is not looked in, and a file
// two folders lead to is listed once.
TEST(StashLargeFiles, TheVideosFolderIsLookedIn)
{
    struct Case {
        const char* name;
        std::optional<std::string> userDirs;  // the text of user-dirs.dirs; none: no file
        std::vector<ormelin::test::FixtureEntry> home;
        std::vector<std::string> expected;  // home-relative, in result order
    };
    // In "the folder it names", ~/Videos is not looked in once the file names another folder. The
    // home's own big.bin in "switched off" shows that the home itself is not scanned. The last two
    // folders are also reached through Documents or Movies, yet each file appears only once.
    const Case cases[] = {
        {"no user-dirs.dirs", std::nullopt, {{"Videos/film.mkv", limit}}, {"Videos/film.mkv"}},
        {"the folder it names",
         "XDG_VIDEOS_DIR=\"$HOME/Vid\xC3\xA9os\"\n",
         {{"Vid\xC3\xA9os/film.mkv", limit + MiB}, {"Videos/other.mkv", limit}},
         {"Vid\xC3\xA9os/film.mkv"}},
        {"switched off", "XDG_VIDEOS_DIR=\"$HOME/\"\n", {{"Videos/film.mkv", limit}, {"big.bin", limit}}, {}},
        {"inside Documents", "XDG_VIDEOS_DIR=\"$HOME/Documents/Videos\"\n",
         {{"Documents/Videos/film.mkv", limit}}, {"Documents/Videos/film.mkv"}},
        {"the same as Movies", "XDG_VIDEOS_DIR=\"$HOME/Movies\"\n", {{"Movies/film.mkv", limit}},
         {"Movies/film.mkv"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ormelin::test::TestEnvironment env;
        for (const auto& entry : c.home)
            env.addHome(entry);
        if (c.userDirs)
            ormelin::test::writeFixtureEntry(env.environment().configHome,
                                             {"user-dirs.dirs", ormelin::test::Text{*c.userDirs}});
        std::vector<std::string> expected;
        for (const auto& rel : c.expected)
            expected.push_back((env.home() / rel).native());
        EXPECT_EQ(test::paths(LargeFilesScanner{}.scan(env.environment())), expected);
    }

    // An absolute folder outside the home.
    ormelin::test::TestEnvironment env;
    // Here the file names an absolute path instead of one below $HOME.
    const auto films = ormelin::test::writeFixtureEntry(env.base(), {"media/films/film.mkv", limit});
    ormelin::test::writeFixtureEntry(
        env.environment().configHome,
        {"user-dirs.dirs", ormelin::test::Text{"XDG_VIDEOS_DIR=\"" + (env.base() / "media/films").native() + "\"\n"}});
    EXPECT_EQ(test::paths(LargeFilesScanner{}.scan(env.environment())), std::vector<std::string>{films.native()});
}

TEST(StashLargeFiles, AMissingRootLeavesTheOthers)
{
    // Only Documents exists among the roots; the others are missing, and the scan still lists its
    // file.
    ormelin::test::TestEnvironment env;
    env.addHome({"Documents/big.bin", limit});
    auto items = LargeFilesScanner{}.scan(env.environment());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].url, env.home() / "Documents/big.bin");
}

}  // namespace
}  // namespace ormelin::storage
