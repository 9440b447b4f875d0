/*
 * Tests the scan helpers: sorting junk nodes by size, measuring an offered item as du does with
 * lookAt and measureFolder, the rule that marks nodes of running apps, the RunningAppRegistry's
 * timed refresh, and the LinkedFileLedger that counts each hard-linked file once across items.
 * Some tests build nodes in memory with leaf and group. Others build a FixtureTree on disk and
 * compare against du or the tree's allocated sizes. The registry tests drive a hand-moved clock,
 * and the ledger tests trace one ledger through ordered steps, so each step depends on the ones
 * before it.
 */
#include <gtest/gtest.h>

#include "cleanup/engine/running_app_registry.h"
#include "cleanup/engine/scan_support.h"
#include "engine_test_support.h"
#include "platform/walker.h"
#include "support/du_size.h"
#include "support/test_environment.h"

namespace ormelin::cleanup {
namespace {

using namespace ormelin::cleanup::test;

using ormelin::test::Allocated;
using ormelin::test::FixtureTree;
using ormelin::test::Folder;
using ormelin::test::Symlink;
using ormelin::test::Text;
using ormelin::test::TestEnvironment;

TEST(ScanSupport, SortBySizeIsStableAndLooksAtOwnSizeOnly)
{
    // Leaves a and c share 5 bytes, and the group g holds 100 bytes only in its child. The
    // expected order d, b, a, c, g shows three things: g ends last, behind even the 5-byte leaves,
    // so only a node's own size is read; ties keep their input order; and the largest comes first.
    std::vector<JunkNode> nodes{leaf("a", 5), leaf("b", 9), leaf("c", 5), leaf("d", 12),
                                group("g", {leaf("x", 100)})};
    sortBySizeDescending(nodes);
    EXPECT_EQ(names(nodes), (std::vector<std::string>{"d", "b", "a", "c", "g"}));

    // Totals: small 5, big 7 + 1 = 8, tie 5. big comes first, and small and tie, both 5, stay in
    // their input order.
    std::vector<JunkNode> groups{group("small", {leaf("x", 5)}), group("big", {leaf("y", 7), leaf("z", 1)}),
                                 group("tie", {leaf("w", 5)})};
    sortByTotalBytesDescending(groups);
    EXPECT_EQ(names(groups), (std::vector<std::string>{"big", "small", "tie"}));
}

// What Deep Clean offers whole, and moves to the Trash whole, is measured as du counts it:
// its own blocks and every entry below it, hidden ones and package contents too (they move
// with it), symbolic links' own blocks, and a file that several links inside lead to once.
TEST(ScanSupport, AnOfferedItemMeasuresWhatDuCountsForIt)
{
    // Each direct entry of root is one kind of content du must count: plain nested files, empty
    // folders, hidden entries, a package's contents, a short and a long symbolic link, a
    // hard-linked file and a lone file.
    FixtureTree tree{{"root/plain/one.bin", 10},
                     {"root/plain/sub/two.bin", 3 * KiB},
                     {"root/empties/a", Folder{}},
                     {"root/empties/b/c", Folder{}},
                     {"root/hidden/.secret", MiB},
                     {"root/hidden/.cache/inner/blob", 64 * KiB},
                     {"root/hidden/shown.bin", 8 * KiB},
                     {"root/package/Tool.app/Contents/MacOS/tool", MiB},
                     {"root/package/Tool.app/Contents/Info.plist", Text{"<plist/>"}},
                     {"root/links/target.bin", 32 * KiB},
                     {"root/links/near", Symlink{"target.bin"}},
                     // A target this long does not fit in the link's inode: the link takes a block.
                     {"root/links/far", Symlink{std::string(300, 'x')}},
                     {"root/hard/linked.bin", 256 * KiB},
                     {"root/hard/sub/other.bin", 4 * KiB},
                     {"root/log.txt", 3 * KiB}};
    // A second name for linked.bin inside the same item: du counts its blocks once, so lookAt must
    // count them once too.
    std::filesystem::create_hard_link(tree / "root/hard/linked.bin", tree / "root/hard/sub/linked again.bin");
    // The far link must own a block, or checking that links' own blocks are counted would prove
    // nothing.
    ASSERT_GT(tree.allocated("root/links/far"), 0);
    const auto root = platform::ScanRoot::of(tree / "root");
    const char* items[] = {"plain", "empties", "hidden", "package", "links", "hard", "log.txt"};
    for (const char* item : items) {
        SCOPED_TRACE(item);
        // The expected number comes from running du on the same path, not from sums written in the
        // test.
        const auto du = ormelin::test::duSize(tree / "root" / item);
        ASSERT_GT(du, 0) << "du could not be run";
        auto found = lookAt(root, tree / "root" / item, {});
        ASSERT_TRUE(found);
        EXPECT_EQ(found->sizeBytes, du);
        // Counted once in a scan's ledger, it keeps all of it: its files with other links
        // are listed once each.
        LinkedFileLedger ledger;
        // A fresh ledger has seen nothing, and the callback returns true for every size, so
        // counting the item first leaves its size whole.
        EXPECT_TRUE(ledger.countOnce(*found, [](std::int64_t) { return true; }));
        EXPECT_EQ(found->sizeBytes, du);
    }
    // A folder that does not exist measures as zero instead of failing.
    EXPECT_EQ(measureFolder(tree / "root/missing", {}), 0);

    // A file that two offered items hold counts once in their sum, as du counts them together.
    std::filesystem::create_hard_link(tree / "root/hard/linked.bin", tree / "root/plain/linked too.bin");
    // One ledger spans both items. hard is counted first and keeps the shared file. plain, counted
    // after, drops that file from its sizeBytes, so the plain sum matches du.
    LinkedFileLedger ledger;
    std::int64_t sum = 0;
    for (const char* item : {"hard", "plain"}) {
        auto found = lookAt(root, tree / "root" / item, {});
        ASSERT_TRUE(found);
        ASSERT_TRUE(ledger.countOnce(*found, [](std::int64_t) { return true; }));
        sum += found->sizeBytes;
    }
    // du given both paths in one run counts the shared inode once; this is the total the ledger's
    // sum must reach.
    EXPECT_EQ(sum, ormelin::test::duSize({tree / "root/hard", tree / "root/plain"}));
}

TEST(ScanSupport, RunningRuleTakesDottedNamesAsBundleIdentifiers)
{
    // Both names are in the running set: one shaped like a bundle identifier, one like a file
    // name.
    const std::set<std::string> running{"com.example.editor", "install.log"};
    struct Case {
        const char* name;
        std::optional<std::string> bundleID;
        bool excluded;
    };
    // A name with a dot becomes the node's bundleID. It is excluded only if that exact string,
    // case included, is in the set, so com.example.Editor stays selected. A name with no dot gets
    // no bundleID and is never excluded.
    const Case cases[] = {
        {"com.example.editor", "com.example.editor", true},
        {"com.example.Editor", "com.example.Editor", false},
        {"install.log", "install.log", true},
        {"other.log", "other.log", false},
        {"SomeTool", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JunkNode node;
        applyRunningApplicationRule(node, c.name, running);
        EXPECT_EQ(node.bundleID, c.bundleID);
        EXPECT_EQ(node.isExcludedByRule, c.excluded);
        // An excluded node is also deselected; every other node stays selected.
        EXPECT_EQ(node.isSelected, !c.excluded);
    }
}

TEST(RunningAppRegistry, RefreshesOnlyWhenMoreThanFiveSecondsOld)
{
    auto now = fixedNow();
    int asked = 0;
    // The source returns a duplicate and an empty string; the snapshot keeps one com.example.one
    // and drops the empty name.
    std::vector<std::string> apps{"com.example.one", "", "com.example.one"};
    // The first lambda counts how often apps are asked for, and the second is the clock, which the
    // test moves by setting now.
    RunningAppRegistry registry([&] { ++asked; return apps; }, [&] { return now; });
    EXPECT_EQ(registry.lastUpdate(), std::nullopt);

    EXPECT_EQ(registry.snapshot(), (std::set<std::string>{"com.example.one"}));  // first use refreshes
    EXPECT_EQ(asked, 1);

    // The source changes here, but the registry only sees it at its next refresh.
    apps = {"com.example.two"};
    struct Step {
        std::chrono::milliseconds after;  // since the last refresh
        int askedAfter;
        const char* expected;
    };
    // Each step is timed from the first refresh. At 3 s and at exactly 5 s the cached set stays.
    // At 5001 ms it is older than five seconds, so it refreshes. At 6 s that new refresh is only
    // 999 ms old.
    const Step steps[] = {
        {3s, 1, "com.example.one"},
        {5s, 1, "com.example.one"},        // exactly five seconds: not older than five
        {5001ms, 2, "com.example.two"},    // refreshed
        {6s, 2, "com.example.two"},        // 999 ms after that refresh
    };
    const auto start = now;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.after.count());
        now = start + step.after;
        auto set = registry.snapshot();
        EXPECT_EQ(asked, step.askedAfter);
        EXPECT_EQ(set, (std::set<std::string>{step.expected}));
    }
    // A snapshot is a copy: a later refresh does not change it.
    auto held = registry.snapshot();
    apps = {"com.example.three"};
    // The last refresh is 999 ms old, yet lastUpdate moves to now, so refresh() asks the source at
    // once, whatever its age.
    registry.refresh();
    EXPECT_EQ(held, (std::set<std::string>{"com.example.two"}));
    EXPECT_EQ(registry.lastUpdate(), now);
}

TEST(RunningAppRegistry, ProcessNamesAreTakenWithTheSameRefreshInLowerCase)
{
    auto now = fixedNow();
    int asked = 0;
    // Process names arrive from a third source; mixed case is lowered and the empty name dropped.
    std::vector<std::string> programs{"Firefox-ESR", "", "syncd"};
    RunningAppRegistry registry([] { return std::vector<std::string>{"com.example.one"}; }, [&] { return now; },
                                [&] { ++asked; return programs; });
    auto running = registry.runningSnapshot();
    EXPECT_EQ(running.bundleIdentifiers, (std::set<std::string>{"com.example.one"}));
    EXPECT_EQ(running.processNames, (std::set<std::string>{"firefox-esr", "syncd"}));
    programs = {"other"};
    // 3 s after the first refresh, both sets come from the cache and no source is asked again.
    now += 3s;
    EXPECT_EQ(registry.runningSnapshot().processNames.size(), 2u);
    EXPECT_EQ(registry.snapshot(), (std::set<std::string>{"com.example.one"}));
    EXPECT_EQ(asked, 1);
    // At 6 s the data is older than five seconds. One refresh fetches both sources, so the process
    // source has been asked twice in all.
    now += 3s;
    EXPECT_EQ(registry.runningSnapshot().processNames, (std::set<std::string>{"other"}));
    EXPECT_EQ(asked, 2);

    // Without a process source nothing counts as running.
    RunningAppRegistry bundlesOnly([] { return std::vector<std::string>{}; }, [&] { return now; });
    EXPECT_TRUE(bundlesOnly.runningSnapshot().processNames.empty());
}

TEST(ScanSupport, LookAtRecordsTheItemItsSizeAndItsFilesWithOtherLinks)
{
    // b.bin also gets a name outside cache, which makes it a linked file of both the folder and
    // b-again.bin.
    FixtureTree tree{{"root/cache/a.bin", 2 * MiB}, {"root/cache/b.bin", MiB}, {"root/log.txt", 3 * KiB}};
    std::filesystem::create_hard_link(tree / "root/cache/b.bin", tree / "root/b-again.bin");
    const auto root = platform::ScanRoot::of(tree / "root");

    auto folder = lookAt(root, tree / "root/cache", {});
    ASSERT_TRUE(folder);
    // The folder's size is its own blocks plus both files'; the second name outside the folder
    // does not change it.
    EXPECT_EQ(folder->sizeBytes,
              tree.allocated("root/cache") + tree.allocated("root/cache/a.bin") + tree.allocated("root/cache/b.bin"));
    EXPECT_EQ(folder->listing.relative, "cache");
    EXPECT_TRUE(folder->info.isDirectory());
    // Only b.bin has another link, so it alone is recorded, identified by its inode.
    ASSERT_EQ(folder->linkedFiles.size(), 1u);
    EXPECT_EQ(folder->linkedFiles[0].inode, platform::fileInfo(tree / "root/cache/b.bin")->inode);

    auto file = lookAt(root, tree / "root/b-again.bin", {});
    ASSERT_TRUE(file);
    // The same file reached through its other name records the same linked file as the folder.
    EXPECT_EQ(file->linkedFiles, folder->linkedFiles);
    auto plain = lookAt(root, tree / "root/log.txt", {});
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->linkedFiles.empty());
    EXPECT_FALSE(lookAt(root, tree / "root/missing", {}));

