/*
 * Checks DiskMapTree on one small scanned fixture: nodes know their parent, URL and id; ids
 * survive a round trip through text but find nothing in another tree; and setChildren drops
 * children, with sizes and counts following. SetUp scans the tree and keeps the folder a for the
 * tests to inspect and edit.
 */
#include "storage/disk_map_tree.h"

#include <gtest/gtest.h>

#include "disk_map_test_support.h"
#include "storage/disk_map_scanner.h"
#include "support/fixture_tree.h"
#include "support/test_environment.h"

namespace ormelin::storage {
namespace {

using namespace ormelin::test;
using namespace ormelin::storage::test;

class DiskMapTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DiskMapScanner scanner(env.environment());
        tree = scanner.scan(t.root());
        a = childNamed(tree->root(), "a");
        ASSERT_FALSE(a.isNull());
    }
    TestEnvironment env;
    // a holds three files and sub, so it has four children and four leaves, deep.bin among them;
    // with top.bin the root has five leaves.
    FixtureTree t{{"a/one.bin", 4 * KiB}, {"a/two.bin", 8 * KiB}, {"a/three.bin", 12 * KiB},
                  {"a/sub/deep.bin", 4 * KiB}, {"top.bin", 4 * KiB}};
    std::shared_ptr<DiskMapTree> tree;
    FSEntity a;
};

TEST_F(DiskMapTreeTest, NodesKnowTheirPlace)
{
    auto deep = childNamed(childNamed(a, "sub"), "deep.bin");
    EXPECT_EQ(deep.url(), t / "a/sub/deep.bin");
    EXPECT_EQ(deep.parent().parent(), a);
    EXPECT_TRUE(tree->root().parent().isNull());
    EXPECT_EQ(tree->entity(deep.id()), deep);
    EXPECT_EQ(FSEntityId::fromString(deep.id().toString()), deep.id());
    EXPECT_TRUE(FSEntityId::fromString("not an id").isNull());
    // Every node costs 40 bytes plus its name.
    EXPECT_LE(tree->memoryUsed(), 8 * 40 + 64 + t.root().native().size());
}

TEST_F(DiskMapTreeTest, IdsOfAnotherTreeFindNothing)
{
    DiskMapScanner scanner(env.environment());
    auto other = scanner.scan(t.root());
    EXPECT_TRUE(other->entity(a.id()).isNull());
    // Two scans of the same folder still give different root ids, so an id is only found in the
    // tree that made it.
    EXPECT_NE(other->root().id(), tree->root().id());
}

// setChildren accepts only some of the folder's current children, kept in their current order and
// without repeats.
TEST_F(DiskMapTreeTest, SetChildrenKeepsASubsequence)
{
    auto before = a.children();
    ASSERT_EQ(before.size(), 4u);
    struct Case {
        const char* name;
        std::vector<std::size_t> picks;  // indices into `before`
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"reversed order", {1, 0}, false},
        {"repeated child", {0, 0}, false},
        {"drops the second", {0, 2, 3}, true},
    };
    // Refused lists must leave a unchanged, so the accepted case last still drops exactly one of
    // four children.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FSEntityId> list;
        for (auto i : c.picks)
            list.push_back(before[i].id());
        EXPECT_EQ(tree->setChildren(a.id(), list), c.accepted);
    }
    // A node of another folder is refused.
    EXPECT_FALSE(tree->setChildren(a.id(), std::vector<FSEntityId>{childNamed(tree->root(), "top.bin").id()}));

    EXPECT_EQ(a.children().size(), 3u);
    EXPECT_TRUE(tree->entity(before[1].id()).isNull());
    EXPECT_EQ(before[1].parent(), a);  // the removed node keeps its parent
    for (const auto& child : a.children())
        EXPECT_EQ(child.parent(), a);
}

// Dropping sub also removes deep.bin from id lookups, and the counts shrink by sub's share: a goes
// from 4 leaves to 3, the root from 5 to 4.
TEST_F(DiskMapTreeTest, RemovedFolderHidesItsSubtreeAndTotalsFollow)
{
    auto sub = childNamed(a, "sub");
    auto deep = childNamed(sub, "deep.bin");
    const auto rootSize = tree->root().size();
    std::vector<FSEntityId> kept;
    for (const auto& c : a.children()) {
        if (c != sub)
            kept.push_back(c.id());
    }
    ASSERT_TRUE(tree->setChildren(a.id(), kept));
    EXPECT_TRUE(tree->entity(deep.id()).isNull());
    EXPECT_EQ(a.leavesCount(), 3);
    EXPECT_EQ(tree->root().leavesCount(), 4);
    // sub.size() is read after the removal and still gives sub's full size, deep.bin included.
    EXPECT_EQ(tree->root().size(), rootSize - sub.size());
}

}  // namespace
}  // namespace ormelin::storage
