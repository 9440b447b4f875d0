/*
 * Tests the finder walk. existingHomeRoots keeps the asked-for home names that exist, in the order
 * asked. walkFinderRoots hands each kept entry of its roots to a callback, filtered by a
 * FinderWalkRule of depth, directory rule, extensions and minimum allocation, and in the order of
 * a sequential walk whatever the thread count. It also survives unreadable folders and odd names,
 * follows a root link, obeys a stop token, and SeenFiles takes each device and inode pair once.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/walker.h"
#include "storage/finder_walk.h"
#include "stash_fixtures.h"
#include "support/fixture_tree.h"
#include "support/test_environment.h"

namespace ormelin::storage {
namespace {

using ormelin::test::Folder;
using ormelin::test::Symlink;
using ormelin::test::Text;

// Collects each handed-over path relative to base, in the order the walk gives them; tests that
// check only membership sort the result themselves.
std::vector<std::string> walked(const std::vector<std::filesystem::path>& roots, const FinderWalkRule& rule,
                                const std::filesystem::path& base)
{
    std::vector<std::string> out;
    walkFinderRoots(roots, rule, [&](const FinderEntry& e) {
        // lexically_relative only compares path text, so an entry under a linked root keeps the
        // link's name, as in "Downloads/file.txt".
        out.push_back(std::filesystem::path(e.path).lexically_relative(base).native());
    });
    return out;
}

TEST(StashFinderWalk, HomeRootsKeepTheirOrderAndLeaveOutMissingOnes)
{
    ormelin::test::TestEnvironment env;
    env.addHome({"Documents", Folder{}});
    env.addHome({"Downloads", Folder{}});
    env.addHome({"Desktop", Text{"not a folder, still exists"}});
    // Movies does not exist and is dropped; Desktop is a plain file but exists, so it stays, and
    // the result follows this list's order, not the order of creation.
    auto roots = existingHomeRoots(env.environment(), {"Downloads", "Desktop", "Documents", "Movies"});
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0], env.home() / "Downloads");
    EXPECT_EQ(roots[1], env.home() / "Desktop");
    EXPECT_EQ(roots[2], env.home() / "Documents");
}

TEST(StashFinderWalk, WhatTheWalkHandsOver)
{
    // No case ever expects the hidden entries or anything inside Tool.app, so every rule below
    // leaves them out.
    ormelin::test::FixtureTree t{
        {"r/a.txt", Text{"a"}},
        {"r/1/2/3/4/5/6/7/depth8.txt", Text{"8"}},
        {"r/1/2/3/4/5/6/7/8/depth9.txt", Text{"9"}},
        {"r/.hidden.txt", Text{"h"}},
        {"r/.cache/inside.txt", Text{"h"}},
        {"r/Tool.app/Contents/MacOS/tool", Text{"p"}},
        {"r/Photo.JPG", Text{"j"}},
        {"r/scan.Tiff", Text{"t"}},
        {"r/photo.jpe", Text{"x"}},
        {"r/noext", Text{"x"}},
        {"r/folder.jpg/inner.png", Text{"x"}},
        {"r/link.txt", Symlink{"a.txt"}},
        {"r/loop", Symlink{"."}},
        {"r/big.bin", 64 * ormelin::test::KiB},
    };
    ::mkfifo((t / "r/pipe.txt").c_str(), 0644);
    // The FIFO is listed only under nonDirectoriesAreFiles, like the two links; regularFilesOnly
    // drops all three.
    const auto root = t / "r";

    struct Case {
        const char* name;
        FinderWalkRule rule;
        std::vector<std::string> expected;  // sorted
    };
    // Extensions are given lowercase and without a dot, yet "Photo.JPG" and "scan.Tiff" match
    // while "photo.jpe" does not; folder.jpg is a folder, so only its inner.png counts.
    const std::vector<std::string_view> images = {"jpg", "png", "tiff"};
    // Depth counts path components below the root: "1/2/3/4/5/6/7/depth8.txt" has 8 and passes
    // maxDepth 8, while the depth9 file needs maxDepth 9.
    const Case cases[] = {
        {"files and others",
         {.maxDepth = 8, .directoryRule = DirectoryRule::nonDirectoriesAreFiles, .extensions = {}},
         {"1/2/3/4/5/6/7/depth8.txt", "Photo.JPG", "a.txt", "big.bin", "folder.jpg/inner.png", "link.txt", "loop",
          "noext", "photo.jpe", "pipe.txt", "scan.Tiff"}},
        {"regular files only",
         {.maxDepth = 8, .directoryRule = DirectoryRule::regularFilesOnly, .extensions = {}},
         {"1/2/3/4/5/6/7/depth8.txt", "Photo.JPG", "a.txt", "big.bin", "folder.jpg/inner.png", "noext",
          "photo.jpe", "scan.Tiff"}},
        {"image extensions, any case",
         {.maxDepth = 8, .directoryRule = DirectoryRule::regularFilesOnly, .extensions = images},
         {"Photo.JPG", "folder.jpg/inner.png", "scan.Tiff"}},
        {"depth 9 allowed",
         {.maxDepth = 9, .directoryRule = DirectoryRule::regularFilesOnly, .extensions = {}},
         {"1/2/3/4/5/6/7/8/depth9.txt", "1/2/3/4/5/6/7/depth8.txt", "Photo.JPG", "a.txt", "big.bin",
          "folder.jpg/inner.png", "noext", "photo.jpe", "scan.Tiff"}},
        {"at least 8 KiB allocated",
         {.maxDepth = 8, .directoryRule = DirectoryRule::nonDirectoriesAreFiles, .extensions = {},
          .minAllocatedSize = 8 * ormelin::test::KiB},
         {"big.bin"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto got = walked({root}, c.rule, root);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.expected);
    }
}

// Folders are listed by several threads, yet entries come in the order of a sequential walk
// depth first, siblings in listing order: which of two hard links a finder keeps and the
// order of a group's members depend on it.
TEST(StashFinderWalk, HandsOverInTheOrderOfASequentialWalk)
{
    // Each r/aA/bB folder gets (A+B)%4 files, 43 in all, plus six "top" files, making 49 within
    // depth 3; each c/deepB sits at depth 4 and is cut off.
    ormelin::test::FixtureTree t;
    for (int a = 0; a < 6; ++a) {
        for (int b = 0; b < 5; ++b) {
            const auto folder = "r/a" + std::to_string(a) + "/b" + std::to_string(b);
            for (int f = 0; f < (a + b) % 4; ++f)
                t.add({folder + "/f" + std::to_string(f), Text{"x"}});
            t.add({folder + "/c/deep" + std::to_string(b), Text{"y"}});
        }
        t.add({"r/a" + std::to_string(a) + "/top", Text{"z"}});
    }
    t.add({"r/Tool.app/inside", Text{"p"}});
    const auto root = t / "r";

    // The reference walk skips hidden entries and package contents with the same depth, so it must
    // match the finder rule's output exactly.
    platform::WalkOptions options;
    options.skipHidden = true;
    options.skipPackageContents = true;
    options.maxDepth = 3;
    std::vector<std::string> sequential;
    platform::walk(root, options, [&](const platform::WalkEntry& e) {
        if (!e.info.isDirectory())
            sequential.push_back(e.path.lexically_relative(root).native());
        return platform::WalkAction::proceed;
    });
    ASSERT_GT(sequential.size(), 40u);
    // Compared unsorted: one thread and four must both reproduce the sequential order, not merely
    // the same set.
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        FinderWalkRule rule{.maxDepth = 3, .directoryRule = DirectoryRule::regularFilesOnly, .extensions = {},
                            .minAllocatedSize = 0, .threads = threads};
        EXPECT_EQ(walked({root}, rule, root), sequential);
    }
}

TEST(StashFinderWalk, RootsInOrderFoldersBeforeTheirNextSibling)
{
    ormelin::test::FixtureTree t{{"b/x/1.txt", Text{"1"}}, {"b/x/2.txt", Text{"2"}}, {"a/only.txt", Text{"a"}}};
    FinderWalkRule rule;
    // Roots are passed b first, then a, so all of b's entries must come before a's single file.
    auto got = walked({t / "b", t / "a"}, rule, t.root());
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got.back(), "a/only.txt");  // every entry of the first root comes first
}

TEST(StashFinderWalk, SurvivesBadInput)
{
    ormelin::test::FixtureTree t{{"r/ok.txt", Text{"ok"}}, {"r/locked/secret.txt", Text{"s"}}};
    // A name that is not valid UTF-8 is handed over with its exact bytes.
    const std::string badName = std::string("caf\xe9-\xff.txt");
    ormelin::test::writeFixtureEntry(t / "r", {badName, Text{"latin-1"}});
    // Where permissions are enforced, mode 0 makes r/locked unreadable; the walk must skip its
    // contents and still return the rest.
    if (ormelin::test::permissionsEnforced())
        t.setMode("r/locked", 0);

    FinderWalkRule rule{.maxDepth = 8, .directoryRule = DirectoryRule::regularFilesOnly, .extensions = {}};
    auto got = walked({t / "r"}, rule, t / "r");
    std::sort(got.begin(), got.end());
    std::vector<std::string> expected = {badName, "ok.txt"};
    if (!ormelin::test::permissionsEnforced())
        expected.push_back("locked/secret.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);

    // Restores access so the fixture's cleanup can remove the locked folder and its file.
    if (ormelin::test::permissionsEnforced())
        t.setMode("r/locked", 0755);
    ::unlink((t / "r" / badName).c_str());  // the temporary folder's own cleanup cannot name it
}

TEST(StashFinderWalk, ARootThatIsALinkIsWalkedAtItsTarget)
{
    // The root is a link to elsewhere, and its file is reached through the link.
    ormelin::test::FixtureTree t{{"elsewhere/file.txt", Text{"x"}}, {"Downloads", Symlink{"elsewhere"}}};
    // Handed over under the link, as the Downloads finder lists the folder.
    EXPECT_EQ(walked({t / "Downloads"}, FinderWalkRule{}, t.root()), std::vector<std::string>{"Downloads/file.txt"});
}

TEST(StashFinderWalk, StopsWhenAsked)
{
    ormelin::test::FixtureTree t{{"r/a.txt", Text{"a"}}, {"r/b.txt", Text{"b"}}, {"r/c.txt", Text{"c"}}};
    std::stop_source stop;
    int seen = 0;
    // The return value tells whether the walk ran to the end; a stop requested in the first
    // callback must keep the other two files from arriving.
    bool finished = walkFinderRoots({t / "r"}, FinderWalkRule{}, [&](const FinderEntry&) {
        if (++seen == 1)
            stop.request_stop();
    }, stop.get_token());
    EXPECT_FALSE(finished);
    EXPECT_EQ(seen, 1);
}

// A file is taken the first time only, known by device and inode together (the same inode
// number on another device is another file), also after the set has grown many times.
TEST(StashFinderWalk, SeenFilesTakesEachFileOnce)
{
    // Only device and inode are set, since those two alone identify a file for SeenFiles.
    auto file = [](dev_t device, ino_t inode) {
        platform::FileInfo info;
        info.device = device;
        info.inode = inode;
        return info;
    };
    SeenFiles seen;
    struct Case {
        dev_t device;
        ino_t inode;
        bool first;
    };
    // The same inode 10 on devices 1 and 2 counts as two files; the all-zero pair is accepted once
    // like any other.
    const std::vector<Case> cases = {{1, 10, true}, {1, 10, false}, {2, 10, true}, {1, 11, true},
                                     {0, 0, true},  {0, 0, false},  {2, 10, false}};
    for (const auto& c : cases)
        EXPECT_EQ(seen.firstTime(file(c.device, c.inode)), c.first) << c.device << ":" << c.inode;
    // Twenty thousand new inodes on device 3 force the set to grow many times; each must still be
    // first exactly once.
    for (ino_t inode = 1000; inode < 21000; ++inode)
        ASSERT_TRUE(seen.firstTime(file(3, inode))) << inode;
    for (ino_t inode = 1000; inode < 21000; ++inode)
        ASSERT_FALSE(seen.firstTime(file(3, inode))) << inode;
    // The early entries must survive that growth and still be refused.
    for (const auto& c : cases)
        EXPECT_FALSE(seen.firstTime(file(c.device, c.inode))) << c.device << ":" << c.inode;
}

}  // namespace
}  // namespace ormelin::storage