    // A stop requested before the call makes lookAt throw ScanCancelled instead of measuring.
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_THROW(lookAt(root, tree / "root/cache", stopped.get_token()), ScanCancelled);
}

TEST(ScanSupport, TheLedgerCountsEachLinkedFileOnceAtItsFirstItem)
{
    // elsewhere differs from shared only in its first value; the ledger must treat the two as
    // different files.
    const platform::LinkedFile shared{1, 100, 5 * MiB}, other{1, 200, MiB}, elsewhere{2, 100, MiB};
    struct Step {
        const char* what;
        std::int64_t size;
        std::vector<platform::LinkedFile> linked;
        bool kept;  // counted, so later items leave its files out
        std::int64_t expectedSize;
        std::vector<platform::LinkedFile> expectedLinked;
    };
    // Trace: step 1 is never counted, so at step 2 shared is new and 6 MiB stays. Step 2 counts
    // it, so step 3 gives 5 MiB minus 5 MiB = 0. Step 4 lists other twice, and the repeat drops 1
    // MiB: 2 MiB minus 1 MiB = 1 MiB, with the list reduced to one entry. Step 5's other device
    // keeps its whole size.
    const std::vector<Step> steps{
        {"dropped item: counts nothing", 5 * MiB, {shared}, false, 5 * MiB, {}},
        {"first holder", 6 * MiB, {shared}, true, 6 * MiB, {shared}},
        {"second holder", 5 * MiB, {shared}, true, 0, {}},
        {"twice in one item", 2 * MiB, {other, other}, true, MiB, {other}},
        {"same inode on another device", MiB, {elsewhere}, true, MiB, {elsewhere}},
    };
    LinkedFileLedger ledger;
    for (auto step : steps) {
        SCOPED_TRACE(step.what);
        // sizeWithout only reads the ledger. Only count records files, which is why a dropped step
        // leaves no trace.
        EXPECT_EQ(ledger.sizeWithout(step.size, step.linked), step.expectedSize);
        if (!step.kept)
            continue;
        // count rewrites the step's own copy of the list (the loop takes each step by value),
        // leaving only the files this item keeps.
        ledger.count(step.linked);
        EXPECT_EQ(step.linked, step.expectedLinked);
    }
}

}  // namespace
}  // namespace ormelin::cleanup
