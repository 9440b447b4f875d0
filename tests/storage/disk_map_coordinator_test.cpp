/*
 * Drives a DiskMapCoordinator through scans, navigation, selection and moves to the Trash against
 * a temporary home and system root built for each test, and checks its state, history, selection
 * and the totals it recomputes. The fixture lays out a small tree, and scanAndWait starts a scan
 * and spins the Qt event loop until the state is Ready. node then looks entries up by name from
 * the Ready root. Moves start with trashSelected and are awaited by polling isTrashing, and
 * several tests install a mover with setTrashMover to hold, refuse or record each item. Abandoned
 * scans are drained before a test checks that their late results changed nothing.
 */
#include "storage/disk_map_coordinator.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <thread>

#include "disk_map_test_support.h"
#include "platform/trash.h"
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

// Starts a move of the selection and waits until it has ended.
void trash(Coordinator& coordinator)
{
    // ASSERT_TRUE inside this helper returns only from the helper, so a timed-out move still lets
    // the calling test go on and report its own expectations.
    coordinator.trashSelected();
    // qWaitFor keeps processing events while it polls, which lets the coordinator handle the end
    // of the move on this thread; the limit is 10000 ms.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !coordinator.isTrashing(); }, 10000));
}

class DiskMapCoordinatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A zero interval keeps Scanning states with progress from being held back; the first test
        // needs at least one of them.
        coordinator.progressInterval = 0ns;
        // A tree below the home folder (so moves go to the home Trash) with protected
        // system folders under the system root.
        env.addHome({"scan/a/big.bin", 64 * KiB});
        env.addHome({"scan/a/small.bin", 4 * KiB});
        // These are four files in all, the leavesCount the first test expects, so the empty folder
        // does not count as a leaf.
        env.addHome({"scan/a/b/c/deep.bin", 8 * KiB});
        // a, b, c, empty and the four files make the 8 entries that
        // ATreeCutShortShowsTheErrorState sets its node limit against.
        env.addHome({"scan/empty", Folder{}});
        env.addHome({"scan/top.bin", 4 * KiB});
        // The system root is the target of the protection tests: usr is a system folder and
        // junk.bin is an ordinary file beside it.
        env.addSystem({"usr/lib/x.so", 16 * KiB});
        env.addSystem({"junk.bin", 4 * KiB});
    }

    fs::path scanRoot() const { return env.home() / "scan"; }

    // Waits for Ready only, so a scan that ends in the error state makes this wait time out and
    // fail.
    void scanAndWait(const fs::path& path)
    {
        coordinator.startScan(path);
        ASSERT_TRUE(QTest::qWaitFor([&] { return std::holds_alternative<Coordinator::Ready>(coordinator.state()); }, 10000));
    }

    // Lets an abandoned scan finish and deliver its (dropped) result, for a test that shows
    // that nothing comes of it.
    static void drainLateResults(const std::shared_ptr<DiskMapScanner>& scanner)
    {
        // The scanner is held by shared_ptr here, so it outlives the coordinator dropping it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return scanner->isFinished(); }, 10000));
        // The scanner's work runs on the global pool, and the test waits for that pool to go idle
        // before delivering the results it queued.
        ASSERT_TRUE(QTest::qWaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, 10000));
        // The rounds are repeated so that events posted while earlier ones are handled are
        // delivered too, before the caller checks the state.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // With an empty list this returns the root. std::get throws if the state is not Ready, so call
    // it only after a successful scan.
    FSEntity node(std::initializer_list<const char*> names) const
    {
        FSEntity n = std::get<Coordinator::Ready>(coordinator.state()).root();
        for (auto name : names)
            n = childNamed(n, name);
        return n;
    }

    // env is declared before coordinator, so it is built first and destroyed last, and the
    // coordinator never outlives its folders.
    TestEnvironment env;
    Coordinator coordinator{env.environment()};
};

