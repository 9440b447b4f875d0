#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QThreadPool>
#include <QtTest/QTest>

#include "cleanup/engine/cleanup_coordinator.h"
#include "cleanup/engine/scanner_registry.h"
#include "platform/trash.h"
#include "engine_test_support.h"
#include "platform/file_system.h"
#include "platform/walker.h"
#include "support/du_size.h"
#include "support/test_environment.h"

namespace ormelin::cleanup {
namespace {

using namespace ormelin::cleanup::test;

using ormelin::test::TestEnvironment;
using Phase = CleanupState::Phase;

class CleanupCoordinatorTest : public ::testing::Test {
protected:
    // Seven scanners, as registered; tests give some of them nodes.
    void makeCoordinator(std::map<CleanupCategory, std::vector<JunkNode>> found = {})
    {
        const CleanupCategory order[] = {CleanupCategory::systemJunk,    CleanupCategory::trashBins,
                                         CleanupCategory::mailAttachments, CleanupCategory::xcodeJunk,
                                         CleanupCategory::browserCaches, CleanupCategory::downloads,
                                         CleanupCategory::languageFiles};
        scanners.clear();
        std::vector<std::shared_ptr<JunkScanner>> list;
        for (auto category : order) {
            auto scanner = std::make_shared<FakeScanner>(category, found[category]);
            scanners[category] = scanner;
            list.push_back(scanner);
        }
        auto engine = std::make_shared<ScanEngine>(std::make_shared<ScannerRegistry>(list));
        coordinator = std::make_unique<CleanupCoordinator>(engine, env.environment());
        coordinator->setCleanedPause(20ms);
        QObject::connect(coordinator.get(), &CleanupCoordinator::stateChanged,
                         [this] {
                             phases.push_back(coordinator->state().phase());
                             foundAtChange.push_back(coordinator->totalFoundBytes());
                         });
    }

    // A file in the home folder and its leaf.
    JunkNode fileLeaf(const std::string& relative, std::int64_t bytes, bool selected = true, bool excluded = false)
    {
        auto path = env.addHome({relative, bytes});
        auto node = leaf(relative, platform::allocatedSize(path), selected, excluded);
        node.url = path;
        return node;
    }

    bool scanToReady()
    {
        coordinator->startScan();
        return QTest::qWaitFor([&] { return !coordinator->isScanRunning(); }, 5000) &&
               coordinator->state().phase() == Phase::ready;
    }
    bool waitFor(Phase phase)
    {
        return QTest::qWaitFor([&] { return coordinator->state().phase() == phase; }, 5000);
    }
    const std::vector<JunkNode>& nodes(CleanupCategory category) { return coordinator->results()->at(category); }
    // Runs a clean to its very end (the pause and the return to the results included) and
    // hands back what it returned.
    std::optional<CleanReport> cleanToTheEnd(std::vector<CleanupCategory> categories)
    {
        auto returned = std::make_shared<std::optional<std::optional<CleanReport>>>();
        [](CleanupCoordinator* c, std::vector<CleanupCategory> which,
           std::shared_ptr<std::optional<std::optional<CleanReport>>> out) -> QCoro::Task<> {
            auto clean = c->clean(std::move(which));
            *out = co_await clean;
        }(coordinator.get(), std::move(categories), returned);
        EXPECT_TRUE(QTest::qWaitFor([&] { return returned->has_value(); }, 5000));
        return returned->value_or(std::nullopt);
    }

    void TearDown() override
    {
        coordinator.reset();
        QThreadPool::globalInstance()->waitForDone();
    }

