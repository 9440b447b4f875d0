#include <gtest/gtest.h>

#include "apps/item_allocated_size.h"
#include "support/fixture_tree.h"
#include "support/test_environment.h"

namespace ormelin::apps {
namespace {

using namespace ormelin::test;

// A tree as du counts it: every folder's own blocks with the files, hidden and package
// contents included; a link is the link itself.
TEST(ItemAllocatedSize, CountsATreeAsDuDoesAndOnlyTheLinkOfALink)
{
    FixtureTree t{
        {"file.bin", 64 * KiB},
        {"tree/a.bin", 8 * KiB},
        {"tree/.hidden/b.bin", 12 * KiB},
        {"tree/Plugin.bundle/Contents/c.bin", 20 * KiB},
        {"tree/empty", Folder{}},
        {"outside/big.bin", 256 * KiB},
        {"tree/to-outside", Symlink{"../outside"}},
        {"link-to-big", Symlink{"outside/big.bin"}},
    };
    struct Case {
        const char* item;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"file.bin", t.allocated("file.bin")},
        {"tree", t.allocated("tree") + t.allocated("tree/a.bin") + t.allocated("tree/.hidden") +
                     t.allocated("tree/.hidden/b.bin") + t.allocated("tree/Plugin.bundle") +
                     t.allocated("tree/Plugin.bundle/Contents") + t.allocated("tree/Plugin.bundle/Contents/c.bin") +
                     t.allocated("tree/empty") + t.allocated("tree/to-outside")},
        {"link-to-big", t.allocated("link-to-big")},
        {"tree/empty", t.allocated("tree/empty")},
        {"missing", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(itemAllocatedSize(t / c.item), c.expected);
    }
    EXPECT_LT(itemAllocatedSize(t / "link-to-big"), 256 * KiB);
}

TEST(ItemAllocatedSize, AnUnreadableFolderCountsWhatCanBeRead)
{
    if (!permissionsEnforced())
        GTEST_SKIP() << "permissions are not enforced for this user";
    FixtureTree t{{"tree/open/a.bin", 8 * KiB}, {"tree/closed/b.bin", 8 * KiB}};
    t.setMode("tree/closed", 0);
    // The folders' own blocks count, as du counts them; what cannot be read inside not.
    EXPECT_EQ(itemAllocatedSize(t / "tree"), t.allocated("tree") + t.allocated("tree/open") +
                                                 t.allocated("tree/open/a.bin") + t.allocated("tree/closed"));
    EXPECT_EQ(itemAllocatedSize(t / "tree/closed"), t.allocated("tree/closed"));
}

}  // namespace
}  // namespace ormelin::apps