TEST_F(DiskMapCoordinatorTest, ScanEndsReadyWithTheRootInFocus)
{
    QSignalSpy states(&coordinator, &Coordinator::stateChanged);
    std::vector<std::uint64_t> seen;
    QObject::connect(&coordinator, &Coordinator::stateChanged, [&] {
        // Records the scannedBytes of every Scanning state seen, to check below that progress
        // starts at zero and never goes back.
        if (auto* s = std::get_if<Coordinator::Scanning>(&coordinator.state()))
            seen.push_back(s->progress.scannedBytes);
    });
    scanAndWait(scanRoot());
    const auto root = std::get<Coordinator::Ready>(coordinator.state()).root();
    EXPECT_EQ(root.url(), scanRoot());
    EXPECT_EQ(root.leavesCount(), 4);
    EXPECT_EQ(coordinator.focused(), root);
    // After a scan the history holds only the root, which is also the focus.
    EXPECT_EQ(coordinator.history(), std::vector<FSEntityId>{root.id()});
    EXPECT_EQ(coordinator.phaseName(), "ready");
    ASSERT_FALSE(seen.empty());
    // The first Scanning state comes with empty progress, before any bytes are counted.
    EXPECT_EQ(seen.front(), 0u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_FALSE(coordinator.isScanRunning());
}

TEST_F(DiskMapCoordinatorTest, DrillBackAndJump)
{
    scanAndWait(scanRoot());
    const auto root = node({}), a = node({"a"}), b = node({"a", "b"}), c = node({"a", "b", "c"});
    const auto file = node({"top.bin"}), empty = node({"empty"});
    // Each step marks top.bin and then acts. clearsSelection says whether that step is expected to
    // empty the selection.
    enum Op { drill, back, jump };
    struct Step {
        const char* what;
        Op op;
        FSEntity target;  // drill
        int index;        // jump
        std::vector<FSEntity> history;
        bool clearsSelection;
    };
    // Drilling on a file or an empty folder, and jumping to index 3 of three entries or to -1,
    // change nothing and keep the mark. Drilling into c from a pushes c directly, giving root, a,
    // c. Jumping to index 2 when it is already the last entry leaves the history as it is but
    // still clears the mark.
    const std::vector<Step> steps = {
        {"back with only the root", back, {}, 0, {root}, false},
        {"drill on a file", drill, file, 0, {root}, false},
        {"drill on an empty folder", drill, empty, 0, {root}, false},
        {"drill into a", drill, a, 0, {root, a}, true},
        {"drill two levels down", drill, c, 0, {root, a, c}, true},
        {"jump past the end", jump, {}, 3, {root, a, c}, false},
        {"jump to a negative index", jump, {}, -1, {root, a, c}, false},
        {"back", back, {}, 0, {root, a}, true},
        {"drill into b", drill, b, 0, {root, a, b}, true},
        {"jump to the last entry", jump, {}, 2, {root, a, b}, true},
        {"jump to the root", jump, {}, 0, {root}, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        // The previous step ended with an empty selection, so this toggle always turns the mark
        // on.
        coordinator.toggle(file.id());
        switch (s.op) {
        case drill: coordinator.drill(s.target.id()); break;
        case back: coordinator.back(); break;
        case jump: coordinator.jump(s.index); break;
        }
        std::vector<FSEntityId> expected;
        for (const auto& n : s.history)
            expected.push_back(n.id());
        EXPECT_EQ(coordinator.history(), expected);
        EXPECT_EQ(coordinator.focused(), s.history.back());
        EXPECT_EQ(coordinator.selectedIDs().empty(), s.clearsSelection);
        // Clears the selection between steps so that each step's clearsSelection check starts from
        // the same single mark.
        coordinator.setSelectedIDs({});
    }
    // The last step jumped back to the root, so only the scanned folder's name is left.
    EXPECT_EQ(coordinator.historyNames(), QStringList{"scan"});
}

TEST_F(DiskMapCoordinatorTest, SelectedEntitiesAreTheMarksBelowTheFocusOnAnyRing)
{
    scanAndWait(scanRoot());
    const auto a = node({"a"}), b = node({"a", "b"}), top = node({"top.bin"}), big = node({"a", "big.bin"});
    const auto small = node({"a", "small.bin"}), deep = node({"a", "b", "c", "deep.bin"});
    struct Case {
        const char* what;
        std::vector<FSEntity> marks;
        // In "children and deeper entries", top.bin is a child of the root and comes first.
        // small.bin comes next as a file in a, and deep.bin comes last because it sits deeper
        // under b.
        std::vector<FSEntity> expected;  // depth first, in children order (files before folders)
    };
    const std::vector<Case> cases = {
        {"nothing marked", {}, {}},
        {"a child", {top}, {top}},
        {"a grandchild on the second ring", {big}, {big}},
        {"children and deeper entries", {deep, top, small}, {top, small, deep}},
        {"a folder takes what is marked inside it", {a, big, deep}, {a}},
        {"a marked folder between two marks", {b, deep, top}, {top, b}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<FSEntityId> ids;
        for (const auto& n : c.marks)
            ids.insert(n.id());
        coordinator.setSelectedIDs(ids);
        EXPECT_EQ(coordinator.selectedEntities(), c.expected);
    }

    // Below another focus, marks outside it do not count.
    coordinator.drill(b.id());
    coordinator.setSelectedIDs({top.id(), deep.id(), b.id()});
    EXPECT_EQ(coordinator.selectedEntities(), std::vector<FSEntity>{deep});
    // Only the returned list is filtered; the set keeps the mark that was set.
    EXPECT_TRUE(coordinator.selectedIDs().contains(deep.id()));
}

TEST_F(DiskMapCoordinatorTest, MarksOnSeveralRingsMoveAndEveryChainIsRetotalled)
{
    scanAndWait(scanRoot());
    const auto root = node({}), a = node({"a"}), b = node({"a", "b"}), c = node({"a", "b", "c"});
    const auto top = node({"top.bin"}), big = node({"a", "big.bin"}), deep = node({"a", "b", "c", "deep.bin"});
    // The handles taken before the move report the new totals afterwards, so they read live tree
    // data rather than hold numbers.
    const auto before = std::vector<std::uint64_t>{root.size(), a.size(), b.size(), c.size()};
    const auto moved = top.size() + big.size() + deep.size();
    coordinator.setSelectedIDs({top.id(), big.id(), deep.id()});
    QSignalSpy finished(&coordinator, &Coordinator::trashFinished);
    trash(coordinator);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(platform::exists(scanRoot() / "top.bin"));
    EXPECT_FALSE(platform::exists(scanRoot() / "a/big.bin"));
    EXPECT_FALSE(platform::exists(scanRoot() / "a/b/c/deep.bin"));
    EXPECT_TRUE(platform::exists(scanRoot() / "a/small.bin"));
    EXPECT_EQ(coordinator.lastFreedBytes(), std::int64_t(moved));
    EXPECT_EQ(coordinator.lastMovedCount(), 3);
    EXPECT_EQ(root.size(), before[0] - moved);
    // Each folder loses only the moved entries below it: a loses big and deep, b loses only deep,
    // and the root loses all three.
    EXPECT_EQ(a.size(), before[1] - big.size() - deep.size());
    EXPECT_EQ(b.size(), before[2] - deep.size());
    // c keeps the allocated size of its own directory entry after its only file goes, so its total
    // does not drop to zero.
    EXPECT_EQ(c.size(), std::uint64_t(platform::fileInfo(scanRoot() / "a/b/c")->allocatedSize)) << "its own blocks stay";
    EXPECT_EQ(root.leavesCount(), 1);
    EXPECT_EQ(c.leavesCount(), 0);
    // A moved node can no longer be found by its id.
    EXPECT_TRUE(coordinator.entity(deep.id()).isNull());
    EXPECT_TRUE(coordinator.selectedIDs().empty());
    EXPECT_EQ(coordinator.trashDoneCount(), 3);
    EXPECT_EQ(coordinator.trashTotalCount(), 3);
}

// A marked entry's folder (or the entry itself) changes between the scan and the move: the
// move leaves it and says so; an outside file that takes its place is never touched.
TEST_F(DiskMapCoordinatorTest, AMoveActsOnlyOnTheEntryTheScanListed)
{
    struct Case {
        const char* what;
        // Each round copies the fixture tree to scan1, scan2 and so on under the home, so a move
        // there would go to the home Trash that the round checks stays empty.
        std::vector<const char*> marked;  // names from the scanned folder down
        std::function<void(const fs::path& scanned, const fs::path& outside)> change;
    };
    const std::vector<Case> cases{
        {"its folder swapped for a link to an outside folder holding a file of the same name", {"a", "small.bin"},
         [](const fs::path& scanned, const fs::path& outside) {
             fs::rename(scanned / "a", scanned / "a (moved away)");
             // After the rename the link takes the name a, and a/small.bin now resolves to the
             // outside small.bin written below.
             fs::create_directory_symlink(outside, scanned / "a");
         }},
        {"a folder further up swapped", {"a", "b", "c", "deep.bin"},
         [](const fs::path& scanned, const fs::path& outside) {
             // The outside folder gets c/deep.bin so that a/b/c/deep.bin still names a real file
             // once a/b is a link to it.
             writeFixtureEntry(outside, {"c/deep.bin", Text{"outside"}});
             fs::rename(scanned / "a/b", scanned / "a/b (moved away)");
             fs::create_directory_symlink(outside, scanned / "a/b");
         }},
        {"the file rewritten", {"top.bin"},
         [](const fs::path& scanned, const fs::path&) {
             // The rewrite follows waitUntilChangesShow on the same path and also changes the size
             // from 4 KiB to 8 KiB.
             waitUntilChangesShow(scanned / "top.bin");
             writeFixtureEntry(scanned, {"top.bin", 8 * KiB});
         }},
        {"a folder replaced by another of the same name", {"a", "b"},
         [](const fs::path& scanned, const fs::path&) {
             fs::rename(scanned / "a/b", scanned / "a/b (moved away)");
             // This builds a new a/b, with the same path and contents layout, in place of the
             // scanned folder.
             writeFixtureEntry(scanned, {"a/b/c/deep.bin", Text{"new"}});
         }},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto scanned = env.home() / ("scan" + std::to_string(++round));
        fs::copy(scanRoot(), scanned, fs::copy_options::recursive);
        // The outside folder lies under the base, beyond the home, so no round can reach it except
        // through the links made by change.
        const auto outside = env.base() / ("outside" + std::to_string(round));
        writeFixtureEntry(outside, {"small.bin", Text{"outside"}});
        scanAndWait(scanned);
        FSEntity marked = node({});
        for (auto name : c.marked)
            marked = childNamed(marked, name);
        ASSERT_TRUE(marked);
        // The root total is read before the change so that the round can show the failed move
        // leaves it untouched.
        const auto rootSize = node({}).size();

        c.change(scanned, outside);
        coordinator.setSelectedIDs({marked.id()});
        trash(coordinator);

        EXPECT_EQ(coordinator.lastMovedCount(), 0);
        EXPECT_EQ(coordinator.lastFreedBytes(), 0);
        EXPECT_EQ(coordinator.trashFailures().size(), 1u);
        for (const auto& failure : coordinator.trashFailures())
            EXPECT_NE(failure.reason.find("changed since the scan"), std::string::npos) << failure.reason;
        EXPECT_EQ(node({}).size(), rootSize);
        EXPECT_EQ(platform::readFile(outside / "small.bin"), "outside");
        // No round may put anything into the Trash, so it must still be empty after every round.
        EXPECT_TRUE(platform::listDirectory(env.home() / ".local/share/Trash/files").empty());
    }
}

TEST_F(DiskMapCoordinatorTest, AMarkedFolderMovesOnceWithWhatIsMarkedInsideIt)
{
    scanAndWait(scanRoot());
    const auto root = node({}), a = node({"a"}), big = node({"a", "big.bin"});
    const auto rootSize = root.size(), aSize = a.size();
    std::vector<fs::path> asked;
    // The init-capture builds one Trash for the mover. Each item is recorded and then moved for
    // real with the listing the scan took of it.
    coordinator.setTrashMover([&, trash = platform::Trash(env.environment())](const ormelin::storage::TrashBatch::Item& item) {
        const auto& path = item.url;
        asked.push_back(path);
        return trash.moveListed(item.listing, path);
    });
    coordinator.setSelectedIDs({a.id(), big.id()});
    trash(coordinator);
    // big.bin lies inside the marked a, so the mover is asked only for a, and a's whole total is
    // freed.
    EXPECT_EQ(asked, std::vector<fs::path>{scanRoot() / "a"});
    EXPECT_EQ(coordinator.lastFreedBytes(), std::int64_t(aSize));
    EXPECT_EQ(root.size(), rootSize - aSize);
    EXPECT_TRUE(coordinator.trashFailures().empty());
}

TEST_F(DiskMapCoordinatorTest, AMoveRunsOffTheGuiThreadWithProgress)
{
    scanAndWait(scanRoot());
    // A zero report interval lets the counts be reported as they change.
    coordinator.trashReportInterval = std::chrono::milliseconds(0);
    std::atomic<bool> release{false};
    coordinator.setTrashMover([&](const ormelin::storage::TrashBatch::Item& item) {
        const auto& path = item.url;
        // The mover blocks its thread until release is set. If it ran on the GUI thread,
        // trashSelected would never return and the test would hang.
        release.wait(false);
        // A result without a destination and with a reason counts as a refusal for this item.
        return platform::TrashMove{path, {}, "Refused."};
    });
    coordinator.setSelectedIDs({node({"top.bin"}).id(), node({"a"}).id()});
    QSignalSpy trashing(&coordinator, &Coordinator::trashingChanged);
    coordinator.trashSelected();
    EXPECT_TRUE(coordinator.isTrashing());  // the call returned while the mover waits
    // The total is known as soon as the move starts: two items, top.bin and a.
    EXPECT_EQ(coordinator.trashTotalCount(), 2);
    coordinator.trashSelected();  // a second move while one runs is ignored
    release = true;
    release.notify_all();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !coordinator.isTrashing(); }, 10000));
    // trashingChanged fires once at the start and once at the end, and the ignored second call
    // adds none.
    EXPECT_EQ(trashing.count(), 2);
    EXPECT_EQ(coordinator.trashFailures().size(), 2u);
    EXPECT_EQ(coordinator.lastFreedBytes(), 0);
    EXPECT_EQ(coordinator.lastMovedCount(), 0);
}

