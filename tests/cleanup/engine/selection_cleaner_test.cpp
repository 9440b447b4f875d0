#include <gtest/gtest.h>

#include "cleanup/engine/selection_cleaner.h"
#include "engine_test_support.h"
#include "platform/file_system.h"
#include "platform/tmpfs_mount.h"
#include "platform/trash.h"
#include "support/test_environment.h"

#include <memory>

namespace ormelin::cleanup::test {
namespace {

using ormelin::test::TestEnvironment;

// A Trash folder's item as the scan builds it, with the entries measured now.
JunkNode trashLeaf(const TestEnvironment& env, const std::filesystem::path& folder)
{
    auto contents = std::make_shared<const platform::TrashContents>(platform::Trash(env.environment()).contents(folder));
    auto node = leaf("Local Trash", contents->sizeBytes());
    node.url = folder;
    node.kind = JunkNode::Kind::trashItem;
    node.trashContents = std::move(contents);
    return node;
}

TEST(SelectionCleaner, EmptiesTrashFoldersFirstThenMovesTheRest)
{
    TestEnvironment env;
    const auto trash = env.home() / ".local/share/Trash";
    env.addHome({".local/share/Trash/files/old.bin", MiB});
    env.addHome({".local/share/Trash/files/older.bin", MiB});
    auto item = env.addHome({"Downloads/big.iso", MiB});
    auto itemLeaf = leaf("big.iso", MiB);
    itemLeaf.url = item;
    auto selected = trashLeaf(env, trash);
    auto unselected = selected;
    unselected.isSelected = false;

    auto outcome = SelectionCleaner(env.environment()).clean({group("g", {selected, itemLeaf})});
    ASSERT_FALSE(outcome.error) << *outcome.error;
    EXPECT_EQ(outcome.itemCount, 3);  // two Trash entries removed, one item moved
    EXPECT_EQ(outcome.reclaimedBytes, selected.sizeBytes + MiB);
    EXPECT_FALSE(platform::exists(trash / "files/old.bin"));
    EXPECT_FALSE(platform::exists(item));
    EXPECT_TRUE(platform::exists(trash / "files/big.iso"));  // moved after the measuring, so kept

    EXPECT_EQ(SelectionCleaner(env.environment()).clean({unselected}).itemCount, 0);
    EXPECT_TRUE(platform::exists(trash / "files/big.iso"));
}

TEST(SelectionCleaner, NeverEmptiesAFolderThatIsNotATrash)
{
    TestEnvironment env;
    env.addHome({".local/share/Trash/files", ormelin::test::Folder{}});
    auto precious = env.addHome({"Documents/thesis.tex", 4 * KiB});
    auto outcome = SelectionCleaner(env.environment()).clean({trashLeaf(env, env.home() / "Documents")});
    ASSERT_TRUE(outcome.error);
    EXPECT_TRUE(outcome.error->starts_with("Failed to empty the Trash: ")) << *outcome.error;
    EXPECT_TRUE(platform::exists(precious));
}

TEST(SelectionCleaner, RemovesOnlyWhatTheScanMeasured)
{
    TestEnvironment env;
    const auto trash = env.home() / ".local/share/Trash";
    const platform::Trash platformTrash(env.environment());
    ASSERT_TRUE(platformTrash.move(env.addHome({"old.bin", MiB})).ok());
    ASSERT_TRUE(platformTrash.move(env.addHome({"Old Folder/inner.bin", MiB}).parent_path()).ok());
    const auto measured = trashLeaf(env, trash);
    ASSERT_TRUE(platformTrash.move(env.addHome({"just-trashed.txt", ormelin::test::Text{"keep"}})).ok());
    ASSERT_TRUE(platformTrash.move(env.addHome({"later.bin", MiB})).ok());

    auto outcome = SelectionCleaner(env.environment()).clean({measured});
    ASSERT_FALSE(outcome.error) << *outcome.error;
    EXPECT_EQ(outcome.itemCount, 2);
    EXPECT_EQ(outcome.reclaimedBytes, measured.sizeBytes);
    EXPECT_EQ(platform::readFile(trash / "files/just-trashed.txt"), "keep");
    EXPECT_TRUE(platform::exists(trash / "info/just-trashed.txt.trashinfo"));
    EXPECT_FALSE(platform::exists(trash / "files/old.bin"));
    EXPECT_FALSE(platform::exists(trash / "files/Old Folder"));

    // A Trash item without the scan's measurement removes nothing.
    auto unmeasured = measured;
    unmeasured.trashContents.reset();
    outcome = SelectionCleaner(env.environment()).clean({unmeasured});
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(outcome.itemCount, 0);
    EXPECT_TRUE(platform::exists(trash / "files/later.bin"));
}

TEST(SelectionCleaner, SaysWhatStaysInTheTrashAndWhy)
{
    TestEnvironment env;
    const auto trash = env.home() / ".local/share/Trash";
    ASSERT_TRUE(platform::Trash(env.environment()).move(env.addHome({"Project/notes.txt", ormelin::test::Text{"n"}}).parent_path()).ok());
    ormelin::test::TmpfsMount mount(trash / "files/Project/ram");
    if (!mount.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    ormelin::test::writeFixtureEntry(mount.path(), {"data.bin", 64 * KiB});
    auto outcome = SelectionCleaner(env.environment()).clean({trashLeaf(env, trash)});
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(*outcome.error, "Failed to empty the Trash: \u201CProject\u201D in Local Trash could not be removed. "
                              "Another file system is mounted at \u201C" + mount.path().native() +
                              "\u201D; it was left in place with what holds it.");
    EXPECT_TRUE(platform::exists(mount.path() / "data.bin"));
}

}  // namespace
}  // namespace ormelin::cleanup::test
