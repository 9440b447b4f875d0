/*
 * Checks DownloadsFolderScanner: scan() lists each visible top entry of ~/Downloads with its
 * allocated size, a folder summed as du counts it, and folderSize() sums trees that hold odd
 * names, a link loop, a locked folder or five thousand levels. Unreadable entries are still listed
 * with a size of 0 and no times.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "stash_fixtures.h"
#include "storage/downloads_folder_scanner.h"
#include "support/test_environment.h"

namespace ormelin::storage {
namespace {

using ormelin::test::Folder;
using ormelin::test::KiB;
using ormelin::test::Text;

TEST(StashDownloads, EveryVisibleTopEntryWithItsSize)
{
    ormelin::test::TestEnvironment env;
    env.addHome({"Downloads/note.txt", Text{"abc"}});
    env.addHome({"Downloads/empty", Folder{}});
    env.addHome({"Downloads/pair/one.bin", 8 * KiB});
    env.addHome({"Downloads/pair/.two.bin", 16 * KiB});  // hidden, still counts for its folder
    env.addHome({"Downloads/Tool.app/Contents/MacOS/tool", 12 * KiB});
    // A hidden top entry is left out, so four items are listed.
    env.addHome({"Downloads/.hidden.bin", 64 * KiB});
    const auto d = env.home() / "Downloads";

    auto items = DownloadsFolderScanner{}.scan(env.environment());
    ASSERT_EQ(items.size(), 4u);
    // A folder as du counts it: its own blocks and its folders' with the files.
    EXPECT_EQ(items[0].url, d / "pair");
    EXPECT_EQ(items[0].sizeBytes, test::allocatedOf(d / "pair") + test::allocatedOf(d / "pair/one.bin") +
                                      test::allocatedOf(d / "pair/.two.bin"));
    EXPECT_EQ(items[1].url, d / "Tool.app");
    EXPECT_EQ(items[1].sizeBytes, test::allocatedOf(d / "Tool.app") + test::allocatedOf(d / "Tool.app/Contents") +
                                      test::allocatedOf(d / "Tool.app/Contents/MacOS") +
                                      test::allocatedOf(d / "Tool.app/Contents/MacOS/tool"));
    EXPECT_EQ(items[2].url, d / "note.txt");
    EXPECT_EQ(items[2].sizeBytes, test::allocatedOf(d / "note.txt"));
    // Above the 3 bytes of text, since sizes count allocated blocks.
    EXPECT_GT(items[2].sizeBytes, 3);
    EXPECT_EQ(items[3].url, d / "empty");
    EXPECT_EQ(items[3].sizeBytes, test::allocatedOf(d / "empty"));
    EXPECT_EQ((std::vector<bool>{items[0].isDirectory, items[1].isDirectory, items[2].isDirectory, items[3].isDirectory}),
              (std::vector<bool>{true, true, false, true}));
    for (const auto& item : items) {
        EXPECT_EQ(item.category, ClutterCategory::downloads);
        // Downloads items carry no group key and do have a modified time.
        EXPECT_FALSE(item.groupKey);
        EXPECT_TRUE(item.modified);
    }
}

TEST(StashDownloads, MissingFolderGivesNothing)
{
    ormelin::test::TestEnvironment env;
    // A missing Downloads folder gives an empty list.
    EXPECT_TRUE(DownloadsFolderScanner{}.scan(env.environment()).empty());
}

TEST(StashDownloads, EntriesWhoseDetailsCannotBeReadAreListedWithoutThem)
{
    // Where the running user is not held to permissions, the chmod below would not lock anything.
    if (!ormelin::test::permissionsEnforced())
        GTEST_SKIP() << "permissions are not enforced for this user";
    ormelin::test::TestEnvironment env;
    env.addHome({"Downloads/a.bin", 8 * KiB});
    env.addHome({"Downloads/b", Folder{}});
    ::chmod((env.home() / "Downloads").c_str(), 0644);  // listable, but nothing in it can be looked at
    auto items = DownloadsFolderScanner{}.scan(env.environment());
    ::chmod((env.home() / "Downloads").c_str(), 0755);
    // Both entries are listed, each with a size of 0 and neither time.
    ASSERT_EQ(items.size(), 2u);
    for (const auto& item : items) {
        EXPECT_EQ(item.sizeBytes, 0);
        EXPECT_FALSE(item.modified);
        EXPECT_FALSE(item.lastAccessed);
    }
}

TEST(StashDownloads, FolderSizeOfOddAndUnreadableTrees)
{
    ormelin::test::TestEnvironment env;
    const auto d = env.home() / "Downloads";
    env.addHome({"Downloads/odd/" + std::string("\xff\xfe.bin"), 8 * KiB});
    // A link to its own parent: only the link's own blocks count, as the expected sum shows.
    env.addHome({"Downloads/odd/loop", ormelin::test::Symlink{".."}});
    env.addHome({"Downloads/odd/locked/inner.bin", 8 * KiB});
    if (ormelin::test::permissionsEnforced())
        ::chmod((d / "odd/locked").c_str(), 0);
    const auto size = DownloadsFolderScanner::folderSize(d / "odd");
    // Restored before the check so the tree can be removed afterwards.
    if (ormelin::test::permissionsEnforced())
        ::chmod((d / "odd/locked").c_str(), 0755);
    // The folder's own blocks and the locked folder's entry count; what cannot be read inside it not.
    std::int64_t expected = test::allocatedOf(d / "odd") + test::allocatedOf(d / "odd/locked") +
                            test::allocatedOf(d / "odd" / "\xff\xfe.bin") + test::allocatedOf(d / "odd/loop");
    // Only when permissions are not enforced can the locked folder's file be read and counted.
    if (!ormelin::test::permissionsEnforced())
        expected += test::allocatedOf(d / "odd/locked/inner.bin");
    EXPECT_EQ(size, expected);
    // A missing path gives 0.
    EXPECT_EQ(DownloadsFolderScanner::folderSize(d / "missing"), 0);
    ::unlink((d / "odd" / "\xff\xfe.bin").c_str());  // the temporary folder's own cleanup cannot name it
}

TEST(StashDownloads, FolderSizeOfAFiveThousandLevelTree)
{
    // Built in memory-backed storage where there is some: removing 5,000 folders from a
    // disk takes seconds.
    QTemporaryDir dir(QDir("/dev/shm").exists() ? "/dev/shm/stash-deep-XXXXXX" : QString());
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path root(dir.path().toStdString());
    test::DeepChain chain(root, 5000, "bottom.bin");
    test::writeBytes(root / "d/top.bin", std::string(100, 'x'));
    // Only a lower bound is checked: the sum must at least include the top file's blocks.
    EXPECT_GE(DownloadsFolderScanner::folderSize(root), test::allocatedOf(root / "d/top.bin"));
    ::unlink((root / "d/top.bin").c_str());
}

}  // namespace
}  // namespace ormelin::storage