TEST_F(DiskMapCoordinatorTest, AMoveThatEndsAfterAResetLeavesTheNewStateAlone)
{
    scanAndWait(scanRoot());
    std::atomic<bool> release{false};
    coordinator.setTrashMover([&](const ormelin::storage::TrashBatch::Item& item) {
        const auto& path = item.url;
        release.wait(false);
        // This result has a destination and no reason, so it reads as a successful move whose
        // outcome reset must discard.
        return platform::TrashMove{path, path, {}};
    });
    coordinator.setSelectedIDs({node({"top.bin"}).id()});
    coordinator.trashSelected();
    coordinator.reset();
    release = true;
    release.notify_all();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !coordinator.isTrashing(); }, 10000));
    EXPECT_EQ(coordinator.lastFreedBytes(), 0);
    EXPECT_TRUE(coordinator.trashFailures().empty());
    EXPECT_EQ(coordinator.phaseName(), "idle");
}

TEST_F(DiskMapCoordinatorTest, APickedFolderThatDoesNotExistShowsAnError)
{
    // A name that is not valid UTF-8 reaches the coordinator through the picker's URL.
    const std::string name = "caf\xe9";
    env.addHome({"scan/" + name + "/photo.jpg", 4 * KiB});
    const auto picked = scanRoot() / name;
    const auto url = QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(picked.native())));
    // Whether the bytes survive the trip through QUrl depends on how Qt encodes file names here,
    // so the test accepts both outcomes.
    const bool keptAsBytes = QFile::encodeName(url.toLocalFile()).toStdString() == picked.native();
    coordinator.folderPicked(url);
    if (keptAsBytes) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return coordinator.phaseName() == "ready"; }, 10000));
        EXPECT_EQ(coordinator.focused().url(), picked);
    } else {
        EXPECT_EQ(coordinator.phaseName(), "error");
        // The error message starts with the folder's name in curly quotes.
        EXPECT_TRUE(coordinator.errorMessage().startsWith(QStringLiteral("“caf"))) << coordinator.errorMessage().toStdString();
        EXPECT_TRUE(coordinator.errorMessage().contains("could not be found"));
    }

    coordinator.startScan(scanRoot() / "gone");
    // This is checked right after startScan without waiting: a missing folder goes to the error
    // state at once and no scan runs.
    EXPECT_EQ(coordinator.phaseName(), "error");
    EXPECT_EQ(coordinator.errorMessage(), Coordinator::missingFolderMessage(scanRoot() / "gone"));
    EXPECT_FALSE(coordinator.isScanRunning());
    // cancelToIdle leaves the error state so that the next scan starts from Idle.
    coordinator.cancelToIdle();
    scanAndWait(scanRoot());  // and a good folder maps as before
    ::unlink((scanRoot() / name / "photo.jpg").c_str());  // the temporary folder's own cleanup cannot name it
    ::rmdir((scanRoot() / name).c_str());
}

