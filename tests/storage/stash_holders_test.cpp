// After a move, what the Stash offers of the folders that held the moved items is measured
// again, and a move says what left as it left, whatever the scan measured.
#include <gtest/gtest.h>

#include <QTest>

#include "disk_map_test_support.h"
#include "stash_fixtures.h"
#include "storage/disk_map_coordinator.h"
#include "storage/stash_coordinator.h"
#include "support/du_size.h"
#include "support/test_environment.h"

namespace ormelin::storage {
namespace {

using ormelin::test::KiB;
namespace fs = std::filesystem;

// A Downloads folder of two parts, one of them also kept in Documents: a duplicate.
struct DatasetHome {
    ormelin::test::TestEnvironment env;
    fs::path folder = env.home() / "Downloads/Old Dataset";
    DatasetHome()
    {
        const auto first = test::patternBytes(200'000, 1);
        test::writeBytes(folder / "part-1.csv", first);
        test::writeBytes(folder / "part-2.csv", test::patternBytes(150'000, 2));
        test::writeBytes(env.home() / "Documents/part-1.csv", first);
        test::writeBytes(env.home() / "Downloads/notes.txt", "notes");
    }
};

bool readyToUse(const StashCoordinator& stash)
{
    return QTest::qWaitFor([&] { return std::holds_alternative<StashCoordinator::Ready>(stash.state()); }, 20000);
}

const ClutterItem* listed(const StashCoordinator& stash, ClutterCategory category, const fs::path& path)
{
    const auto found = stash.items().find(category);
    if (found == stash.items().end())
        return nullptr;
    for (const auto& item : found->second) {
        if (item.url == path)
            return &item;
    }
    return nullptr;
}

StashCoordinator::TrashOutcome moveSelection(StashCoordinator& stash)
{
    stash.trashSelected();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !stash.isTrashing(); }, 20000));
    return stash.lastTrashOutcome();
}

TEST(StashHolders, AFolderThatHeldAMovedCopyShowsItsNewSizeAndMovesWithWhatItHoldsThen)
{
    DatasetHome home;
    StashCoordinator stash(home.env.environment());
    stash.scan();
    ASSERT_TRUE(readyToUse(stash));
    const auto* dataset = listed(stash, ClutterCategory::downloads, home.folder);
    ASSERT_TRUE(dataset);
    EXPECT_EQ(dataset->sizeBytes, ormelin::test::duSize(home.folder));

    // The copy inside the folder moves from Duplicates: the folder is measured again.
    stash.setTab(ClutterCategory::duplicates);
    const auto part1 = home.folder / "part-1.csv";
    const auto part1Bytes = test::allocatedOf(part1);
    stash.toggle(part1.native());
    const auto first = moveSelection(stash);
    ASSERT_EQ(first.movedIDs, std::vector<std::string>{part1.native()});
    EXPECT_EQ(first.freedBytes, part1Bytes);
    dataset = listed(stash, ClutterCategory::downloads, home.folder);
    ASSERT_TRUE(dataset);
    EXPECT_EQ(dataset->sizeBytes, ormelin::test::duSize(home.folder));

    // Another program adds to the folder: the move says what left, measured as it moved.
    test::writeBytes(home.folder / "part-3.csv", test::patternBytes(70'000, 3));
    const auto leaving = ormelin::test::duSize(home.folder);
    stash.setTab(ClutterCategory::downloads);
    stash.toggle(home.folder.native());
    EXPECT_EQ(stash.selectedBytes(), dataset->sizeBytes);
    const auto second = moveSelection(stash);
    ASSERT_EQ(second.movedIDs, std::vector<std::string>{home.folder.native()});
    EXPECT_EQ(second.freedBytes, leaving);
    EXPECT_EQ(stash.lastFreedBytes(), leaving);
    EXPECT_FALSE(listed(stash, ClutterCategory::downloads, home.folder));
}

TEST(StashHolders, TheListsFollowAMoveOfTheDiskMap)
{
    DatasetHome home;
    StashCoordinator stash(home.env.environment());
    stash.scan();
    ASSERT_TRUE(readyToUse(stash));
    stash.setTab(ClutterCategory::downloads);
    DiskMapCoordinator map(home.env.environment());
    map.startScan(home.env.home());
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::holds_alternative<DiskMapCoordinator::Ready>(map.state()); }, 20000));

    // The map moves one part out of the folder, and the other copy of it.
    const auto root = std::get<DiskMapCoordinator::Ready>(map.state()).root();
    map.toggle(test::nodeAt(root, "Downloads/Old Dataset/part-1.csv").id());
    map.toggle(test::nodeAt(root, "Documents/part-1.csv").id());
    map.trashSelected();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !map.isTrashing(); }, 20000));
    ASSERT_EQ(map.lastMovedCount(), 2);

    stash.itemsMovedElsewhere(map.lastMoves());
    // What moved leaves the lists at once; the folder that held one is measured meanwhile.
    EXPECT_FALSE(listed(stash, ClutterCategory::duplicates, home.folder / "part-1.csv"));
    EXPECT_FALSE(listed(stash, ClutterCategory::duplicates, home.env.home() / "Documents/part-1.csv"));
    const auto now = ormelin::test::duSize(home.folder);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto* dataset = listed(stash, ClutterCategory::downloads, home.folder);
            return dataset && dataset->sizeBytes == now;
        },
        20000));
    // The list on screen shows it too.
    const auto& rows = stash.currentItemsModel()->items();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const ClutterItem& i) { return i.url == home.folder; });
    ASSERT_NE(row, rows.end());
    EXPECT_EQ(row->sizeBytes, now);
}

}  // namespace
}  // namespace ormelin::storage
