/*
 * Tests TrashScanner against a TestEnvironment whose home, fake volumes and mount table all live
 * under one scratch base folder. The fixture builds a home Trash and per-user volume Trash
 * folders; each test then scans and checks which Trash folders become items, their order, their
 * measured sizes and which locations are reported to a LocationLog. Sizes are compared with
 * platform::allocatedSize, platform::treeAllocatedSize or the du tool, so the scanner's measure
 * must agree with them. The clock is fixed, so each item's mtime can be compared exactly.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "cleanup/engine/trash_scanner.h"
#include "engine_test_support.h"
#include "platform/trash.h"
#include "platform/walker.h"
#include "support/du_size.h"
#include "support/test_environment.h"

namespace ormelin::cleanup {
namespace {

using namespace ormelin::cleanup::test;

using ormelin::test::Folder;
using ormelin::test::Symlink;
using ormelin::test::Text;
using ormelin::test::TestEnvironment;
using ormelin::test::writeFixtureEntry;

class TrashScannerTest : public ::testing::Test {
protected:
    // The clock is fixed before any scan, which lets each test expect mtime to equal fixedNow().
    TrashScannerTest() { env.setNow(fixedNow()); }

    // Mounts a fake volume at <base>/media/<name> in the environment's mount table.
    std::filesystem::path addVolume(const std::string& name, const std::string& device)
    {
        auto mountPoint = env.base() / "media" / name;
        std::filesystem::create_directories(mountPoint);
        // Each call appends one line and rewrites the whole mounts file, so volumes added earlier
        // stay listed after the root line the table starts with.
        mounts += device + " " + mountPoint.native() + " ext4 rw 0 0\n";
        std::filesystem::create_directories(env.procRoot() / "self");
        std::ofstream(env.procRoot() / "self/mounts") << mounts;
        return mountPoint;
    }
    // The per-user volume Trash name ends in the environment's user id, so it is the one the
    // scanner looks for.
    std::string trashName() const { return ".Trash-" + std::to_string(env.environment().userId); }
    // The user's Trash folder of a volume holding `entry`: private to the user, as a
    // volume's Trash folder must be to be used.
    void addToVolumeTrash(const std::filesystem::path& volume, const ormelin::test::FixtureEntry& entry)
    {
        writeFixtureEntry(volume / trashName(), entry);
        // owner_all replaces the folder's permissions outright, leaving access to the owner alone.
        std::filesystem::permissions(volume / trashName(), std::filesystem::perms::owner_all);
    }

    std::vector<JunkNode> scan(LocationLog* log = nullptr)
    {
        // Without a log no callback is passed, and the empty stop token never asks for a stop.
        return TrashScanner(CleanupCategory::trashBins, env.environment()).scan(log ? log->callback() : nullptr, {});
    }

    TestEnvironment env;
    std::string mounts = "/dev/vda / ext4 rw 0 0\n";
};

TEST_F(TrashScannerTest, NothingWhenNoTrashHoldsAnything)
{
    // Before any Trash folder exists, the scan offers nothing.
    EXPECT_TRUE(scan().empty());
    // This Trash exists with empty files/ and info/ folders: it holds nothing, so it is reported
    // but gives no item.
    env.addHome({".local/share/Trash/files", Folder{}});
    env.addHome({".local/share/Trash/info", Folder{}});
    LocationLog log;
    EXPECT_TRUE(scan(&log).empty());
    EXPECT_EQ(log.paths.size(), 1u);  // the existing home Trash is reported
}

TEST_F(TrashScannerTest, OffersNonEmptyTrashesLargestFirst)
{
    env.addHome({".local/share/Trash/files/old.bin", 10 * MiB});
    // Backup's Trash holds 20 MiB, Spare's exists but is empty, and NoTrash has none, so only
    // Backup and the home Trash hold anything.
    auto backup = addVolume("Backup", "/dev/vdb1");
    addToVolumeTrash(backup, {"files/movie.bin", 20 * MiB});
    auto spare = addVolume("Spare", "/dev/vdc1");
    addToVolumeTrash(spare, {"files", Folder{}});
    addVolume("NoTrash", "/dev/vdd1");

    LocationLog log;
    auto items = scan(&log);
    // Largest first: Backup's 20 MiB comes before the home Trash's 10 MiB.
    EXPECT_EQ(names(items), (std::vector<std::string>{"Backup Trash", "Local Trash"}));
    for (const auto& item : items) {
        EXPECT_EQ(item.kind, JunkNode::Kind::trashItem);
        EXPECT_TRUE(item.isSelected);
        EXPECT_EQ(item.mtime, fixedNow());
    }
    // Each size is the allocated size of the single file, without the blocks of the Trash folders
    // that stay, as the du test below works out.
    EXPECT_EQ(items[0].sizeBytes, platform::allocatedSize(backup / trashName() / "files/movie.bin"));
    EXPECT_EQ(items[1].sizeBytes, platform::allocatedSize(env.home() / ".local/share/Trash/files/old.bin"));
    // Every Trash that exists is reported, home first; a volume without one is not.
    auto reported = log.relativeTo(env.base());
    EXPECT_EQ(reported, (std::vector<std::string>{"home/.local/share/Trash", "media/Backup/" + trashName(),
                                                  "media/Spare/" + trashName()}));
}

TEST_F(TrashScannerTest, EqualSizesKeepHomeTrashFirst)
{
    // Both Trash folders hold 4 MiB, so the tie keeps scan order, which puts the home Trash first.
    env.addHome({".local/share/Trash/files/a.bin", 4 * MiB});
    auto backup = addVolume("Backup", "/dev/vdb1");
    addToVolumeTrash(backup, {"files/a.bin", 4 * MiB});
    EXPECT_EQ(names(scan()), (std::vector<std::string>{"Local Trash", "Backup Trash"}));
}

TEST_F(TrashScannerTest, ItemsCarryTheEntriesTheyMeasured)
{
    // Every entry counts, hidden ones and package contents too: all of it goes when the
    // Trash is emptied.
    const auto trash = env.home() / ".local/share/Trash";
    env.addHome({".local/share/Trash/files/.profile", 64 * KiB});
    env.addHome({".local/share/Trash/files/Old.app/Contents/MacOS/old", 128 * KiB});
    env.addHome({".local/share/Trash/info/.profile.trashinfo", ormelin::test::Text{"[Trash Info]\nPath=/.profile\n"}});
    auto items = scan();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(items[0].trashContents);
    const auto& contents = *items[0].trashContents;
    EXPECT_EQ(contents.folder, trash);
    // The count is two, .profile and Old.app in files/; the .trashinfo file in info/ does not add
    // to it.
    EXPECT_EQ(contents.itemCount(), 2);
    // Both subtrees are summed, so the blocks of the .trashinfo file count toward the size.
    const auto expected = platform::treeAllocatedSize(trash / "files", {}, true)
        + platform::treeAllocatedSize(trash / "info", {}, true);
    EXPECT_EQ(items[0].sizeBytes, expected);
    EXPECT_EQ(contents.sizeBytes(), expected);
}

// Emptying a Trash folder removes its entries: it measures what du counts of them, and
// that is what the emptying reports. A file that two entries, or two links inside one,
// lead to counts once; folders, hidden entries and links count their own blocks.
TEST_F(TrashScannerTest, ATrashFolderMeasuresWhatDuCountsOfItsEntries)
{
    const auto trash = env.home() / ".local/share/Trash";
    const auto kept = env.addHome({".local/share/Trash/files/kept.bin", 512 * KiB});
    env.addHome({".local/share/Trash/files/folder/.hidden", 64 * KiB});
    env.addHome({".local/share/Trash/files/folder/empty", Folder{}});
    // A link whose target is 300 characters long: it counts by its own blocks, not by what it
    // points to.
    env.addHome({".local/share/Trash/files/folder/far", Symlink{std::string(300, 'x')}});
    env.addHome({".local/share/Trash/files/folder/sub/inner.bin", 16 * KiB});
    env.addHome({".local/share/Trash/info/kept.bin.trashinfo", Text{"[Trash Info]\nPath=/kept.bin\n"}});
    env.addHome({".local/share/Trash/info/folder.trashinfo", Text{"[Trash Info]\nPath=/folder\n"}});
    // A file directly in the Trash folder, outside files/ and info/; du counts it, and it stays in
    // the expected size.
    env.addHome({".local/share/Trash/directorysizes", Text{"1 2 folder\n"}});
    // kept.bin gets two more names and inner.bin one more, so each of these files must count once,
    // as du counts it.
    std::filesystem::create_hard_link(kept, trash / "files/kept again.bin");
    std::filesystem::create_hard_link(kept, trash / "files/folder/sub/kept inside.bin");
    std::filesystem::create_hard_link(trash / "files/folder/sub/inner.bin", trash / "files/folder/inner again.bin");
    const auto du = ormelin::test::duSize(trash);
    // A zero result means du gave nothing to compare with, so the test stops here.
    ASSERT_GT(du, 0) << "du could not be run";
    // The Trash folder and its files/ and info/ stay when it is emptied.
    const auto expected = du - platform::allocatedSize(trash) - platform::allocatedSize(trash / "files")
        - platform::allocatedSize(trash / "info");

    auto items = scan();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(items[0].trashContents);
    EXPECT_EQ(items[0].sizeBytes, expected);
    EXPECT_EQ(items[0].trashContents->sizeBytes(), expected);
    // Emptying the scanned contents must remove every entry and report exactly the bytes the scan
    // promised.
    const auto emptied = platform::Trash(env.environment()).empty(*items[0].trashContents);
    EXPECT_EQ(emptied.failedCount, 0);
    EXPECT_EQ(emptied.removedBytes, expected);
}

TEST_F(TrashScannerTest, AHomeTrashThatIsALinkIsMeasuredThroughIt)
{
    const auto real = env.base() / "elsewhere/Trash";
    writeFixtureEntry(real, {"files/old.bin", 4 * MiB});
    std::filesystem::create_directories(env.home() / ".local/share");
    // The home Trash path is a directory symlink to a folder outside the home.
    std::filesystem::create_directory_symlink(real, env.home() / ".local/share/Trash");
    auto items = scan();
    ASSERT_EQ(names(items), std::vector<std::string>{"Local Trash"});
    // The size is that of the target's file, not the link's own blocks.
    EXPECT_EQ(items[0].sizeBytes, platform::allocatedSize(real / "files/old.bin"));
}

TEST_F(TrashScannerTest, StopsBetweenTrashFolders)
{
    env.addHome({".local/share/Trash/files/old.bin", 1 * MiB});
    std::stop_source stop;
    // The stop is requested before the scan starts, so it throws ScanCancelled instead of
    // returning items.
    stop.request_stop();
    EXPECT_THROW(TrashScanner(CleanupCategory::trashBins, env.environment()).scan(nullptr, stop.get_token()),
                 ScanCancelled);
}

}  // namespace
}  // namespace ormelin::cleanup