TEST_F(DiskMapCoordinatorTest, ATreeCutShortShowsTheErrorState)
{
    // A limit of 4 is below the 8 entries, so the scan is cut short and ends in the error state
    // rather than Ready.
    coordinator.scanNodeLimit = 4;  // the scan root holds 8 entries
    coordinator.startScan(scanRoot());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !coordinator.isScanRunning(); }, 10000));
    EXPECT_EQ(coordinator.phaseName(), "error");
    EXPECT_EQ(coordinator.errorMessage(), Coordinator::truncatedTreeMessage(scanRoot()));
    // A cut-short tree leaves no focus and no history behind.
    EXPECT_TRUE(coordinator.focused().isNull());
    EXPECT_TRUE(coordinator.history().empty());

    // DiskMapTree::none lifts the limit again, and the same folder then scans to Ready.
    coordinator.scanNodeLimit = DiskMapTree::none;
    scanAndWait(scanRoot());
}

TEST_F(DiskMapCoordinatorTest, ProtectedItemsSayWhyTheyStay)
{
    scanAndWait(env.systemRoot());
    const auto usr = node({"usr"}), lib = node({"usr", "lib"}), junk = node({"junk.bin"});
    const auto usrPath = QString::fromStdString((env.systemRoot() / "usr").native());
    ASSERT_FALSE(usr.isPurgeable());
    EXPECT_EQ(QString::fromStdString(coordinator.protectionReason(usr.url())),
              "“usr” is a system folder. System folders are never moved to the Trash.");
    ASSERT_FALSE(lib.isPurgeable());
    EXPECT_EQ(QString::fromStdString(coordinator.protectionReason(lib.url())),
              "“lib” is inside the system folder " + usrPath + ". System files are never moved to the Trash.");
    EXPECT_TRUE(junk.isPurgeable());

    coordinator.toggle(usr.id());
    // Only a protected item is marked, so the move refuses it.
    trash(coordinator);
    EXPECT_EQ(coordinator.trashFailuresForDisplay(),
              QStringList{"“usr” is a system folder. System folders are never moved to the Trash."});
    // A move in which everything is protected keeps the selection.
    EXPECT_EQ(coordinator.selectedIDs().size(), 1u);  // nothing else changes

    // The mark on usr remains, so this toggle adds junk.bin and the next move has one protected
    // item and one open item.
    coordinator.toggle(junk.id());
    trash(coordinator);
    EXPECT_FALSE(platform::exists(env.systemRoot() / "junk.bin"));
    // Only usr fails, and the selection is emptied because something did move.
    ASSERT_EQ(coordinator.trashFailures().size(), 1u);
    EXPECT_EQ(coordinator.trashFailures()[0].id, usr.id());
    EXPECT_TRUE(coordinator.selectedIDs().empty());
}