    TestEnvironment env;
    std::map<CleanupCategory, std::shared_ptr<FakeScanner>> scanners;
    std::unique_ptr<CleanupCoordinator> coordinator;
    std::vector<Phase> phases;
    std::vector<std::int64_t> foundAtChange;  // totalFoundBytes at each state change
};

TEST_F(CleanupCoordinatorTest, ScanStartsOnceAndPublishesReady)
{
    makeCoordinator({{CleanupCategory::downloads, {leaf("d", 100, false)}}});
    EXPECT_EQ(coordinator->state().phase(), Phase::idle);
    {
        PoolBlocker busy;  // the scan cannot end before the checks below
        coordinator->startScan();
        auto scanning = coordinator->state().as<CleanupState::Scanning>();
        ASSERT_NE(scanning, nullptr);
        EXPECT_EQ(scanning->progress, (ScanProgress{"", CleanupCategory::systemJunk, 0, 7}));
        EXPECT_EQ(coordinator->totalFoundBytes(), 0);
        coordinator->startScan();  // ignored while the first runs
    }
    ASSERT_TRUE(waitFor(Phase::ready));
    EXPECT_EQ(scanners[CleanupCategory::downloads]->calls, 1);
    EXPECT_EQ(coordinator->totalFoundBytes(), 100);
    EXPECT_EQ(coordinator->totalSelectedBytes(), 100);  // built unselected, selected by default
    EXPECT_EQ(coordinator->phaseText(), "ready");
}

TEST_F(CleanupCoordinatorTest, DefaultSelectionHoldsBackExcludedLeaves)
{
    makeCoordinator({{CleanupCategory::systemJunk,
                      {group("caches", {leaf("a", 10, false), leaf("running", 20, false, true)})}},
                     {CleanupCategory::xcodeJunk, {leaf("x", 5, false)}}});
    ASSERT_TRUE(scanToReady());
    const auto& caches = nodes(CleanupCategory::systemJunk)[0];
    EXPECT_TRUE(caches.children[0].isSelected);
    EXPECT_FALSE(caches.children[1].isSelected);
    EXPECT_EQ(caches.selectionState(), SelectionState::partial);
    EXPECT_EQ(coordinator->totalFoundBytes(), 35);
    EXPECT_EQ(coordinator->totalSelectedBytes(), 15);
}

TEST_F(CleanupCoordinatorTest, EmptyScanIsReadyWithNothingToClean)
{
    makeCoordinator();
    ASSERT_TRUE(scanToReady());
    EXPECT_TRUE(coordinator->results()->empty());
    EXPECT_EQ(coordinator->totalFoundBytes(), 0);
    phases.clear();
    coordinator->clean(CleanupCategory::downloads);
    coordinator->setAllSelected(true, CleanupCategory::downloads);
    EXPECT_TRUE(phases.empty());
}

TEST_F(CleanupCoordinatorTest, SelectionChanges)
{
    auto running = leaf("running", 20, false, true);
    auto makeTree = [&] { return group("caches", {leaf("a", 10), running}); };
    makeCoordinator({{CleanupCategory::systemJunk, {makeTree()}}, {CleanupCategory::trashBins, {leaf("t", 7)}}});
    ASSERT_TRUE(scanToReady());
    const auto groupId = nodes(CleanupCategory::systemJunk)[0].id;

    // toggle on a group with an excluded leaf selects it and lifts the exclusion
    coordinator->toggle(true, groupId, CleanupCategory::systemJunk);
    EXPECT_EQ(coordinator->totalSelectedBytes(), 37);
    EXPECT_FALSE(nodes(CleanupCategory::systemJunk)[0].children[1].isExcludedByRule);

    // toggling one leaf off
    coordinator->toggle(false, running.id, CleanupCategory::systemJunk);
    EXPECT_EQ(coordinator->totalSelectedBytes(), 17);

    // an unknown id republishes ready unchanged; a category not present changes nothing
    phases.clear();
    coordinator->toggle(true, QUuid::createUuid(), CleanupCategory::systemJunk);
    EXPECT_EQ(phases, std::vector<Phase>{Phase::ready});
    coordinator->toggle(true, groupId, CleanupCategory::downloads);
    coordinator->setAllSelected(false, CleanupCategory::mailAttachments);
    EXPECT_EQ(phases.size(), 1u);

    // None, then All: every leaf, the formerly excluded one included
    makeCoordinator({{CleanupCategory::systemJunk, {makeTree()}}});
    ASSERT_TRUE(scanToReady());
    EXPECT_EQ(coordinator->totalSelectedBytes(), 10);
    coordinator->setAllSelected(false, CleanupCategory::systemJunk);
    EXPECT_EQ(coordinator->totalSelectedBytes(), 0);
    coordinator->setAllSelected(true, CleanupCategory::systemJunk);
    EXPECT_EQ(coordinator->totalSelectedBytes(), 30);
}

// A selection change takes the results over when no one else holds them: the items keep
// their place in memory. A copy of the state someone kept is never changed by it.
TEST_F(CleanupCoordinatorTest, ASelectionChangeLeavesAKeptStateAsItWas)
{
    makeCoordinator({{CleanupCategory::systemJunk, {group("caches", {leaf("a", 10), leaf("b", 20)})}}});
    ASSERT_TRUE(scanToReady());
    const auto* items = &nodes(CleanupCategory::systemJunk)[0].children;
    const auto groupId = nodes(CleanupCategory::systemJunk)[0].id;

    coordinator->toggle(false, groupId, CleanupCategory::systemJunk);
    EXPECT_EQ(coordinator->totalSelectedBytes(), 0);
    EXPECT_EQ(&nodes(CleanupCategory::systemJunk)[0].children, items);  // taken over, not copied

    const CleanupState kept = coordinator->state();
    const auto watched = kept.share<CleanupState::Ready>();
    coordinator->setAllSelected(true, CleanupCategory::systemJunk);
    EXPECT_EQ(coordinator->totalSelectedBytes(), 30);
    EXPECT_EQ(selectedBytes(kept.as<CleanupState::Ready>()->results.at(CleanupCategory::systemJunk)), 0);
    EXPECT_EQ(selectedBytes(watched->results.at(CleanupCategory::systemJunk)), 0);
}

TEST_F(CleanupCoordinatorTest, CleanMovesSelectionReportsPrunesAndReturnsAfterThePause)
{
    makeCoordinator();  // placeholder so fileLeaf has an environment
    auto a = fileLeaf("Library/Caches/a/x.bin", 2 * MiB);
    auto b = fileLeaf("Library/Caches/b/y.bin", 3 * MiB);
    auto kept = fileLeaf("Library/Caches/c/z.bin", MiB, true, true);  // excluded: stays
    auto download = fileLeaf("Downloads/big.iso", 4 * MiB, false);
    makeCoordinator({{CleanupCategory::systemJunk, {group("caches", {a, b, kept})}},
                     {CleanupCategory::downloads, {download}}});
    ASSERT_TRUE(scanToReady());
    coordinator->toggle(false, b.id, CleanupCategory::systemJunk);

    phases.clear();
    foundAtChange.clear();
    bool returned = false;
    [](CleanupCoordinator* c, bool& done) -> QCoro::Task<> {
        co_await c->clean(CleanupCategory::systemJunk);
        done = true;
    }(coordinator.get(), returned);
    ASSERT_TRUE(waitFor(Phase::cleaned));
    EXPECT_FALSE(returned);
    EXPECT_EQ(foundAtChange, (std::vector<std::int64_t>{0, 0}));  // cleaning, cleaned
    const auto report = coordinator->state().as<CleanupState::Cleaned>()->report;
    EXPECT_EQ(report, (CleanReport{a.sizeBytes, 1}));
    EXPECT_EQ(coordinator->totalSelectedBytes(), 0);
    EXPECT_FALSE(platform::exists(a.url));
    EXPECT_TRUE(platform::exists(b.url));
    EXPECT_TRUE(platform::exists(kept.url));

    ASSERT_TRUE(QTest::qWaitFor([&] { return returned; }, 5000));
    EXPECT_EQ(phases, (std::vector<Phase>{Phase::cleaning, Phase::cleaned, Phase::ready}));
    const auto& caches = nodes(CleanupCategory::systemJunk)[0];
    EXPECT_EQ(names(caches.children), (std::vector<std::string>{b.displayName, kept.displayName}));
    EXPECT_EQ(caches.sizeBytes, 0);
    EXPECT_EQ(caches.totalBytes(), b.sizeBytes + kept.sizeBytes);
    EXPECT_EQ(nodes(CleanupCategory::downloads).size(), 1u);

    // Cleaning everything left in a category removes it.
    coordinator->clean(CleanupCategory::downloads);
    ASSERT_TRUE(waitFor(Phase::cleaned));
    ASSERT_TRUE(waitFor(Phase::ready));
    EXPECT_FALSE(coordinator->results()->contains(CleanupCategory::downloads));
    EXPECT_FALSE(platform::exists(download.url));
}

TEST_F(CleanupCoordinatorTest, CleanIsRefusedWhileAnotherCleanRunsOrPauses)
{
    makeCoordinator();
    auto a = fileLeaf("Downloads/a.iso", MiB);
    auto b = fileLeaf("Library/Logs/b.log", MiB);
    makeCoordinator({{CleanupCategory::downloads, {a}}, {CleanupCategory::systemJunk, {b}}});
    coordinator->setCleanedPause(200ms);
    ASSERT_TRUE(scanToReady());
    {
        PoolBlocker busy;
        coordinator->clean(CleanupCategory::downloads);
        ASSERT_EQ(coordinator->state().phase(), Phase::cleaning);
        coordinator->clean(CleanupCategory::systemJunk);  // cleaning
        EXPECT_EQ(coordinator->state().phase(), Phase::cleaning);
    }
    ASSERT_TRUE(waitFor(Phase::cleaned));
    coordinator->clean(CleanupCategory::systemJunk);  // cleaned, pausing
    ASSERT_TRUE(waitFor(Phase::ready));
    EXPECT_TRUE(platform::exists(b.url));
    EXPECT_EQ(phases.back(), Phase::ready);
}

// An item that cannot go to the Trash is no reason to stop: the clean takes everything
// else, reports what stayed with its reason, and keeps what stayed listed but unselected.
// A "Clean All" of the categories after it goes on as usual.
TEST_F(CleanupCoordinatorTest, AnItemThatCannotBeMovedIsReportedAndTheCleanGoesOn)
{
    makeCoordinator();
    env.addHome({".local/share/Trash/files/old.bin", MiB});
    auto refused = leaf("Trash", 100);  // the Trash itself can never go to the Trash
    refused.url = env.home() / ".local/share/Trash";
    auto moved = fileLeaf("Downloads/big.iso", 2 * MiB);
    auto later = fileLeaf("Library/Caches/later/data.bin", 3 * MiB);
    makeCoordinator({{CleanupCategory::downloads, {refused, moved}}, {CleanupCategory::systemJunk, {later}}});
    ASSERT_TRUE(scanToReady());

    coordinator->clean(CleanupCategory::downloads);
    ASSERT_TRUE(waitFor(Phase::cleaned)) << coordinator->errorMessage().toStdString();
    const auto report = coordinator->state().as<CleanupState::Cleaned>()->report;
    EXPECT_EQ(report.reclaimedBytes, moved.sizeBytes);
    EXPECT_EQ(report.itemCount, 1);
    ASSERT_EQ(report.left.size(), 1u);
    EXPECT_EQ(report.left[0].name, "Trash");
    EXPECT_NE(report.left[0].reason.find("could not be moved to the Trash"), std::string::npos) << report.left[0].reason;
    EXPECT_EQ(report.left[0].category, CleanupCategory::downloads);
    EXPECT_EQ(report.left[0].node, refused.id);
    EXPECT_EQ(coordinator->leftSinceScan(), report.left);
    EXPECT_FALSE(platform::exists(moved.url));
    EXPECT_TRUE(platform::isDirectory(refused.url));

    ASSERT_TRUE(waitFor(Phase::ready));
    const auto& downloads = nodes(CleanupCategory::downloads);
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0].id, refused.id);
    EXPECT_FALSE(downloads[0].isSelected) << "what stayed is listed, not taken up again";

