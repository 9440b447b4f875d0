#include <gtest/gtest.h>

#include "cleanup/engine/selection_cleaner.h"
#include "engine_test_support.h"
#include "platform/file_system.h"
#include "support/test_environment.h"

namespace ormelin::cleanup::test {
namespace {

using ormelin::test::TestEnvironment;

JunkNode trashLeaf(const std::filesystem::path& folder)
{
    auto node = leaf("Local Trash", 1);
    node.url = folder;
    node.kind = JunkNode::Kind::trashItem;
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
    auto unselected = trashLeaf(trash);
    unselected.isSelected = false;

    auto outcome = SelectionCleaner(env.environment()).clean({group("g", {trashLeaf(trash), itemLeaf})});
    ASSERT_FALSE(outcome.error) << *outcome.error;
    EXPECT_EQ(outcome.itemCount, 2);  // one Trash folder emptied, one item moved
    EXPECT_FALSE(platform::exists(trash / "files/old.bin"));
    EXPECT_FALSE(platform::exists(item));
    EXPECT_TRUE(platform::exists(trash / "files/big.iso"));  // moved after the emptying, so kept

    EXPECT_EQ(SelectionCleaner(env.environment()).clean({unselected}).itemCount, 0);
    EXPECT_TRUE(platform::exists(trash / "files/big.iso"));
}

TEST(SelectionCleaner, NeverEmptiesAFolderThatIsNotATrash)
{
    TestEnvironment env;
    env.addHome({".local/share/Trash/files", ormelin::test::Folder{}});
    auto precious = env.addHome({"Documents/thesis.tex", 4 * KiB});
    auto outcome = SelectionCleaner(env.environment()).clean({trashLeaf(env.home() / "Documents")});
    ASSERT_TRUE(outcome.error);
    EXPECT_TRUE(outcome.error->starts_with("Failed to empty the Trash: ")) << *outcome.error;
    EXPECT_TRUE(platform::exists(precious));
}

}  // namespace
}  // namespace ormelin::cleanup::test
