/*
 * Tests SelectionCleaner, which either moves the selected junk items of a category to the Trash
 * or, for the Trash Bins, deletes for good the Trash entries a scan measured. Each test builds a
 * home in a TestEnvironment, makes nodes with leaf, group or trashLeaf, runs clean, and checks the
 * outcome's counts, the left items with their reasons, and what exists on disk afterwards. The
 * failures covered are an immutable folder, a mounted file system, a changed file, denied
 * permission and a full volume. Each must leave its item in place and named, while the items after
 * it go on. leftText sums the left items into one line of moves and deletions.
 */
#include <gtest/gtest.h>

#include "cleanup/engine/selection_cleaner.h"
#include "engine_test_support.h"
#include "platform/file_system.h"
#include "platform/trash.h"
#include "support/inode_flag.h"
#include "support/test_environment.h"
#include "support/tmpfs_mount.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include <set>

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace ormelin::cleanup {
namespace {

using namespace ormelin::cleanup::test;

using ormelin::test::TestEnvironment;

// A Trash folder's item as the scan builds it, with the entries measured now.
JunkNode trashLeaf(const TestEnvironment& env, const std::filesystem::path& folder)
{
    // The contents are measured at this moment and kept in the node, so a later clean works from
    // this list and not from what the folder holds by then.
    auto contents = std::make_shared<const platform::TrashContents>(platform::Trash(env.environment()).contents(folder));
    // The leaf's size is the measured contents' total.
    auto node = leaf("Local Trash", contents->sizeBytes());
    node.url = folder;
    node.kind = JunkNode::Kind::trashItem;
    node.trashContents = std::move(contents);
    return node;
}

TEST(SelectionCleaner, TheCategorysCleanMethodDecidesWhatIsDeletedForGood)
{
    TestEnvironment env;
    const auto trash = env.home() / ".local/share/Trash";
    env.addHome({".local/share/Trash/files/old.bin", MiB});
    env.addHome({".local/share/Trash/files/older.bin", MiB});
    auto item = env.addHome({"Downloads/big.iso", MiB});
    // A download to be moved, recorded as 1 MiB.
    auto itemLeaf = leaf("big.iso", MiB);
    itemLeaf.url = item;
    auto selected = trashLeaf(env, trash);
    auto unselected = selected;
    unselected.isSelected = false;
    // For a Trash item the count is the entries it will empty (two), not the single node.
    EXPECT_EQ(selectedItemCount({selected}, CleanupCategory::trashBins), 2);  // the entries it empties
    EXPECT_EQ(selectedItemCount({itemLeaf}, CleanupCategory::downloads), 1);

    // The Trash Bins are emptied: the two entries the scan measured are deleted for good.
    auto outcome = SelectionCleaner(env.environment()).clean({group("g", {selected})}, CleanupCategory::trashBins);
    ASSERT_TRUE(outcome.left.empty()) << outcome.left.front().reason;
    EXPECT_EQ(outcome.itemCount, 2);
    EXPECT_EQ(outcome.reclaimedBytes, selected.sizeBytes);
    EXPECT_EQ(outcome.deletedCount, 2);
    EXPECT_EQ(outcome.deletedBytes, selected.sizeBytes);
    EXPECT_FALSE(platform::exists(trash / "files/old.bin"));

    // Any other category moves its items to the Trash, where they can be put back.
    outcome = SelectionCleaner(env.environment()).clean({itemLeaf}, CleanupCategory::downloads);
    EXPECT_EQ(outcome.itemCount, 1);
    EXPECT_EQ(outcome.reclaimedBytes, MiB);
    EXPECT_EQ(outcome.deletedCount, 0);
    EXPECT_EQ(outcome.deletedBytes, 0);
    EXPECT_FALSE(platform::exists(item));
    EXPECT_TRUE(platform::exists(trash / "files/big.iso"));

    // An unselected Trash folder is not emptied: the item trashed since stays too.
    EXPECT_EQ(SelectionCleaner(env.environment()).clean({unselected}, CleanupCategory::trashBins).itemCount, 0);
    // big.iso was trashed after selected was measured, so it was never on the list either.
    EXPECT_TRUE(platform::exists(trash / "files/big.iso"));
}

TEST(SelectionCleaner, NeverEmptiesAFolderThatIsNotATrash)
{
    TestEnvironment env;
    // An empty Trash exists, but the node claims Documents as its Trash folder with Documents'
    // measured contents.
    env.addHome({".local/share/Trash/files", ormelin::test::Folder{}});
    auto precious = env.addHome({"Documents/thesis.tex", 4 * KiB});
    auto outcome =
        SelectionCleaner(env.environment()).clean({trashLeaf(env, env.home() / "Documents")}, CleanupCategory::trashBins);
    ASSERT_EQ(outcome.left.size(), 1u);
    EXPECT_EQ(outcome.left[0].name, "Local Trash");
    // The refusal is reported as a left item under the node's name with this prefix, counts
    // nothing, and the document stays.
    EXPECT_TRUE(outcome.left[0].reason.starts_with("Failed to empty the Trash: ")) << outcome.left[0].reason;
    EXPECT_EQ(outcome.itemCount, 0);
    EXPECT_TRUE(platform::exists(precious));
}

TEST(SelectionCleaner, RemovesOnlyWhatTheScanMeasured)
{
    TestEnvironment env;
    const auto trash = env.home() / ".local/share/Trash";
    const platform::Trash platformTrash(env.environment());
    // Two items are trashed and measured; two more are trashed after the measurement.
    ASSERT_TRUE(platformTrash.move(env.addHome({"old.bin", MiB})).ok());
    ASSERT_TRUE(platformTrash.move(env.addHome({"Old Folder/inner.bin", MiB}).parent_path()).ok());
    const auto measured = trashLeaf(env, trash);
    ASSERT_TRUE(platformTrash.move(env.addHome({"just-trashed.txt", ormelin::test::Text{"keep"}})).ok());
    ASSERT_TRUE(platformTrash.move(env.addHome({"later.bin", MiB})).ok());

    // itemCount 2 counts top-level entries: old.bin and Old Folder, with the folder's file inside
    // it not counted apart.
    auto outcome = SelectionCleaner(env.environment()).clean({measured}, CleanupCategory::trashBins);
    ASSERT_TRUE(outcome.left.empty()) << outcome.left.front().reason;
    EXPECT_EQ(outcome.itemCount, 2);
    EXPECT_EQ(outcome.reclaimedBytes, measured.sizeBytes);
    // An entry trashed after the measurement keeps both its data and its information file, so it
    // can still be put back.
    EXPECT_EQ(platform::readFile(trash / "files/just-trashed.txt"), "keep");
    EXPECT_TRUE(platform::exists(trash / "info/just-trashed.txt.trashinfo"));
    EXPECT_FALSE(platform::exists(trash / "files/old.bin"));
    EXPECT_FALSE(platform::exists(trash / "files/Old Folder"));

    // A Trash item without the scan's measurement removes nothing.
    auto unmeasured = measured;
    // Without trashContents the cleaner has no list, so it removes nothing and reports nothing
    // left.
    unmeasured.trashContents.reset();
    outcome = SelectionCleaner(env.environment()).clean({unmeasured}, CleanupCategory::trashBins);
    EXPECT_TRUE(outcome.left.empty());
    EXPECT_EQ(outcome.itemCount, 0);
    EXPECT_TRUE(platform::exists(trash / "files/later.bin"));
}

TEST(SelectionCleaner, SaysWhatStaysInTheTrashAndWhy)
{
    TestEnvironment env;
    const auto trash = env.home() / ".local/share/Trash";
    ASSERT_TRUE(platform::Trash(env.environment()).move(env.addHome({"Project/notes.txt", ormelin::test::Text{"n"}}).parent_path()).ok());
    // A tmpfs is mounted inside a trashed folder, so deleting Project would reach into another
    // file system.
    ormelin::test::TmpfsMount mount(trash / "files/Project/ram");
    if (!mount.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    ormelin::test::writeFixtureEntry(mount.path(), {"data.bin", 64 * KiB});
    const auto folder = trashLeaf(env, trash);
    auto outcome = SelectionCleaner(env.environment()).clean({folder}, CleanupCategory::trashBins);
    // One left item is expected: Project, named in the reason with the mount point, in the Trash
    // Bins category, tied to the node's id and marked for deletion.
    EXPECT_EQ(outcome.left, (std::vector<LeftItem>{
                                {"Project", "\u201CProject\u201D in Local Trash could not be deleted. "
                                            "Another file system is mounted at \u201C" + mount.path().native() +
                                            "\u201D; it was left in place with what holds it.",
                                 CleanupCategory::trashBins, folder.id, /*toDelete=*/true}}));
    // The file on the mounted file system survives the clean.
    EXPECT_TRUE(platform::exists(mount.path() / "data.bin"));
}

// One clean that moves items and empties the Trash, with the Trash's files/ folder marked
// immutable: the items cannot be moved into it and its entries cannot be deleted. Each stays
// with its reason, and what was to be deleted is told apart from what was to be moved.
TEST(SelectionCleaner, AnEntryThatCannotBeDeletedIsToldApartWithItsReason)
{
    TestEnvironment env;
    const auto trash = env.home() / ".local/share/Trash";
    ASSERT_TRUE(platform::Trash(env.environment()).move(env.addHome({"screenshot.png", KiB})).ok());
    auto cache = leaf("big.cache", MiB);
    cache.url = env.addHome({".cache/big.cache", MiB});
    const auto trashFolder = trashLeaf(env, trash);
    // The flag is set only after the measurement, so the Trash's entry is already on the list when
    // deleting it fails.
    const ormelin::test::InodeFlag locked(trash / "files", FS_IMMUTABLE_FL);
    if (!locked.set())
        GTEST_SKIP() << "this file system or user cannot set the immutable attribute";
    // One clean spans two categories: the cache is to be moved and the Trash to be emptied.
    ScanResult selections;
    selections[CleanupCategory::systemJunk] = {cache};
    selections[CleanupCategory::trashBins] = {trashFolder};
    const auto outcome = SelectionCleaner(env.environment()).clean(selections);
    EXPECT_EQ(outcome.itemCount, 0);
    ASSERT_EQ(outcome.left.size(), 2u);
    // The move's left item comes first and is not marked toDelete; the deletion follows.
    EXPECT_FALSE(outcome.left[0].toDelete);
    EXPECT_NE(outcome.left[0].reason.find("could not be moved to the Trash because the Trash folder"),
              std::string::npos) << outcome.left[0].reason;
    EXPECT_EQ(outcome.left[1], (LeftItem{.name = "screenshot.png",
                                         .reason = "\u201Cscreenshot.png\u201D in Local Trash could not be deleted "
                                                   "because its folder \u201Cfiles\u201D is marked immutable: nothing "
                                                   "can be deleted from it until that mark is removed (chattr -i).",
                                         .category = CleanupCategory::trashBins,
                                         .node = trashFolder.id,
                                         .toDelete = true}));
    EXPECT_TRUE(platform::exists(cache.url));
    EXPECT_TRUE(platform::exists(trash / "files/screenshot.png"));
    // leftText counts each kind separately: one move, one deletion.
    EXPECT_EQ(leftText(outcome.left), "1 item could not be moved and 1 item could not be deleted");
}

TEST(SelectionCleaner, WhatWasLeftIsCountedAsAMoveOrADeletion)
{
    // moved leaves toDelete at its default, so it counts as a failed move; kept sets it and counts
    // as a failed deletion.
    const LeftItem moved{.name = "a", .reason = "", .category = CleanupCategory::systemJunk};
    const LeftItem kept{.name = "b", .reason = "", .category = CleanupCategory::trashBins, .toDelete = true};
    struct Case {
        std::vector<LeftItem> left;
        const char* text;
    };
    // An empty list gives an empty string. A count of 1 takes item, and others take items. When
    // both kinds occur, moves come first, joined by and, whatever their order in the list: kept,
    // moved, kept gives 1 moved and 2 deleted.
    const Case cases[] = {
        {{}, ""},
        {{moved}, "1 item could not be moved"},
        {{moved, moved, moved}, "3 items could not be moved"},
        {{kept, kept}, "2 items could not be deleted"},
        {{kept, moved, kept}, "1 item could not be moved and 2 items could not be deleted"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leftText(c.left), c.text);
}

// An item that cannot be taken stays where it is, is named with its reason, and the clean
// goes on with every item after it; an item already gone is passed over without a word.
TEST(SelectionCleaner, WhatCannotBeMovedStaysWithItsReasonAndTheRestGoOn)
{
    struct Case {
        const char* what;
        // Makes the first item unmovable (or says it cannot here); returns its name.
        std::function<std::optional<std::string>(TestEnvironment&, JunkNode&)> spoil;
        const char* reasonContains;
    };
    const std::vector<Case> cases{
        {"the Trash itself, which can never go to the Trash",
         [](TestEnvironment& e, JunkNode& node) -> std::optional<std::string> {
             e.addHome({".local/share/Trash/files/old.bin", MiB});
             // The item is the Trash folder itself, and its listing is cleared so the cleaner goes
             // by the path alone.
             node.url = e.home() / ".local/share/Trash";
             node.listing = {};  // moved as its path names it
             return "Trash";
         },
         "could not be moved to the Trash"},
        {"a file changed since the scan",
         [](TestEnvironment& e, JunkNode& node) -> std::optional<std::string> {
             // Waits, then rewrites first.log at 3 MiB, so the file no longer matches what its
             // listing recorded.
             ormelin::test::waitUntilChangesShow(node.url);
             e.addHome({"Library/Logs/first.log", 3 * MiB});
             return "first.log";
         },
         "it changed since the scan"},
        {"a folder this user may not change",
         [](TestEnvironment&, JunkNode& node) -> std::optional<std::string> {
             // Where permission bits are not enforced the case cannot fail as intended, so it
             // returns nullopt to be skipped.
             if (!ormelin::test::permissionsEnforced())
                 return std::nullopt;
             ::chmod(node.url.parent_path().c_str(), 0555);
             // The logs folder is made read-only, so first.log cannot be removed from it.
             return "first.log";
         },
         "permission"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestEnvironment env;
        auto first = env.addHome({"Library/Logs/first.log", 2 * MiB});
        // The leaf's size is the file's allocated size, and its listing records the file as seen
        // below the home, for the cleaner to compare against.
        auto firstLeaf = leaf("first.log", platform::allocatedSize(first));
        firstLeaf.url = first;
        firstLeaf.listing = platform::ListedItem::below(platform::ScanRoot::of(env.home()), first, *platform::fileInfo(first));
        auto second = env.addHome({"Library/Caches/second/data.bin", MiB});
        auto secondLeaf = leaf("second", MiB);
        secondLeaf.url = second.parent_path();
        // gone.iso is never created, so the item is already gone.
        auto gone = leaf("gone.iso", MiB);
        gone.url = env.home() / "Downloads/gone.iso";
        const auto name = c.spoil(env, firstLeaf);
        if (!name) {
            std::printf("skipped: permission bits are not enforced for this process\n");
            continue;
        }

        // The order is first, gone, second: the failure comes first, the missing item is passed
        // over, and second must still be moved.
        const auto outcome = SelectionCleaner(env.environment())
                                 .clean({group("g", {firstLeaf, gone, secondLeaf})}, CleanupCategory::systemJunk);
        ::chmod(first.parent_path().c_str(), 0755);
        // Only first is left; the missing gone.iso adds no left item.
        ASSERT_EQ(outcome.left.size(), 1u);
        EXPECT_EQ(outcome.left[0].name, *name);
        EXPECT_NE(outcome.left[0].reason.find(c.reasonContains), std::string::npos) << outcome.left[0].reason;
        EXPECT_NE(outcome.left[0].reason.find("\u201C" + *name + "\u201D"), std::string::npos) << outcome.left[0].reason;
        // Only second counts: one item and its 1 MiB.
        EXPECT_EQ(outcome.itemCount, 1);
        EXPECT_EQ(outcome.reclaimedBytes, MiB);
        EXPECT_FALSE(platform::exists(second.parent_path())) << "the item after it was moved";
        EXPECT_TRUE(platform::exists(firstLeaf.url));
    }
}

// The volume fills up halfway through a clean: the items moved before are counted, every item
// after is left in place with the reason, and nothing is lost on the way.
TEST(SelectionCleaner, AVolumeThatFillsUpLeavesTheRestWithTheReason)
{
    TestEnvironment env;
    // The home is its own tmpfs, so filling it does not touch the rest of the system.
    ormelin::test::TmpfsMount home(env.home());
    if (!home.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    env.addHome({".local/share/Trash/files", ormelin::test::Folder{}});
    env.addHome({".local/share/Trash/info", ormelin::test::Folder{}});
    std::vector<JunkNode> leaves;
    for (int i = 0; i < 6; ++i) {
        const auto path = env.addHome({"Library/Logs/app" + std::to_string(i) + ".log", ormelin::test::Text{"log"}});
        auto node = leaf(path.filename().native(), platform::allocatedSize(path));
        node.url = path;
        leaves.push_back(node);
    }
    // Room left for the information files of about three moves.
    struct statvfs volume = {};
    ASSERT_EQ(::statvfs(env.home().c_str(), &volume), 0);
    // Free bytes are available blocks times fragment size; the filler leaves three blocks free.
    const std::int64_t room = std::int64_t(volume.f_bavail) * std::int64_t(volume.f_frsize);
    env.addHome({"filler.bin", room - 3 * std::int64_t(volume.f_frsize)});

    const auto outcome = SelectionCleaner(env.environment()).clean({group("logs", leaves)}, CleanupCategory::systemJunk);
    EXPECT_GE(outcome.itemCount, 1);
    EXPECT_GE(outcome.left.size(), 1u);
    // Every log is either moved or left, so the two counts together always make six.
    EXPECT_EQ(outcome.itemCount + int(outcome.left.size()), 6);
    std::set<std::string> left;
    for (const auto& item : outcome.left) {
        // Every left item gives a reason that mentions the volume being full.
        EXPECT_NE(item.reason.find("full"), std::string::npos) << item.reason;
        left.insert(item.name);
    }
    // For each log, exactly one of its original path and its Trash copy exists, and the node's id
    // is in outcome.stayed exactly when it was left.
    for (const auto& node : leaves) {
        SCOPED_TRACE(node.url.native());
        const bool stayed = left.contains(node.url.filename().native());
        EXPECT_EQ(platform::exists(node.url), stayed);
        EXPECT_EQ(platform::exists(env.home() / ".local/share/Trash/files" / node.url.filename()), !stayed);
        EXPECT_EQ(outcome.stayed.contains(node.id), stayed);
    }
}

}  // namespace
}  // namespace ormelin::cleanup