    coordinator->clean(CleanupCategory::downloads);  // nothing selected: nothing happens
    EXPECT_EQ(coordinator->state().phase(), Phase::ready);
    coordinator->clean(CleanupCategory::systemJunk);
    ASSERT_TRUE(waitFor(Phase::cleaned));
    EXPECT_FALSE(platform::exists(later.url));
    EXPECT_EQ(coordinator->leftSinceScan().size(), 1u) << "a clean that left nothing adds nothing";
    ASSERT_TRUE(waitFor(Phase::ready));

    // Tried again, the item stays again: the list names it once, with the last reason.
    coordinator->toggle(true, refused.id, CleanupCategory::downloads);
    coordinator->clean(CleanupCategory::downloads);
    ASSERT_TRUE(waitFor(Phase::cleaned));
    ASSERT_EQ(coordinator->leftSinceScan().size(), 1u);
    EXPECT_EQ(coordinator->leftSinceScan()[0].node, refused.id);
    ASSERT_TRUE(waitFor(Phase::ready));

    ASSERT_TRUE(scanToReady());
    EXPECT_TRUE(coordinator->leftSinceScan().empty()) << "a new scan starts afresh";
}

// Something else (or an earlier category of the same Clean All) took an item away: it is
// neither moved nor a failure, and the clean goes on with the rest.
TEST_F(CleanupCoordinatorTest, AnItemGoneWhenItsCleanComesIsPassedOver)
{
    makeCoordinator();
    auto gone = leaf("gone.iso", 5 * MiB);
    gone.url = env.home() / "Downloads/gone.iso";
    auto present = fileLeaf("Downloads/present.iso", 2 * MiB);
    makeCoordinator({{CleanupCategory::downloads, {gone, present}}});
    ASSERT_TRUE(scanToReady());
    coordinator->clean(CleanupCategory::downloads);
    ASSERT_TRUE(waitFor(Phase::cleaned)) << coordinator->errorMessage().toStdString();
    EXPECT_EQ(coordinator->state().as<CleanupState::Cleaned>()->report, (CleanReport{present.sizeBytes, 1}));
    EXPECT_FALSE(platform::exists(present.url));
}

