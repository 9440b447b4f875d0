// A Disk Map move into the Trash checked against what a new scan of the same folder finds
// afterwards: every node's size and item count, and the children the ring is drawn from.
#include "storage/disk_map_coordinator.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include "disk_map_test_support.h"
#include "platform/trash.h"
#include "storage/stash_coordinator.h"
#include "support/du_size.h"
#include "support/fixture_tree.h"
#include "support/test_environment.h"

namespace ormelin::storage {
namespace {

using namespace ormelin::test;
using namespace ormelin::storage::test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Coordinator = DiskMapCoordinator;

// Paths in moved are always relative to the home, even when mapped names a subfolder; the test
// rebases them onto the mapped folder before looking them up.
struct TrashMoveCase {
    const char* name;
    std::vector<std::string> moved;  // below the home, moved together
    std::string mapped = "";         // the folder mapped, below the home ("" for the home)
    std::function<void(TestEnvironment&)> before = {};  // more, before the scan
};

// Adds the entry under the home, then moves its top-level name into the Trash through the platform
// Trash, so the Trash already holds that name before the map is built. A failed move is a fatal
// failure of this helper.
void trashEntry(TestEnvironment& env, const FixtureEntry& entry, const std::string& top)
{
    env.addHome(entry);
    ASSERT_TRUE(platform::Trash(env.environment()).move(env.home() / top).ok());
}

TEST(DiskMapTrashMove, AfterAMoveTheMapIsWhatANewScanFinds)
{
    // Gives the home a Trash folder with earlier contents, so the moves add to an existing Trash
    // instead of creating it.
    const auto oldEntryInTheTrash = [](TestEnvironment& env) {
        trashEntry(env, {"old/ledger.bin", 12 * KiB}, "old");
    };
    const TrashMoveCase cases[] = {
        {"a file", {"Documents/report.pdf"}, "", oldEntryInTheTrash},
        {"two folders of folders", {"Music", "Pictures"}, "", oldEntryInTheTrash},
        {"two folders into a Trash the move makes", {"Music", "Pictures"}},
        {"a folder whose name the Trash holds already",
         {"Documents/notes", "Music/Album Two"},
         "",
         [](TestEnvironment& env) {
             // notes and Album Two already sit in the Trash, so the moves must give the incoming
             // folders other names and leave the older entries in place.
             trashEntry(env, {"notes/old.txt", Text{"an older note"}}, "notes");
             trashEntry(env, {"Album Two/x.flac", 8 * KiB}, "Album Two");
         }},
        {"a folder with a file linked from outside it",
         {"Music"},
         "",
         [](TestEnvironment& env) {
             // After Music goes, the home still holds 01.flac and cover.jpg under other names, so
             // the map must count their blocks where a new scan finds them.
             fs::create_hard_link(env.home() / "Music/Album One/01.flac", env.home() / "Documents/01 again.flac");
             fs::create_hard_link(env.home() / "Music/cover.jpg", env.home() / "cover.jpg");
         }},
        {"a linked file counted here, moved out of the map",
         {"Documents/report.pdf"},
         "Documents",
         [](TestEnvironment& env) {
             // Both names lie inside the mapped Documents folder. Once report.pdf goes to the
             // Trash, outside the map, the blocks must show at notes/report.pdf, as a new scan
             // counts them.
             fs::create_hard_link(env.home() / "Documents/report.pdf", env.home() / "Documents/notes/report.pdf");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestEnvironment env;
        for (const FixtureEntry& entry : std::initializer_list<FixtureEntry>{
                 {"Music/Album One/01.flac", 96 * KiB},
                 {"Music/Album One/02.flac", 64 * KiB},
                 {"Music/Album Two/01.flac", 48 * KiB},
                 {"Music/cover.jpg", 12 * KiB},
                 {"Pictures/2023/beach.jpg", 40 * KiB},
                 {"Pictures/2023/trip/hill.jpg", 24 * KiB},
                 {"Pictures/2024/cat.jpg", 16 * KiB},
                 {"Documents/report.pdf", 200 * KiB},
                 {"Documents/notes/todo.txt", Text{"milk"}},
                 {".local/share/keep.txt", Text{"k"}},
             })
            env.addHome(entry);
        if (c.before)
            c.before(env);
        const auto mapped = c.mapped.empty() ? env.home() : env.home() / c.mapped;

        Coordinator map{env.environment()};
        map.progressInterval = 0ns;
        map.startScan(mapped);
        // Waits up to ten seconds for the scan to reach Ready; qWaitFor keeps Qt events running
        // meanwhile.
        ASSERT_TRUE(QTest::qWaitFor([&] { return std::holds_alternative<Coordinator::Ready>(map.state()); }, 10000));
        const auto root = std::get<Coordinator::Ready>(map.state()).root();
        // Taken before the move: the node of the notes entry trashed during setup, or null in
        // cases without one.
        const auto trashedBefore = nodeAt(root, ".local/share/Trash/files/notes");
        for (const auto& moved : c.moved) {
            // Turns a home-relative path into one relative to the mapped folder, for example
            // Documents/report.pdf into report.pdf.
            const auto below = c.mapped.empty() ? moved : fs::path(moved).lexically_relative(c.mapped).native();
            const auto node = nodeAt(root, below);
            ASSERT_TRUE(node) << moved;
            // Every path of a case is selected first, then all are moved in one trashSelected
            // call.
            map.toggle(node.id());
        }
        map.trashSelected();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !map.isTrashing(); }, 10000));
        // All selected items must have moved and none may have failed, or the tree comparison
        // below would test the wrong state.
        ASSERT_EQ(map.lastMovedCount(), int(c.moved.size()));
        ASSERT_TRUE(map.trashFailures().empty());

        // A new scanner's view of the same folder after the move is the reference the edited map
        // must match, node by node.
        DiskMapScanner scanner(env.environment());
        const auto fresh = scanner.scan(mapped);
        expectAsScanned(root, fresh->root());
        // The map's root total must also agree with duSize for the mapped folder.
        EXPECT_EQ(std::int64_t(root.size()), duSize(mapped));

        if (trashedBefore) {
            // The Trash's entries of before are still found by the ids the screens hold,
            // beside the folder of the same name that came in under another name.
            const auto kept = map.entity(trashedBefore.id());
            ASSERT_TRUE(kept);
            EXPECT_EQ(kept.name(), "notes");
            EXPECT_EQ(childNames(kept), std::vector<std::string>{"old.txt"});
            // The moved notes folder took another name in the Trash, because notes was already
            // taken there.
            EXPECT_NE(map.lastMoves().front().to.filename(), "notes");
        }
    }
}

// A move of the Stash takes items out of the map as a move of its own does; a folder of the
// drill-down path that went leaves the path.
TEST(DiskMapTrashMove, TheMapFollowsAMoveOfTheStash)
{
    TestEnvironment env;
    env.addHome({"Downloads/Old Dataset/part-1.csv", 64 * KiB});
    env.addHome({"Downloads/Old Dataset/part-2.csv", 48 * KiB});
    env.addHome({"Downloads/setup.bin", 32 * KiB});
    env.addHome({"Downloads/keep.bin", 8 * KiB});
    Coordinator map{env.environment()};
    map.progressInterval = 0ns;
    map.startScan(env.home());
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::holds_alternative<Coordinator::Ready>(map.state()); }, 10000));
    const auto root = std::get<Coordinator::Ready>(map.state()).root();
    // Drills into Downloads and then Old Dataset and selects a file inside it, so the Stash move
    // below removes both a folder on the drill-down path and a selected item.
    map.drill(nodeAt(root, "Downloads").id());
    map.drill(nodeAt(root, "Downloads/Old Dataset").id());
    map.toggle(nodeAt(root, "Downloads/Old Dataset/part-1.csv").id());

    StashCoordinator stash{env.environment()};
    stash.scan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::holds_alternative<StashCoordinator::Ready>(stash.state()); }, 20000));
    stash.setTab(ClutterCategory::downloads);
    stash.toggle((env.home() / "Downloads/Old Dataset").native());
    stash.toggle((env.home() / "Downloads/setup.bin").native());
    stash.trashSelected();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stash.isTrashing(); }, 20000));
    ASSERT_EQ(stash.lastMovedCount(), 2);

    QSignalSpy edits(&map, &Coordinator::treeChanged);
    // Hands the Stash's moves to the map, which must edit its tree in a single change: one
    // treeChanged signal.
    map.itemsMovedElsewhere(stash.lastMoves());
    EXPECT_EQ(edits.count(), 1);
    DiskMapScanner scanner(env.environment());
    expectAsScanned(root, scanner.scan(env.home())->root());
    // Old Dataset is gone, so the drill-down path is cut back to the home folder and Downloads.
    EXPECT_EQ(map.historyNames(), (QStringList{QFile::decodeName(env.home().filename().c_str()), "Downloads"}));
    // part-1.csv left with its folder, so nothing stays selected.
    EXPECT_TRUE(map.selectedIDs().empty());
    EXPECT_TRUE(map.lastTrashOutcome().movedIDs.empty());  // not a move of its own
}

}  // namespace
}  // namespace ormelin::storage
