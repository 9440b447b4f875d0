/*
 * Drives a StashCoordinator over a prepared home and checks its scan stages, the per-category
 * lists, selection, Smart Select and moves to the Trash. Most tests build a StashHome, get a
 * coordinator through coordinator(), call scan() and block in waitUntilReady() until the state is
 * Ready, then toggle or smart-select items and move them with trash(), which spins the event loop
 * until the outcome arrives. The coordinator keeps its items per category, the selected ids and
 * the current tab between these calls, and the tests read them back after each step. Some tests
 * swap the mover for refusing() so that one chosen path fails, and drainWorkers() lets background
 * finders end so a test can show that a dropped result never lands.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>

#include "stash_fixtures.h"
#include "storage/stash_coordinator.h"
#include "support/test_environment.h"
#include "support/trash_reader.h"

namespace ormelin::storage {
namespace {

using ormelin::test::KiB;
using ormelin::test::MiB;
using SC = StashCoordinator;

// A home with something for every category: two equal large files (also duplicates), a
// group of three copies, two look-alike pictures, and Downloads entries. Files of 2 MiB
// count as large here (see coordinator()).
struct StashHome {
    // Owns the temporary home; its environment() is what each coordinator and finder reads.
    ormelin::test::TestEnvironment env;
    // The same bytes go to c1, c2 and c3 below, which makes one group of three copies.
    std::string copy = test::patternBytes(100'000, 99);
    StashHome()
    {
        // The later expectation of five duplicates is this pair of 2 MiB files plus the three
        // copies; the pair also makes up the two large files.
        env.addHome({"Downloads/film.mov", 2 * MiB});
        env.addHome({"Documents/film copy.mov", 2 * MiB});
        test::writeBytes(env.home() / "Documents/c1.bin", copy);
        test::writeBytes(env.home() / "Documents/c2.bin", copy);
        test::writeBytes(env.home() / "Downloads/c3.bin", copy);
        // Both pictures carry the same encoded 64×48 image, and the tests expect them as two
        // similar images and not among the five duplicates.
        for (const char* name : {"Pictures/p1.png", "Pictures/p2.png"})
            test::writeBytes(env.home() / name, test::encode(test::picture(64, 48, 3), "png"), 3 * 16384);
        // A nested file makes "folder" a single top entry, so Downloads lists three items:
        // film.mov, c3.bin and folder.
        env.addHome({"Downloads/folder/inner.bin", 8 * KiB});
    }
    // Lets a test write home / "Documents/c1.bin" for a path below the home.
    std::filesystem::path operator/(const char* rel) const { return env.home() / rel; }
};

// A coordinator whose large-file finder takes 2 MiB for large, so the tests stay quick.
std::unique_ptr<SC> coordinator(const StashHome& home)
{
    // Each test owns its coordinator through this pointer, so a test can also destroy it early.
    auto c = std::make_unique<SC>(home.env.environment());
    // Set before any scan; at 2 MiB the two films count as large, while the 100,000-byte copies
    // and the pictures stay below it.
    c->largeFiles.minBytes = 2 * MiB;
    return c;
}

bool waitUntilReady(const SC& c)
{
    // Polls while processing events, for at most 20 s; it returns false on timeout, so callers
    // wrap it in ASSERT_TRUE and stop at once.
    return QTest::qWaitFor([&] { return std::holds_alternative<SC::Ready>(c.state()); }, 20000);
}

// Waits until no finder is still running in the background, then lets queued work run: for a
// test that shows that nothing more comes of it.
void drainWorkers()
{
    // Blocks until every task in the global pool has ended; the two calls after it deliver
    // whatever those tasks queued back to this thread, so a result that should have been dropped
    // would show up here.
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(0);
    QCoreApplication::processEvents();
}

std::vector<std::string> ids(const std::vector<ClutterItem>& items)
{
    // Returns the items' paths in list order, so tests can compare or count ids.
    return test::paths(items);
}

// A mover to the home Trash that refuses one path with the given reason.
SC::TrashMover refusing(const StashHome& home, const std::string& refused, const std::string& reason)
{
    // Captures the environment, the refused path and the reason by value, so the returned function
    // does not refer to the caller's strings.
    return [environment = home.env.environment(), refused, reason](const ormelin::storage::TrashBatch::Item& item) {
        const auto& path = item.url;
        // Compares the raw path bytes; every path but the refused one goes to the real home Trash
        // through moveListed with the item's listing.
        if (path.native() == refused)
            return platform::TrashMove{path, {}, reason};
        return platform::Trash(environment).moveListed(item.listing, path);
    };
}

// Moves the selection to the Trash and waits until the move has ended.
SC::TrashOutcome trash(SC& c)
{
    // The continuation stores the outcome; qWaitFor runs the event loop until it arrives, and
    // after a 20 s timeout an empty TrashOutcome is returned and the expectation fails.
    auto task = c.moveSelectedToTrash();
    std::optional<SC::TrashOutcome> outcome;
    auto done = task.then([&](SC::TrashOutcome o) { outcome = std::move(o); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 20000));
    // The coordinator must have left its trashing state by the time the outcome is delivered.
    EXPECT_FALSE(c.isTrashing());
    return outcome.value_or(SC::TrashOutcome{});
}

TEST(StashCoordinator, StagesRunInOrderAndEachListArrivesAtOnce)
{
    StashHome home;
    auto owner = coordinator(home);
    SC& c = *owner;
    struct Seen {
        std::string stage;
        std::size_t categories;
        std::size_t currentCount;
    };
    std::vector<Seen> seen;
    // Records each Scanning state with how many category lists items() holds and how many rows the
    // current tab shows at that moment.
    QObject::connect(&c, &SC::stateChanged, [&] {
        if (auto* s = std::get_if<SC::Scanning>(&c.state()))
            seen.push_back({s->stage, c.items().size(), c.currentItems().size()});
    });
    c.scan();
    ASSERT_TRUE(waitUntilReady(c));
    // One state change per stage: large files, duplicates, similar images, Downloads.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].stage, "Looking for large files\u2026");
    EXPECT_EQ(seen[1].stage, "Hashing for duplicates\u2026");
    EXPECT_EQ(seen[2].stage, "Grouping similar images\u2026");
    EXPECT_EQ(seen[3].stage, "Reading Downloads\u2026");
    // At stage i exactly i lists have arrived, so each finder's list is added whole at the end of
    // its stage, never piece by piece.
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].categories, i) << seen[i].stage;
        // The tab is Large Files by default and its two films arrive when the first stage ends, so
        // the count goes from 0 to 2.
        EXPECT_EQ(seen[i].currentCount, i == 0 ? 0u : 2u) << seen[i].stage;  // tab: Large Files
    }
    EXPECT_EQ(c.items().at(ClutterCategory::largeFiles).size(), 2u);
    // Five duplicates: the film pair plus the three copies.
    EXPECT_EQ(c.items().at(ClutterCategory::duplicates).size(), 5u);
    EXPECT_EQ(c.items().at(ClutterCategory::similarImages).size(), 2u);
    // Three Downloads entries: film.mov, c3.bin and folder.
    EXPECT_EQ(c.items().at(ClutterCategory::downloads).size(), 3u);
    // Sizes are allocated bytes, not the 2 MiB file lengths; both films occupy the same amount.
    EXPECT_EQ(c.totalBytes(ClutterCategory::largeFiles), 2 * test::allocatedOf(home / "Downloads/film.mov"));
    EXPECT_EQ(c.phaseName(), "ready");
}

TEST(StashCoordinator, ScanWhileScanningChangesNothingAndANewScanClears)
{
    StashHome home;
    auto owner = coordinator(home);
    SC& c = *owner;
    // A tab chosen before the scan is kept through it and through a later rescan.
    c.setTab(ClutterCategory::duplicates);
    c.scan();
    // Toggling is accepted while scanning, even for an id no list holds.
    c.toggle("/picked/by/hand");
    const auto stateBefore = c.state();
    // A second scan() while one runs leaves the state and the selection as they were.
    c.scan();  // ignored
    EXPECT_EQ(c.state(), stateBefore);
    EXPECT_EQ(c.selectedIDs(), std::set<std::string>{"/picked/by/hand"});
    ASSERT_TRUE(waitUntilReady(c));
    EXPECT_EQ(c.selectedIDs().size(), 1u);

    // Smart Select and a move leave lastFreedBytes above zero, so the rescan below can be seen to
    // clear it.
    c.smartSelect();
    trash(c);
    ASSERT_GT(c.lastFreedBytes(), 0);
    // A new scan clears freed bytes, selection and items, but keeps the tab.
    c.scan();
    EXPECT_EQ(c.lastFreedBytes(), 0);
    EXPECT_TRUE(c.selectedIDs().empty());
    EXPECT_TRUE(c.items().empty());
    EXPECT_EQ(c.tab(), ClutterCategory::duplicates);
    // Lets the second scan end inside the test.
    ASSERT_TRUE(waitUntilReady(c));
}

TEST(StashCoordinator, ResetDuringAStageDropsItsResult)
{
    StashHome home;
    auto owner = coordinator(home);
    SC& c = *owner;
    bool resetDone = false;
    // Calls reset() from within the stateChanged handler the moment the duplicates stage begins;
    // the state is Idle at once.
    QObject::connect(&c, &SC::stateChanged, [&] {
        auto* s = std::get_if<SC::Scanning>(&c.state());
        if (s && s->stage == SC::duplicatesStage && !resetDone) {
            resetDone = true;
            c.reset();
            EXPECT_TRUE(std::holds_alternative<SC::Idle>(c.state()));
        }
    });
    c.scan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return resetDone; }, 20000));
    // By now the interrupted finder has ended and its queued result has been delivered, yet the
    // state stays Idle with no items.
    drainWorkers();
    EXPECT_TRUE(std::holds_alternative<SC::Idle>(c.state()));
    EXPECT_TRUE(c.items().empty());
    EXPECT_FALSE(c.isScanning());

    c.scan();  // starts at once: the old task no longer counts
    ASSERT_TRUE(waitUntilReady(c));
    // All four category lists arrive, so the interrupted task did not block or mix into the new
    // scan.
    EXPECT_EQ(c.items().size(), 4u);
}

TEST(StashCoordinator, GoingAwayDuringAScanIsHarmless)
{
    StashHome home;
    auto c = coordinator(home);
    c->scan();
    // Resets the unique_ptr, destroying the coordinator while its finders still run; drainWorkers
    // then delivers their results with no coordinator left, and the test passes when nothing
    // crashes.
    c.reset();
    drainWorkers();
    SUCCEED();
}

TEST(StashCoordinator, SmartSelectOnlyInGroupedTabs)
{
    StashHome home;
    const auto now = std::chrono::system_clock::now();
    // c2 is made the newest of the three copies, so Smart Select in Duplicates keeps c2 and picks
    // c1 and c3.
    ormelin::test::setModifiedTime(home / "Documents/c1.bin", now - std::chrono::hours(3));
    ormelin::test::setModifiedTime(home / "Documents/c2.bin", now - std::chrono::hours(1));  // newest
    ormelin::test::setModifiedTime(home / "Downloads/c3.bin", now - std::chrono::hours(2));
    auto owner = coordinator(home);
    SC& c = *owner;
    c.scan();
    ASSERT_TRUE(waitUntilReady(c));

    // In the ungrouped tabs Smart Select leaves this hand-made selection untouched.
    c.toggle((home / "Downloads/film.mov").native());
    for (auto tab : {ClutterCategory::largeFiles, ClutterCategory::downloads}) {
        c.setTab(tab);
        c.smartSelect();
        EXPECT_EQ(c.selectedIDs(), std::set<std::string>{(home / "Downloads/film.mov").native()});
    }
    c.setTab(ClutterCategory::duplicates);
    c.toggle("/picked/by/hand");
    c.smartSelect();
    // In a grouped tab the rule replaces the whole selection, so the hand-picked id is gone.
    EXPECT_FALSE(c.selectedIDs().count("/picked/by/hand"));  // the rule replaces the selection
    std::set<std::string> expected = {(home / "Documents/c1.bin").native(), (home / "Downloads/c3.bin").native()};
    // the two large copies are a group too: one of them is picked
    std::size_t largePicked = c.selectedIDs().count((home / "Downloads/film.mov").native())
                            + c.selectedIDs().count((home / "Documents/film copy.mov").native());
    EXPECT_EQ(largePicked, 1u);
    for (const auto& id : expected)
        EXPECT_TRUE(c.selectedIDs().count(id)) << id;
    // Three picked: c1, c3 and one film.
    EXPECT_EQ(c.selectedIDs().size(), 3u);

    c.setTab(ClutterCategory::similarImages);
    c.smartSelect();
    // One of the two look-alike pictures is picked and the other kept.
    EXPECT_EQ(c.selectedIDs().size(), 1u);
}

TEST(StashCoordinator, TrashedItemsLeaveEveryCategory)
{
    StashHome home;
    auto owner = coordinator(home);
    SC& c = *owner;
    c.scan();
    ASSERT_TRUE(waitUntilReady(c));
    const auto film = (home / "Downloads/film.mov").native();
    const auto filmSize = test::allocatedOf(film);

    const auto filmCopy = (home / "Documents/film copy.mov").native();
    c.setTab(ClutterCategory::largeFiles);
    c.toggle(film);
    // Only the film is moved; freedBytes and lastFreedBytes equal its allocated size and
    // lastMovedCount is 1.
    const auto outcome = trash(c);
    EXPECT_EQ(outcome.movedIDs, std::vector<std::string>{film});
    EXPECT_EQ(outcome.freedBytes, filmSize);
    EXPECT_EQ(c.lastFreedBytes(), filmSize);
    EXPECT_EQ(c.lastMovedCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(film));
    EXPECT_EQ(ids(c.items().at(ClutterCategory::largeFiles)), std::vector<std::string>{filmCopy});
    // Its copy is no duplicate any more: it leaves the duplicates (it is still a large file).
    const auto duplicates = ids(c.items().at(ClutterCategory::duplicates));
    // Duplicates go from 5 to 3: the moved film and its copy, now without a partner, both leave.
    EXPECT_EQ(duplicates.size(), 3u);
    EXPECT_EQ(std::count(duplicates.begin(), duplicates.end(), filmCopy), 0);
    EXPECT_TRUE(std::filesystem::exists(filmCopy));
    // A successful move clears the selection.
    EXPECT_TRUE(c.selectedIDs().empty());
    EXPECT_TRUE(c.trashFailures().empty());

    // A Downloads item takes the copy inside it out of Duplicates as well; its group keeps
    // two copies, and stays.
    c.setTab(ClutterCategory::downloads);
    c.toggle((home / "Downloads/c3.bin").native());
    trash(c);
    // The copies' group keeps c1 and c2, so duplicates go from 3 to 2; Downloads goes from 2 to 1,
    // keeping only folder.
    EXPECT_EQ(c.items().at(ClutterCategory::duplicates).size(), 2u);
    EXPECT_EQ(c.items().at(ClutterCategory::downloads).size(), 1u);
}

// A listed file whose name is as long as a name can be moves to the Trash whether or not the
// name is UTF-8: shortened there to fit, and restorable under its whole name.
TEST(StashCoordinator, LongNamesMoveWhetherOrNotTheyAreUtf8)
{
    struct Case {
        const char* what;
        std::string name;
        std::string trashed;  // its name in the Trash
    };
    // 127 two-byte sequences give 254 bytes, and the "a" below brings the name to 255.
    std::string twoByte;
    for (int i = 0; i < 127; ++i)
        twoByte += "\xC3\xA9";
    const std::vector<Case> cases{
        {"255 bytes that are not UTF-8", std::string(255, '\x80'), std::string(245, '\x80')},
        {"255 bytes of two-byte UTF-8", twoByte + "a", twoByte.substr(0, 244)},
    };
    StashHome home;
    for (const auto& c : cases)
        home.env.addHome({"Downloads/" + c.name, 2 * MiB});
    auto owner = coordinator(home);
    SC& stash = *owner;
    stash.scan();
    ASSERT_TRUE(waitUntilReady(stash));
    stash.setTab(ClutterCategory::largeFiles);
    std::vector<std::string> selected;
    for (const auto& c : cases) {
        selected.push_back((home / "Downloads" / c.name).native());
        stash.toggle(selected.back());
    }
    ASSERT_EQ(stash.selectedIDs().size(), cases.size());

    const auto outcome = trash(stash);
    // gtest builds the message only when the check fails, so front() runs only when failures is
    // not empty.
    EXPECT_TRUE(outcome.failures.empty()) << outcome.failures.front().reason;
    auto moved = outcome.movedIDs;
    std::sort(moved.begin(), moved.end());
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(moved, selected);
    // The home Trash keeps moved files under files/ and their records under info/ as
    // <name>.trashinfo.
    const auto trashFolder = home.env.home() / ".local/share/Trash";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto original = home / "Downloads" / c.name;
        EXPECT_FALSE(std::filesystem::exists(original));
        EXPECT_EQ(test::allocatedOf(trashFolder / "files" / c.trashed), 2 * MiB);
        const auto info = ormelin::test::readTrashInfo(trashFolder / "info" / (c.trashed + ".trashinfo"));
        ASSERT_TRUE(info);
        // The record holds the whole original path, so the file can be restored under its full
        // name.
        EXPECT_EQ(info->path, original.native());
    }
}

// Between the scan and the move the home changes: the move acts on the listed item or
// leaves it, and says it changed since the scan. An outside file that takes the item's
// place is never touched.
TEST(StashCoordinator, AMoveActsOnlyOnWhatTheScanListed)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        const char* item;  // below home: a duplicate the scan lists
        std::function<void(StashHome&, const fs::path& outside)> change;
    };
    const std::vector<Case> cases{
        {"its folder swapped for a link to an outside folder holding a file of the same name", "Documents/c1.bin",
         [](StashHome& home, const fs::path& outside) {
             // Documents is moved away and replaced by a link to the outside folder, so
             // home/Documents/c1.bin now reaches the outside file of the same name.
             fs::rename(home / "Documents", home.env.home() / "Documents (moved away)");
             fs::create_directory_symlink(outside, home / "Documents");
         }},
        {"a duplicate rewritten with other content", "Downloads/c3.bin",
         [](StashHome& home, const fs::path&) {
             // Same path and same length, but other bytes than the ones scanned.
             test::writeBytes(home / "Downloads/c3.bin", test::patternBytes(100'000, 7));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StashHome home;
        const auto outside = home.env.base() / "outside";
        // A file named like the listed duplicate, outside the home; it must come out of every case
        // with its content unchanged.
        test::writeBytes(outside / "c1.bin", "outside");
        auto owner = coordinator(home);
        SC& stash = *owner;
        stash.scan();
        ASSERT_TRUE(waitUntilReady(stash));
        stash.setTab(ClutterCategory::duplicates);
        const auto id = (home / c.item).native();
        stash.toggle(id);
        ASSERT_EQ(stash.selectedItems().size(), 1u);
        // Called before the change, so the change that follows is not confused with the scanned
        // state of the file.
        ormelin::test::waitUntilChangesShow(home / c.item);

        c.change(home, outside);
        const auto outcome = trash(stash);

        EXPECT_TRUE(outcome.movedIDs.empty());
        EXPECT_EQ(outcome.freedBytes, 0);
        // Each case yields one failure for the selected id, whose reason says the item changed
        // since the scan.
        EXPECT_EQ(outcome.failures.size(), 1u);
        for (const auto& failure : outcome.failures) {
            EXPECT_EQ(failure.id, id);
            EXPECT_NE(failure.reason.find("changed since the scan"), std::string::npos) << failure.reason;
        }
        EXPECT_EQ(platform::readFile(outside / "c1.bin"), "outside");
        // Nothing reached the Trash, neither the listed item nor the outside file.
        EXPECT_TRUE(platform::listDirectory(home.env.home() / ".local/share/Trash/files").empty());
        EXPECT_TRUE(stash.selectedIDs().count(id));  // still listed and selected, as any item that stayed
    }
}

TEST(StashCoordinator, FailedMovesAreReportedAndStayListedAndSelected)
{
    StashHome home;
    auto owner = coordinator(home);
    SC& c = *owner;
    const auto refused = (home / "Documents/c1.bin").native();
    // The mover is set before the scan and refuses only c1 with this reason.
    c.setTrashMover(refusing(home, refused, "The Trash is not available for this volume."));
    c.scan();
    ASSERT_TRUE(waitUntilReady(c));
    c.setTab(ClutterCategory::duplicates);

    // Nothing selected in this tab: nothing happens.
    c.toggle("/not/listed");
    trash(c);
    EXPECT_EQ(c.lastFreedBytes(), 0);
    c.toggle("/not/listed");

    struct Step {
        const char* name;
        std::vector<std::string> select;
        std::int64_t freed;
        std::size_t failures;
        std::size_t duplicatesLeft;
    };
    const auto c2 = (home / "Documents/c2.bin").native();
    // c2 has the same content as c1, so this is also the size freed when c2 moves.
    const auto size = test::allocatedOf(refused);
    const Step steps[] = {
        {"every move fails", {refused}, 0, 1, 5},
        {"one fails, one moves", {c2}, size, 1, 4},  // refused is still selected
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        for (const auto& id : s.select)
            c.toggle(id);
        trash(c);
        EXPECT_EQ(c.lastFreedBytes(), s.freed);
        ASSERT_EQ(c.trashFailures().size(), s.failures);
        // trashFailures holds only the last move's failures, and the refused file is still on
        // disk.
        EXPECT_EQ(c.trashFailures()[0].id, refused);
        EXPECT_EQ(c.trashFailures()[0].reason, "The Trash is not available for this volume.");
        EXPECT_TRUE(c.selectedIDs().count(refused));
        EXPECT_EQ(c.items().at(ClutterCategory::duplicates).size(), s.duplicatesLeft);
        EXPECT_TRUE(std::filesystem::exists(refused));
    }
    EXPECT_EQ(c.trashFailuresForDisplay().size(), 1);
}

TEST(StashCoordinator, WhatTheScreensRead)
{
    StashHome home;
    // A name holding a byte that is not valid UTF-8, to check that display ids lead back to the
    // exact path bytes.
    const std::string odd = "Downloads/caf\xe9.bin";
    test::writeBytes(home / odd.c_str(), "x");
    auto owner = coordinator(home);
    SC& c = *owner;
    QSignalSpy tabs(&c, &SC::tabChanged);
    // The second setTab to the same tab emits no tabChanged.
    c.setTab(ClutterCategory::downloads);
    c.setTab(ClutterCategory::downloads);  // already shown: no change
    EXPECT_EQ(tabs.count(), 1);
    EXPECT_EQ(c.tab(), ClutterCategory::downloads);
    EXPECT_EQ(c.phaseName(), "idle");

    c.scan();
    EXPECT_EQ(c.phaseName(), "scanning");
    // scan() sets the first stage text at once, before any finder returns.
    EXPECT_EQ(c.stageText(), QString::fromUtf8("Looking for large files\u2026"));
    ASSERT_TRUE(waitUntilReady(c));

    auto* rows = c.currentItemsModel();
    // Checks the model's consistency and stops the test on the first breach.
    QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Downloads now has four rows: film.mov, c3.bin, folder and the odd name.
    ASSERT_EQ(rows->rowCount(), 4);
    using Role = StashItemListModel::Role;
    QString oddId;
    int oddRow = -1;
    for (int row = 0; row < rows->rowCount(); ++row) {
        const auto index = rows->index(row);
        EXPECT_FALSE(rows->data(index, int(Role::selected)).toBool());
        if (rows->data(index, int(Role::name)).toString().startsWith("caf")) {
            oddId = rows->data(index, int(Role::id)).toString();
            oddRow = row;
        }
    }
    ASSERT_FALSE(oddId.isEmpty());
    // The row's display id maps back to the stored path; selecting through it flips that row's
    // selected role too.
    c.toggleDisplayId(oddId);
    EXPECT_TRUE(rows->data(rows->index(oddRow), int(Role::selected)).toBool());
    EXPECT_TRUE(c.selectedIDs().count((home / odd.c_str()).native()));  // the exact bytes
    EXPECT_EQ(c.selectedCount(), 1);
    EXPECT_EQ(c.items().size(), 4u);  // every finder has returned its list
    ::unlink((home / odd.c_str()).c_str());  // the temporary folder's own cleanup cannot name it
}

TEST(StashCoordinator, ALinkedRootGivesOneIdToAFileInEveryCategory)
{
    // ~/Downloads is a link to a folder elsewhere, as when downloads go to a second disk.
    ormelin::test::TestEnvironment env;
    const auto elsewhere = env.base() / "data/Downloads";
    // Both films get the same pattern bytes, so they form a duplicate pair and both count as
    // large.
    test::writeBytes(elsewhere / "film.mov", test::patternBytes(100'000, 7), 2 * MiB);
    test::writeBytes(env.home() / "Documents/film copy.mov", test::patternBytes(100'000, 7), 2 * MiB);
    // Downloads in the home is a link to the folder elsewhere, so a finder may meet the film
    // through the link or through its real folder.
    std::filesystem::create_symlink(elsewhere, env.home() / "Downloads");
    SC c(env.environment());
    c.largeFiles.minBytes = 2 * MiB;
    c.scan();
    ASSERT_TRUE(waitUntilReady(c));
    const auto film = (env.home() / "Downloads/film.mov").native();
    // Each category lists the film exactly once, under its path through the link.
    for (auto category : {ClutterCategory::largeFiles, ClutterCategory::duplicates, ClutterCategory::downloads}) {
        SCOPED_TRACE(rawValue(category));
        const auto listed = ids(c.items().at(category));
        EXPECT_EQ(std::count(listed.begin(), listed.end(), film), 1);
    }

    c.setTab(ClutterCategory::downloads);
    c.toggle(film);
    trash(c);
    // Trashing through the link moves the real file, and the film leaves all three categories.
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "film.mov"));
    for (auto category : {ClutterCategory::largeFiles, ClutterCategory::duplicates, ClutterCategory::downloads}) {
        const auto listed = ids(c.items().at(category));
        EXPECT_EQ(std::count(listed.begin(), listed.end(), film), 0) << rawValue(category);
    }
}

// Smart Select keeps one member of every group: once the others moved, no group is left,
// and the kept files leave the group's list; they stay where they were.
TEST(StashCoordinator, TrashingASmartSelectionLeavesNoGroupOfOne)
{
    StashHome home;
    auto owner = coordinator(home);
    SC& c = *owner;
    c.scan();
    ASSERT_TRUE(waitUntilReady(c));
    for (auto tab : {ClutterCategory::duplicates, ClutterCategory::similarImages}) {
        SCOPED_TRACE(rawValue(tab));
        c.setTab(tab);
        auto before = c.currentItems();
        c.smartSelect();
        const auto picked = c.selectedIDs();
        ASSERT_FALSE(picked.empty());
        const auto outcome = trash(c);
        EXPECT_EQ(outcome.movedIDs.size(), picked.size());
        // What is left of the tab's earlier rows is what Smart Select kept; there must be some.
        std::erase_if(before, [&](const ClutterItem& item) { return picked.count(item.id) > 0; });
        ASSERT_FALSE(before.empty());
        // With the others moved no group has two members, so the tab's list is empty while the
        // kept files stay on disk.
        EXPECT_TRUE(c.currentItems().empty());
        for (const auto& kept : before)
            EXPECT_TRUE(std::filesystem::exists(kept.url)) << kept.url;
        EXPECT_TRUE(c.selectedIDs().empty());
    }
}

TEST(StashCoordinator, MovesRunOffTheGuiThreadAndReportProgress)
{
    StashHome home;
    // Smart Select keeps film copy.mov and c1.bin.
    const auto now = std::chrono::system_clock::now();
    // film copy.mov and c1.bin are newest, so Smart Select picks film.mov, c3.bin and c2.bin:
    // three moves.
    ormelin::test::setModifiedTime(home / "Documents/film copy.mov", now);
    ormelin::test::setModifiedTime(home / "Documents/c1.bin", now);
    for (const char* older : {"Downloads/film.mov", "Downloads/c3.bin", "Documents/c2.bin"})
        ormelin::test::setModifiedTime(home / older, now - std::chrono::hours(1));
    auto owner = coordinator(home);
    SC& c = *owner;
    // Zero lets trashDoneCount be seen after each single item.
    c.trashReportInterval = std::chrono::milliseconds(0);
    c.scan();
    ASSERT_TRUE(waitUntilReady(c));
    c.setTab(ClutterCategory::duplicates);
    auto* model = c.currentItemsModel();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    // The second move waits until the test has seen the first one counted.
    std::promise<void> secondMayGo;
    std::shared_future<void> gate = secondMayGo.get_future().share();
    std::atomic<int> calls{0};
    std::atomic<bool> onGuiThread{false};
    const auto refused = (home / "Downloads/c3.bin").native();
    const auto guiThread = std::this_thread::get_id();
    // The mover notes whether any call ran on the test's GUI thread, and its second call waits up
    // to 20 s on the gate; c3.bin is refused.
    c.setTrashMover([&, gate, move = refusing(home, refused, "You don't have permission to move it.")](
                        const ormelin::storage::TrashBatch::Item& item) {
        onGuiThread = onGuiThread || std::this_thread::get_id() == guiThread;
        if (++calls == 2)
            gate.wait_for(std::chrono::seconds(20));
        return move(item);
    });
    c.smartSelect();
    const auto selected = c.selectedItems();
    ASSERT_EQ(selected.size(), 3u);
    QSignalSpy finished(&c, &SC::trashFinished);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);

    // trashSelected() returns before any move is done, with the total already at 3.
    c.trashSelected();  // returns at once
    EXPECT_TRUE(c.isTrashing());
    EXPECT_EQ(c.trashTotalCount(), 3);
    // The count reaches 1 while the second move waits on the gate, so progress shows before the
    // move ends.
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.trashDoneCount() == 1; }, 20000));
    EXPECT_TRUE(c.isTrashing());
    EXPECT_EQ(finished.count(), 0);
    // The call count stays at 3 below, so this second request did not start another batch.
    c.trashSelected();  // ignored while a move runs
    secondMayGo.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 20000));

    EXPECT_FALSE(onGuiThread);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(c.isTrashing());
    EXPECT_EQ(c.trashDoneCount(), 3);
    const auto& outcome = c.lastTrashOutcome();
    EXPECT_EQ(outcome.movedIDs.size(), 2u);
    std::int64_t freed = 0;
    for (const auto& item : selected)
        freed += item.id == refused ? 0 : item.sizeBytes;
    EXPECT_EQ(outcome.freedBytes, freed);
    EXPECT_EQ(c.lastFreedBytes(), freed);
    EXPECT_EQ(c.lastMovedCount(), 2);
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].id, refused);
    // Each failure shows as the path in curly quotes, then a colon and the reason.
    EXPECT_EQ(c.trashFailuresForDisplay(),
              QStringList{QString::fromUtf8("\u201C") + QString::fromStdString(refused) +
                          QString::fromUtf8("\u201D: You don't have permission to move it.")});
    // Only the failed item stays selected.
    EXPECT_EQ(c.selectedIDs(), std::set<std::string>{refused});
    EXPECT_EQ(c.selectedCount(), 1);
    // The list lost its moved rows (and the film's copy, left alone) one by one; it was not
    // rebuilt. The copies' group keeps the one that could not move.
    EXPECT_EQ(resets.count(), 0);
    EXPECT_GE(removed.count(), 2);
    // Two rows remain: c1, kept by Smart Select, and c3, which could not move; film copy.mov left
    // because its partner moved.
    EXPECT_EQ(model->count(), 2);
}

}  // namespace
}  // namespace ormelin::storage