// The scan's own registry over a home that changes between the scan and the clean: the
// clean moves what the scan listed or nothing, and says what it left.
class CleanupChangesSinceTheScan : public CleanupCoordinatorTest {
protected:
    void makeScanningCoordinator(const TestEnvironment& e)
    {
        auto engine = std::make_shared<ScanEngine>(std::make_shared<ScannerRegistry>(e.environment(), nothingRunning()));
        coordinator = std::make_unique<CleanupCoordinator>(engine, e.environment());
        coordinator->setCleanedPause(20ms);
    }
};

TEST_F(CleanupChangesSinceTheScan, AnItemThatChangedStaysAndTheReportSaysSo)
{
    namespace fs = std::filesystem;
    const auto oldDate = fixedNow() - std::chrono::hours(24 * 60);
    auto swapForLink = [](const fs::path& folder, const fs::path& outside) {
        fs::rename(folder, folder.native() + " (moved away)");
        fs::create_directory_symlink(outside, folder);
    };
    struct Case {
        const char* what;
        CleanupCategory category;
        std::function<void(TestEnvironment&)> junk;
        std::function<void(TestEnvironment&, const fs::path& outside)> change;
        const char* outsideFile;  // below the outside folder: a same-named file, never shown
        const char* leftName;
    };
    const std::vector<Case> cases{
        {"the cache folder swapped for a link to an outside folder", CleanupCategory::systemJunk,
         [](TestEnvironment& e) { e.addHome({"Library/Caches/com.example.app/data.bin", 2 * MiB}); },
         [&](TestEnvironment& e, const fs::path& outside) { swapForLink(e.home() / "Library/Caches", outside); },
         "com.example.app/data.bin", "com.example.app"},
        {"a browser cache's parent swapped", CleanupCategory::browserCaches,
         [](TestEnvironment& e) { e.addHome({"Library/Caches/Google/Chrome/Default/data", 2 * MiB}); },
         [&](TestEnvironment& e, const fs::path& outside) { swapForLink(e.home() / "Library/Caches/Google", outside); },
         "Chrome/Default/data", "Chrome"},
        {"a folder above mail attachments swapped", CleanupCategory::mailAttachments,
         [&](TestEnvironment& e) {
             e.addHome({"Library/Mail/V10/box/INBOX.mbox/Attachments/1/a.pdf", 2 * MiB});
             ormelin::test::setModifiedTime(e.home() / "Library/Mail/V10/box/INBOX.mbox/Attachments", oldDate);
         },
         [&](TestEnvironment& e, const fs::path& outside) { swapForLink(e.home() / "Library/Mail/V10/box", outside); },
         "INBOX.mbox/Attachments/1/a.pdf", "Attachments"},
        {"a log file written to after the scan", CleanupCategory::systemJunk,
         [](TestEnvironment& e) { e.addHome({"Library/Logs/tool.log", 2 * MiB}); },
         [](TestEnvironment& e, const fs::path&) {
             ormelin::test::waitUntilChangesShow(e.home() / "Library/Logs/tool.log");
             e.addHome({"Library/Logs/tool.log", 3 * MiB});
         },
         nullptr, "tool.log"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestEnvironment home;
        home.setNow(fixedNow());
        c.junk(home);
        const auto outside = home.base() / "outside";
        if (c.outsideFile)
            ormelin::test::writeFixtureEntry(outside, {c.outsideFile, ormelin::test::Text{"never shown"}});
        makeScanningCoordinator(home);
        ASSERT_TRUE(scanToReady());
        ASSERT_TRUE(coordinator->results()->contains(c.category));

        c.change(home, outside);
        coordinator->clean(c.category);
        ASSERT_TRUE(waitFor(Phase::cleaned)) << coordinator->errorMessage().toStdString();

        const auto report = coordinator->state().as<CleanupState::Cleaned>()->report;
        ASSERT_EQ(report.left.size(), 1u);
        EXPECT_EQ(report.left[0].name, c.leftName);
        EXPECT_NE(report.left[0].reason.find("it changed since the scan"), std::string::npos) << report.left[0].reason;
        EXPECT_EQ(report.itemCount, 0);
        EXPECT_EQ(report.reclaimedBytes, 0);
        if (c.outsideFile) {
            EXPECT_EQ(platform::readFile(outside / c.outsideFile), "never shown");
        }
        EXPECT_TRUE(platform::listDirectory(home.home() / ".local/share/Trash/files").empty());
        coordinator.reset();
        QThreadPool::globalInstance()->waitForDone();
    }
}

// Twenty cache folders holding links to one file, and a browser cache holding one more:
// the file's blocks count once, as du counts them, in what is found, selected and reclaimed.
TEST_F(CleanupChangesSinceTheScan, AFileWithManyLinksCountsOnceInEveryFigure)
{
    const auto file = env.addHome({"Library/Caches/com.example.c0/blob", 5 * MiB});
    for (int i = 1; i < 20; ++i) {
        const auto folder = env.home() / ("Library/Caches/com.example.c" + std::to_string(i));
        std::filesystem::create_directories(folder);
        std::filesystem::create_hard_link(file, folder / "blob");
    }
    const auto chrome = env.home() / "Library/Caches/Google/Chrome";
    std::filesystem::create_directories(chrome);
    std::filesystem::create_hard_link(file, chrome / "blob");
    const auto blocks = platform::allocatedSize(file);
    makeScanningCoordinator(env);
    ASSERT_TRUE(scanToReady());

    // Offered: the cache folder listed first, and the browser's (over its threshold on its
    // own). The other cache folders hold nothing but their own blocks once the file counted:
    // not offered.
    std::vector<std::filesystem::path> offered;
    for (const auto& [category, nodes] : *coordinator->results())
        for (const auto& node : nodes)
            node.forEachLeaf([&](const JunkNode& leaf) { offered.push_back(leaf.url); });
    ASSERT_EQ(offered.size(), 2u);
    const auto found = coordinator->totalFoundBytes();
    EXPECT_EQ(found, ormelin::test::duSize(offered));
    EXPECT_EQ(found, blocks + platform::allocatedSize(offered[0]) + platform::allocatedSize(offered[1]));
    EXPECT_EQ(coordinator->totalSelectedBytes(), found);
    // The browser's folder holds its own blocks and nothing else once the file counted.
    ASSERT_TRUE(coordinator->results()->contains(CleanupCategory::browserCaches));
    EXPECT_EQ(coordinator->results()->at(CleanupCategory::browserCaches)[0].totalBytes(), platform::allocatedSize(chrome));
    std::int64_t reclaimed = 0;
    for (auto category : {CleanupCategory::systemJunk, CleanupCategory::browserCaches}) {
        SCOPED_TRACE(std::string(title(category)));
        const auto selected = ormelin::cleanup::selectedBytes(coordinator->results()->at(category));
        coordinator->clean(category);
        ASSERT_TRUE(waitFor(Phase::cleaned)) << coordinator->errorMessage().toStdString();
        const auto* cleaned = coordinator->state().as<CleanupState::Cleaned>();
        ASSERT_NE(cleaned, nullptr);
        EXPECT_EQ(cleaned->report.reclaimedBytes, selected);
        reclaimed += cleaned->report.reclaimedBytes;
        ASSERT_TRUE(waitFor(Phase::ready));
    }
    EXPECT_EQ(reclaimed, found);
    // In the Trash, du counts what was said.
    const auto trash = platform::Trash(env.environment()).homeTrash() / "files";
    EXPECT_EQ(ormelin::test::duSize({trash / offered[0].filename(), trash / offered[1].filename()}), found);
}

TEST_F(CleanupCoordinatorTest, CleaningTrashBinsRemovesWhatTheScanMeasured)
{
    makeCoordinator();
    env.addHome({".local/share/Trash/files/old.bin", 3 * MiB});
    env.addHome({".local/share/Trash/files/folder/inner.bin", MiB});
    env.addHome({".local/share/Trash/info/old.bin.trashinfo", ormelin::test::Text{"[Trash Info]\n"}});
    auto registry = std::make_shared<ScannerRegistry>(
        env.environment(), std::make_shared<RunningAppRegistry>([] { return std::vector<std::string>{}; },
                                                                [] { return fixedNow(); }));
    coordinator = std::make_unique<CleanupCoordinator>(std::make_shared<ScanEngine>(registry), env.environment());
    coordinator->setCleanedPause(10ms);
    ASSERT_TRUE(scanToReady());
    const auto trash = env.home() / ".local/share/Trash";
    const auto& bins = nodes(CleanupCategory::trashBins);
    ASSERT_EQ(bins.size(), 1u);
    const auto measured = bins[0].sizeBytes;
    EXPECT_EQ(measured, platform::treeAllocatedSize(trash / "files", {}, true)
                            + platform::treeAllocatedSize(trash / "info", {}, true));

    // Trashed after the scan, as a clean of another category does just before.
    ASSERT_TRUE(platform::Trash(env.environment()).move(env.addHome({"Downloads/later.iso", MiB})).ok());
    coordinator->clean(CleanupCategory::trashBins);
    ASSERT_TRUE(waitFor(Phase::cleaned));
    // Each entry removed counts as one item, removed for good.
    EXPECT_EQ(coordinator->state().as<CleanupState::Cleaned>()->report,
              (CleanReport{.reclaimedBytes = measured, .itemCount = 2, .deletedBytes = measured, .deletedCount = 2}));
    EXPECT_TRUE(platform::isDirectory(trash));
    EXPECT_EQ(platform::listDirectory(trash / "files").size(), 1u);
    EXPECT_TRUE(platform::exists(trash / "files/later.iso"));
    EXPECT_TRUE(platform::exists(trash / "info/later.iso.trashinfo"));
    ASSERT_TRUE(waitFor(Phase::ready));
    EXPECT_FALSE(coordinator->results()->contains(CleanupCategory::trashBins));
}

// What a clean moved to the Trash is in the Trash: the results it returns to show the Trash
// Bins as they are now, measured again, not as the scan found them, each folder as the user
// had chosen it.
TEST_F(CleanupCoordinatorTest, AfterACleanTheTrashBinsShowWhatItMovedThere)
{
    makeCoordinator();
    env.addHome({".local/share/Trash/files/old.bin", 5 * MiB});
    env.addHome({".local/share/Trash/info/old.bin.trashinfo", ormelin::test::Text{"[Trash Info]\n"}});
    env.addHome({"Library/Caches/com.example.a/data.bin", 2 * MiB});
    env.addHome({"Library/Logs/com.example.b/run.log", 3 * MiB});
    auto registry = std::make_shared<ScannerRegistry>(env.environment(), nothingRunning());
    coordinator = std::make_unique<CleanupCoordinator>(std::make_shared<ScanEngine>(registry), env.environment());
    coordinator->setCleanedPause(10ms);
    ASSERT_TRUE(scanToReady());
    const platform::Trash trash(env.environment());
    const auto home = trash.homeTrash();
    ASSERT_EQ(nodes(CleanupCategory::trashBins).size(), 1u);
    const auto before = nodes(CleanupCategory::trashBins)[0].totalBytes();
    ASSERT_EQ(before, trash.contents(home).sizeBytes());

    const auto report = cleanToTheEnd({CleanupCategory::systemJunk});
    ASSERT_TRUE(report);
    ASSERT_GT(report->trashedCount(), 0);
    ASSERT_TRUE(coordinator->state().is<CleanupState::Ready>());
    const auto& bins = nodes(CleanupCategory::trashBins);
    ASSERT_EQ(bins.size(), 1u);
    EXPECT_EQ(bins[0].totalBytes(), trash.contents(home).sizeBytes());
    EXPECT_GT(bins[0].totalBytes(), before);
    EXPECT_EQ(bins[0].trashContents->itemCount(), 1 + report->trashedCount());
    EXPECT_EQ(bins[0].selectedBytes(), bins[0].totalBytes());  // chosen, as before

    // Left out by the user, it stays left out once measured again.
    coordinator->setAllSelected(false, CleanupCategory::trashBins);
    env.addHome({"Library/Caches/com.example.c/data.bin", 2 * MiB});
    ASSERT_TRUE(scanToReady());
    ASSERT_TRUE(coordinator->results()->contains(CleanupCategory::systemJunk));
    coordinator->setAllSelected(false, CleanupCategory::trashBins);
    ASSERT_TRUE(cleanToTheEnd({CleanupCategory::systemJunk}));
    EXPECT_EQ(selectedBytes(nodes(CleanupCategory::trashBins)), 0);
    EXPECT_EQ(nodes(CleanupCategory::trashBins)[0].totalBytes(), trash.contents(home).sizeBytes());
}

// "Clean All" and Quick Boost's care clean several categories: one clean, one cleaning and
// one cleaned state, and one report over everything it did, the Trash entries removed for
// good told apart from what went to the Trash.
TEST_F(CleanupCoordinatorTest, ACleanOfSeveralCategoriesIsOneCleanWithOneReport)
{
    makeCoordinator();
    env.addHome({".local/share/Trash/files/old.bin", 3 * MiB});
    env.addHome({".local/share/Trash/info/old.bin.trashinfo", ormelin::test::Text{"[Trash Info]\n"}});
    const auto cache = env.addHome({"Library/Caches/com.example.a/data.bin", 2 * MiB});
    const auto logs = env.addHome({"Library/Logs/com.example.b/run.log", 5 * MiB});
    auto registry = std::make_shared<ScannerRegistry>(env.environment(), nothingRunning());
    coordinator = std::make_unique<CleanupCoordinator>(std::make_shared<ScanEngine>(registry), env.environment());
    coordinator->setCleanedPause(10ms);
    QObject::connect(coordinator.get(), &CleanupCoordinator::stateChanged,
                     [this] { phases.push_back(coordinator->state().phase()); });
    ASSERT_TRUE(scanToReady());
    const auto junk = selectedBytes(nodes(CleanupCategory::systemJunk));
    const int junkItems = int(selectedItemCount(nodes(CleanupCategory::systemJunk), CleanupCategory::systemJunk));
    const auto trashed = nodes(CleanupCategory::trashBins)[0].sizeBytes;
    ASSERT_GT(junk, 0);
    ASSERT_GT(trashed, 0);

    phases.clear();
    const auto report = cleanToTheEnd({CleanupCategory::systemJunk, CleanupCategory::trashBins,
                                       CleanupCategory::downloads /* not found: passed over */});
    const CleanReport expected{.reclaimedBytes = junk + trashed, .itemCount = junkItems + 1, .deletedBytes = trashed,
                               .deletedCount = 1};
    ASSERT_TRUE(report);
    EXPECT_EQ(*report, expected);
    EXPECT_EQ(report->trashedBytes(), junk);
    EXPECT_EQ(report->trashedCount(), junkItems);
    EXPECT_EQ(phases, (std::vector<Phase>{Phase::cleaning, Phase::cleaned, Phase::ready}));
    EXPECT_FALSE(platform::exists(cache));
    EXPECT_FALSE(platform::exists(logs));
    EXPECT_FALSE(coordinator->results()->contains(CleanupCategory::systemJunk));
    // The Trash emptied of what the scan measured holds what the clean moved there: the
    // results show it, as a scan would (selected), for the user to empty after a question.
    ASSERT_TRUE(coordinator->results()->contains(CleanupCategory::trashBins));
    EXPECT_EQ(nodes(CleanupCategory::trashBins)[0].trashContents->itemCount(), junkItems);

    // Nothing left to clean but that Trash: no clean and no report.
    phases.clear();
    EXPECT_FALSE(cleanToTheEnd({CleanupCategory::systemJunk, CleanupCategory::downloads}));
    EXPECT_TRUE(phases.empty());
}

TEST_F(CleanupCoordinatorTest, ScanFailureIsAnErrorAndANewScanCanStart)
{
    makeCoordinator({{CleanupCategory::trashBins, {leaf("t", 1)}}});
    scanners[CleanupCategory::mailAttachments]->error = "The mail store could not be read.";
    coordinator->startScan();
    ASSERT_TRUE(waitFor(Phase::error));
    EXPECT_EQ(coordinator->state(), CleanupState(CleanupState::Error{"The mail store could not be read."}));
    EXPECT_NE(coordinator->state(), CleanupState(CleanupState::Error{"other"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !coordinator->isScanRunning(); }, 5000));
    scanners[CleanupCategory::mailAttachments]->error.reset();
    EXPECT_TRUE(scanToReady());
}

TEST_F(CleanupCoordinatorTest, ProgressIsAppliedOnlyWhileScanning)
{
    makeCoordinator({{CleanupCategory::trashBins, {leaf("t", 1)}}});
    LocationCallback kept;
    auto trash = scanners[CleanupCategory::trashBins];
    trash->locations = {"/trash/one"};
    trash->during = [&](const LocationCallback& report) { kept = report; };
    trash->waitForRelease = true;
    coordinator->startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return coordinator->currentPath() == "/trash/one"; }, 5000));
    const auto* scanning = coordinator->state().as<CleanupState::Scanning>();
    ASSERT_NE(scanning, nullptr);
    EXPECT_EQ(scanning->progress.categoriesScanned, 1);
    EXPECT_EQ(scanning->progress.currentCategory, CleanupCategory::trashBins);
    trash->released = true;
    ASSERT_TRUE(waitFor(Phase::ready));

    // A record that reaches the coordinator after the result is dropped.
    phases.clear();
    kept("/trash/late");
    QCoreApplication::sendPostedEvents();  // the record arrives; nothing is to come of it
    QCoreApplication::processEvents();
    EXPECT_EQ(coordinator->state().phase(), Phase::ready);
    EXPECT_TRUE(phases.empty());
}