TEST_F(DiskMapCoordinatorTest, TrashMovesOnlyUnprotectedItemsAndFixesTotals)
{
    scanAndWait(env.systemRoot());
    const auto root = node({}), usr = node({"usr"}), junk = node({"junk.bin"});
    ASSERT_FALSE(usr.isPurgeable());
    ASSERT_TRUE(junk.isPurgeable());
    const auto rootSize = root.size();
    const auto junkSize = junk.size();
    QSignalSpy edits(&coordinator, &Coordinator::treeChanged);
    QSignalSpy finished(&coordinator, &Coordinator::trashFinished);
    coordinator.toggle(usr.id());
    coordinator.toggle(junk.id());
    trash(coordinator);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(coordinator.lastTrashOutcome().freedBytes, std::int64_t(junkSize));
    EXPECT_EQ(coordinator.lastMovedCount(), 1);
    EXPECT_FALSE(platform::exists(env.systemRoot() / "junk.bin"));
    // An item from the system root lands in the home Trash of the test environment.
    EXPECT_TRUE(platform::exists(env.home() / ".local/share/Trash/files/junk.bin"));
    EXPECT_TRUE(platform::exists(env.systemRoot() / "usr/lib/x.so"));
    EXPECT_EQ(coordinator.lastFreedBytes(), std::int64_t(junkSize));
    EXPECT_TRUE(coordinator.selectedIDs().empty());
    EXPECT_EQ(root.size(), rootSize - junkSize);
    EXPECT_EQ(root.leavesCount(), 1);
    EXPECT_EQ(childNames(root), std::vector<std::string>{"usr"});
    EXPECT_TRUE(coordinator.entity(junk.id()).isNull());
    // One move gives one treeChanged.
    EXPECT_EQ(edits.count(), 1);

    // Only protected items selected: nothing at all happens.
    coordinator.toggle(usr.id());
    trash(coordinator);
    // No outcome is recorded: the freed bytes still come from the first move, and no second
    // trashFinished arrives.
    EXPECT_EQ(coordinator.lastFreedBytes(), std::int64_t(junkSize));
    EXPECT_EQ(coordinator.selectedIDs().size(), 1u);
    EXPECT_EQ(edits.count(), 1);
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(DiskMapCoordinatorTest, TrashInADrilledFolderUpdatesEveryFolderAbove)
{
    scanAndWait(scanRoot());
    const auto root = node({}), a = node({"a"}), b = node({"a", "b"}), c = node({"a", "b", "c"});
    coordinator.drill(a.id());
    // The history becomes root, a, c, and b lies between two entries without being in it.
    coordinator.drill(c.id());  // a deeper ring: history need not be parent and child
    const auto deep = node({"a", "b", "c", "deep.bin"});
    const auto sizes = std::vector<std::uint64_t>{root.size(), a.size(), b.size(), c.size()};
    coordinator.toggle(deep.id());
    trash(coordinator);
    const auto moved = deep.size();
    EXPECT_EQ(root.size(), sizes[0] - moved);
    EXPECT_EQ(a.size(), sizes[1] - moved);
    // b is updated too, though it was never in the history, because every folder above the moved
    // file is retotalled.
    EXPECT_EQ(b.size(), sizes[2] - moved);
    EXPECT_EQ(c.size(), std::uint64_t(platform::fileInfo(scanRoot() / "a/b/c")->allocatedSize)) << "its own blocks stay";
    EXPECT_EQ(root.leavesCount(), 3);
    // deep.bin was b's only leaf, below c.
    EXPECT_EQ(b.leavesCount(), 0);
    // The move changes neither the focus nor the history.
    EXPECT_EQ(coordinator.focused(), c);
    EXPECT_EQ(coordinator.history().size(), 3u);
}

TEST_F(DiskMapCoordinatorTest, FailedMovesAreReportedAndKeepTheTree)
{
    scanAndWait(scanRoot());
    const auto root = node({}), top = node({"top.bin"}), a = node({"a"});
    const auto rootSize = root.size();
    coordinator.toggle(top.id());
    coordinator.toggle(a.id());
    // A mover that always fails. No item moves, so the tree keeps all three children of the root:
    // top.bin, a and empty.
    coordinator.setTrashMover([](const ormelin::storage::TrashBatch::Item& item) {
        const auto& path = item.url;
        return platform::TrashMove{path, {}, "The Trash is not available."};
    });
    trash(coordinator);
    EXPECT_EQ(root.size(), rootSize);
    EXPECT_EQ(root.children().size(), 3u);
    // Unlike a move in which everything is protected, a move whose items fail still clears the
    // selection.
    EXPECT_TRUE(coordinator.selectedIDs().empty());
    EXPECT_EQ(coordinator.lastFreedBytes(), 0);
    EXPECT_EQ(coordinator.trashFailures().size(), 2u);

    // A real move of an item that vanished since the scan fails the same way.
    Coordinator fresh{env.environment()};
    fresh.startScan(scanRoot());
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::holds_alternative<Coordinator::Ready>(fresh.state()); }, 10000));
    // top.bin leaves the scanned folder after the scan but stays in the home, so the scan's node
    // now names nothing.
    fs::rename(scanRoot() / "top.bin", env.home() / "elsewhere.bin");
    fresh.toggle(childNamed(fresh.focused(), "top.bin").id());
    trash(fresh);
    ASSERT_EQ(fresh.trashFailures().size(), 1u);
    EXPECT_FALSE(fresh.trashFailures().front().reason.empty());
    // A failed node stays in the tree.
    EXPECT_FALSE(childNamed(fresh.focused(), "top.bin").isNull());
    EXPECT_EQ(fresh.trashFailuresForDisplay().size(), 1);
}

// A map of the home holds the home Trash: what moves there leaves its place in the map but
// not the home, so the Trash's folders take it in and every total stays what du counts,
// whether the Trash was there at the scan, held entries already, or is made by the move.
TEST_F(DiskMapCoordinatorTest, AMoveIntoATrashInsideTheMapKeepsEveryTotalAsDuCountsIt)
{
    struct Case {
        const char* name;
        std::vector<FixtureEntry> before;  // in the home, before the scan
        // When set, a real Trash move is made before the scan, so the scan already sees a Trash
        // holding an entry.
        bool trashedBefore = false;        // an item in the Trash before the scan
    };
    const Case cases[] = {
        {"no Trash yet", {}},
        {"a data folder without a Trash", {{".local/share/keep.txt", ormelin::test::Text{"k"}}}},
        {"a Trash with an entry", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a fresh TestEnvironment and therefore its own home and Trash, and it uses
        // its own coordinator below.
        TestEnvironment home;
        for (const auto& entry : c.before)
            home.addHome(entry);
        if (c.trashedBefore)
            ASSERT_TRUE(platform::Trash(home.environment()).move(home.addHome({"old.bin", 12 * KiB})).ok());
        home.addHome({"Documents/report.pdf", 200 * KiB});
        home.addHome({"Documents/photos/a.jpg", 64 * KiB});
        home.addHome({"Documents/photos/b.jpg", 32 * KiB});
        // Growing Documents/many past one block makes its own allocated size count in the totals
        // that are compared with du.
        for (int i = 0; i < 150; ++i)  // enough names to grow a folder past its first block
            home.addHome({"Documents/many/a file with a long name to fill the folder " + std::to_string(i), 4 * KiB});
        Coordinator map{home.environment()};
        map.progressInterval = 0ns;
        map.startScan(home.home());
        ASSERT_TRUE(QTest::qWaitFor([&] { return std::holds_alternative<Coordinator::Ready>(map.state()); }, 10000));
        const auto root = std::get<Coordinator::Ready>(map.state()).root();
        // Before any move, the scan's total for the home must already equal du's.
        ASSERT_EQ(std::int64_t(root.size()), duSize(home.home()));

        auto documents = childNamed(root, "Documents");
        map.toggle(childNamed(documents, "report.pdf").id());
        map.toggle(childNamed(documents, "photos").id());
        map.toggle(childNamed(documents, "many").id());
        map.trashSelected();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !map.isTrashing(); }, 10000));
        // All three marked items must move, or the totals below would be compared against an
        // unchanged home.
        ASSERT_EQ(map.lastMovedCount(), 3);
        ASSERT_TRUE(map.trashFailures().empty());

        EXPECT_EQ(std::int64_t(root.size()), duSize(home.home())) << "the home";
        EXPECT_EQ(std::int64_t(documents.size()), duSize(home.home() / "Documents")) << "where they were";
        // Down to the deepest folder the scan knew on the way to the Trash.
        FSEntity known = root;
        // Stops at the first folder the scan did not know. With no Trash yet, .local was absent at
        // the scan and the loop ends at once; with only a data folder it ends after share.
        for (const char* name : {".local", "share", "Trash", "files"}) {
            const auto next = childNamed(known, name);
            if (!next)
                break;
            known = next;
            EXPECT_EQ(std::int64_t(known.size()), duSize(known.url())) << name;
        }
    }
}