TEST_F(CleanupCoordinatorTest, ABurstOfProgressIsPublishedOncePerIntervalWithTheLastLocation)
{
    makeCoordinator({{CleanupCategory::trashBins, {leaf("t", 1)}}});
    coordinator->setProgressInterval(50ms);
    auto trash = scanners[CleanupCategory::trashBins];
    for (int i = 1; i <= 20'000; ++i)
        trash->locations.push_back("/trash/" + std::to_string(i));
    trash->waitForRelease = true;
    const auto start = std::chrono::steady_clock::now();
    coordinator->startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return coordinator->currentPath() == "/trash/20000"; }, 10'000));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The first publication is the scan's start; the records add one per interval at most.
    const auto published = std::count(phases.begin(), phases.end(), Phase::scanning);
    EXPECT_LE(double(published), double(elapsed / 50ms) + 2);
    trash->released = true;
    ASSERT_TRUE(waitFor(Phase::ready));
}

TEST_F(CleanupCoordinatorTest, ScanWaitsWhileACleanMovesItems)
{
    makeCoordinator();
    auto a = fileLeaf("Downloads/a.iso", MiB);
    makeCoordinator({{CleanupCategory::downloads, {a}}});
    ASSERT_TRUE(scanToReady());
    coordinator->setCleanedPause(50ms);
    bool returned = false;
    {
        PoolBlocker busy;  // the move cannot finish before the scan request
        [](CleanupCoordinator* c, bool& done) -> QCoro::Task<> {
            co_await c->clean(CleanupCategory::downloads);
            done = true;
        }(coordinator.get(), returned);
        ASSERT_EQ(coordinator->state().phase(), Phase::cleaning);
        coordinator->startScan();  // refused: items are being moved
        EXPECT_EQ(coordinator->state().phase(), Phase::cleaning);
        EXPECT_FALSE(coordinator->isScanRunning());
    }
    ASSERT_TRUE(waitFor(Phase::cleaned));
    EXPECT_EQ(scanners[CleanupCategory::downloads]->calls, 1);

    // A scan started during the pause wins: the pause ends without a change.
    coordinator->startScan();
    EXPECT_TRUE(coordinator->isScanRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return returned && !coordinator->isScanRunning(); }, 5000));
    EXPECT_EQ(coordinator->state().phase(), Phase::ready);
    EXPECT_EQ(scanners[CleanupCategory::downloads]->calls, 2);
    EXPECT_EQ(nodes(CleanupCategory::downloads).size(), 1u);  // the fresh scan's result
}