TEST_F(DiskMapCoordinatorTest, TrashWithNothingSelectedChangesNothing)
{
    scanAndWait(scanRoot());
    coordinator.toggle(node({"top.bin"}).id());
    trash(coordinator);
    // The first move freed top.bin and cleared the selection, so the second move has nothing to
    // act on.
    const auto freed = coordinator.lastFreedBytes();
    ASSERT_GT(freed, 0);
    trash(coordinator);
    // A move with nothing selected leaves the last outcome as it was.
    EXPECT_EQ(coordinator.lastFreedBytes(), freed);
}

TEST_F(DiskMapCoordinatorTest, MovesNamesThatAreNotUtf8)
{
    const std::string name = "r\xe9sum\xe9.bin";
    env.addHome({"scan/" + name, 4 * KiB});
    scanAndWait(scanRoot());
    coordinator.toggle(node({name.c_str()}).id());
    trash(coordinator);
    EXPECT_GT(coordinator.lastFreedBytes(), 0);
    // The name keeps its bytes unchanged in the Trash.
    EXPECT_TRUE(platform::exists(env.home() / ".local/share/Trash/files" / name));
    // The temporary home is removed by UTF-8 names.
    fs::rename(env.home() / ".local/share/Trash/files" / name, env.home() / "restored.bin");
    // The info file's name is the entry's name with .trashinfo added, so it carries the same bytes
    // and must be renamed too.
    fs::rename(env.home() / ".local/share/Trash/info" / (name + ".trashinfo"), env.home() / "restored.trashinfo");
}

TEST_F(DiskMapCoordinatorTest, ResetDuringAScanDropsItsResult)
{
    coordinator.startScan(scanRoot());
    // The test keeps its own handle on the scanner, so it can wait for that scanner after the
    // coordinator lets it go.
    auto scanner = coordinator.scanner();
    ASSERT_TRUE(scanner);
    coordinator.reset();
    // reset goes to Idle at once, without waiting for the scan to stop.
    EXPECT_EQ(coordinator.phaseName(), "idle");
    drainLateResults(scanner);
    EXPECT_TRUE(std::holds_alternative<Coordinator::Idle>(coordinator.state()));
    EXPECT_TRUE(coordinator.history().empty());
    // reset also cancels the scanner it abandons.
    EXPECT_TRUE(scanner->isCancelled());
}

TEST_F(DiskMapCoordinatorTest, CancelThenALateResultChangesNothing)
{
    scanAndWait(scanRoot());
    const auto oldRoot = coordinator.focused();
    coordinator.startScan(env.systemRoot());
    auto scanner = coordinator.scanner();
    coordinator.cancel();
    // cancel does not change the state. The test sets Idle itself, as a screen would.
    EXPECT_EQ(coordinator.phaseName(), "scanning");  // cancel leaves the state to the screen
    coordinator.setState(Coordinator::Idle{});
    drainLateResults(scanner);
    EXPECT_TRUE(std::holds_alternative<Coordinator::Idle>(coordinator.state()));
    // The focus from the earlier scan survives the new scan's start and cancel.
    EXPECT_EQ(coordinator.focused(), oldRoot);
}

TEST_F(DiskMapCoordinatorTest, ANewScanReplacesARunningOne)
{
    coordinator.startScan(env.systemRoot());
    auto first = coordinator.scanner();
    // A second startScan while the first runs goes straight to a fresh Scanning state.
    coordinator.startScan(scanRoot());
    ASSERT_TRUE(std::holds_alternative<Coordinator::Scanning>(coordinator.state()));
    // Progress restarts from empty for the new scan.
    EXPECT_EQ(std::get<Coordinator::Scanning>(coordinator.state()).progress, DiskMapProgress{});
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::holds_alternative<Coordinator::Ready>(coordinator.state()); }, 10000));
    // The first scan's result arrives after the second's is shown, and it must not replace it.
    drainLateResults(first);
    EXPECT_EQ(std::get<Coordinator::Ready>(coordinator.state()).root().url(), scanRoot());
    EXPECT_EQ(coordinator.focused().url(), scanRoot());
}

TEST_F(DiskMapCoordinatorTest, ResetAfterAScan)
{
    scanAndWait(scanRoot());
    coordinator.drill(node({"a"}).id());
    coordinator.toggle(node({"a", "big.bin"}).id());
    // The move records freed bytes, which reset must clear along with the rest.
    trash(coordinator);
    ASSERT_GT(coordinator.lastFreedBytes(), 0);
    // A fresh mark, so the check below shows that reset also empties a selection that is not
    // empty.
    coordinator.toggle(node({"a", "small.bin"}).id());
    coordinator.reset();
    EXPECT_TRUE(std::holds_alternative<Coordinator::Idle>(coordinator.state()));
    EXPECT_TRUE(coordinator.focused().isNull());
    EXPECT_TRUE(coordinator.history().empty());
    EXPECT_TRUE(coordinator.selectedIDs().empty());
    EXPECT_EQ(coordinator.lastFreedBytes(), 0);
}

TEST_F(DiskMapCoordinatorTest, PickingGoesThroughTheScreen)
{
    QSignalSpy requests(&coordinator, &Coordinator::folderPickRequested);
    coordinator.pickFolder();
    EXPECT_EQ(requests.count(), 1);
    EXPECT_EQ(coordinator.phaseName(), "idle");
    EXPECT_EQ(coordinator.pickerMessage(), "Pick a folder or volume to visualise");
    EXPECT_EQ(coordinator.pickerConfirmLabel(), "Scan");
    // The picker starts in the environment's home folder.
    EXPECT_EQ(coordinator.pickerStartFolder(), QUrl::fromLocalFile(QString::fromStdString(env.home().string())));

    // An empty URL is ignored and the state stays idle.
    coordinator.folderPicked(QUrl());  // the panel was closed
    EXPECT_EQ(coordinator.phaseName(), "idle");
    coordinator.folderPicked(QUrl::fromLocalFile(QString::fromStdString(scanRoot().string())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return coordinator.phaseName() == "ready"; }, 10000));
    EXPECT_EQ(coordinator.focused().url(), scanRoot());
}

TEST_F(DiskMapCoordinatorTest, ScreensReadNodesByOpaqueIds)
{
    scanAndWait(scanRoot());
    const auto a = node({"a"});
    // Ids round-trip through their text form, which is how screens hand them back.
    const auto found = coordinator.entity(FSEntityId::fromString(a.id().toString()));
    EXPECT_EQ(found, a);
    EXPECT_EQ(found.displayName(), "a");
    EXPECT_EQ(found.size(), a.size());
    EXPECT_TRUE(found.isDirectory());
    const auto children = found.children();
    ASSERT_EQ(children.size(), 3u);
    // a holds big.bin, small.bin and b, and the folder comes last.
    EXPECT_TRUE(children.back().isDirectory());  // files first
    coordinator.drill(FSEntityId::fromString(a.id().toString()));
    EXPECT_EQ(coordinator.focusedIdText(), a.id().toString());
    EXPECT_EQ(coordinator.historyNames(), (QStringList{"scan", "a"}));
    // Text that does not parse gives a null id.
    EXPECT_TRUE(FSEntityId::fromString("junk").isNull());
    // entity gives a null node for an id text that names no node.
    EXPECT_TRUE(coordinator.entity(FSEntityId::fromString("12345")).isNull());
}

}  // namespace
}  // namespace ormelin::storage