TEST_F(CleanupCoordinatorTest, GoingAwayDuringAScanIsSafe)
{
    makeCoordinator({{CleanupCategory::trashBins, {leaf("t", 1)}}});
    auto trash = scanners[CleanupCategory::trashBins];
    trash->locations = {"/trash/one"};
    trash->waitForRelease = true;
    coordinator->startScan();
    coordinator.reset();
    trash->released = true;
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();  // the scan's results arrive and find no coordinator
    QCoreApplication::processEvents();
    SUCCEED();
}

TEST_F(CleanupCoordinatorTest, GoingAwayDuringAScanStopsItsScanners)
{
    makeCoordinator();
    auto trash = scanners[CleanupCategory::trashBins];
    trash->waitForRelease = true;  // waits until released or stopped
    coordinator->startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return trash->calls.load() == 1; }, 5000));
    coordinator.reset();
    // Nothing releases the scanner: the coordinator's stop request ends it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return trash->sawStop.load(); }, 10000));
    trash->released = true;  // lets a scanner that never saw the request end
    QThreadPool::globalInstance()->waitForDone();
}

TEST_F(CleanupCoordinatorTest, WhatTheScreensRead)
{
    makeCoordinator({{CleanupCategory::systemJunk, {group("caches", {leaf("a", 10), leaf("b", 5, false, true)})}},
                     {CleanupCategory::trashBins, {leaf("t", 7)}}});
    ASSERT_TRUE(scanToReady());
    ASSERT_EQ(coordinator->results()->size(), 2u);
    const auto& junk = nodes(CleanupCategory::systemJunk);
    EXPECT_EQ(totalBytes(junk), 15);
    EXPECT_EQ(selectedBytes(junk), 10);
    ASSERT_EQ(junk.size(), 1u);
    EXPECT_EQ(junk[0].selectionState(), SelectionState::partial);
    ASSERT_EQ(junk[0].children.size(), 2u);
    EXPECT_TRUE(junk[0].children[1].isExcludedByRule);

    QSignalSpy spy(coordinator.get(), &CleanupCoordinator::reviewCategoryChanged);
    coordinator->setReviewCategory(CleanupCategory::trashBins);
    EXPECT_EQ(coordinator->reviewCategory(), CleanupCategory::trashBins);
    EXPECT_EQ(spy.count(), 1);
}

}  // namespace
}  // namespace ormelin::cleanup
