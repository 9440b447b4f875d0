// The overview's and the review's view models over a real state holder whose scanners a test
// scripts: the operations behind their buttons, the confirmations, "Clean All" cleaning one
// category after another, and what the review shows as the state holder moves.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>
#include <QThreadPool>
#include <QtTest/QTest>

#include "cleanup/engine/cleanup_coordinator.h"
#include "cleanup/engine/engine_test_support.h"
#include "cleanup/engine/scanner_registry.h"
#include "platform/file_system.h"
#include "platform/walker.h"
#include "screens/cleanup/cleanup_overview_model.h"
#include "screens/cleanup/cleanup_review_model.h"
#include "screens/cleanup/cleanup_screen_model.h"
#include "screens/cleanup/left_items_notice.h"
#include "support/test_environment.h"
#include "ui/kit/byte_count_formatter.h"
#include "deep_clean_fixtures.h"

namespace ormelin::screens::cleanup {
namespace {

using namespace std::chrono_literals;
using ormelin::cleanup::JunkNode;
using ormelin::cleanup::ScanEngine;
using ormelin::cleanup::ScannerRegistry;
using ormelin::cleanup::test::FakeScanner;
using ormelin::cleanup::test::PoolBlocker;
using ormelin::test::MiB;
using C = CleanupCategory;
using Phase = CleanupState::Phase;

class DeepCleanModelsTest : public ::testing::Test {
protected:
    void make(std::map<C, std::vector<JunkNode>> found)
    {
        std::vector<std::shared_ptr<ormelin::cleanup::JunkScanner>> scanners;
        for (auto& [category, nodes] : found)
            scanners.push_back(std::make_shared<FakeScanner>(category, nodes));
        auto engine = std::make_shared<ScanEngine>(std::make_shared<ScannerRegistry>(scanners));
        coordinator = std::make_unique<CleanupCoordinator>(engine, env.environment());
        coordinator->setCleanedPause(20ms);
        QObject::connect(coordinator.get(), &CleanupCoordinator::stateChanged,
                         [this] { phases.push_back(coordinator->state().phase()); });
        overview.setCoordinator(coordinator.get());
        review.setCoordinator(coordinator.get());
    }
    // A file of the home folder as a leaf, selected by the scan unless a rule excludes it.
    JunkNode file(const std::string& relative, std::int64_t bytes, bool excluded = false)
    {
        auto path = env.addHome({relative, bytes});
        return JunkNode{.url = path,
                        .displayName = std::filesystem::path(relative).filename().string(),
                        .sizeBytes = platform::allocatedSize(path),
                        .isSelected = true,
                        .isExcludedByRule = excluded};
    }
    bool scanToReady()
    {
        coordinator->startScan();
        return QTest::qWaitFor([&] { return !coordinator->isScanRunning(); }, 10'000) &&
               coordinator->state().phase() == Phase::ready;
    }
    bool waitFor(Phase phase)
    {
        return QTest::qWaitFor([&] { return coordinator->state().phase() == phase; }, 10'000);
    }
    int count(Phase phase) const { return int(std::count(phases.begin(), phases.end(), phase)); }
    std::vector<QString> sidebarTitles() const
    {
        std::vector<QString> titles;
        for (const auto& row : review.sidebarRows())
            titles.push_back(row.title);
        return titles;
    }

    void TearDown() override
    {
        overview.setCoordinator(nullptr);
        review.setCoordinator(nullptr);
        coordinator.reset();
        QThreadPool::globalInstance()->waitForDone();
    }

    ormelin::test::TestEnvironment env;
    std::unique_ptr<CleanupCoordinator> coordinator;
    std::vector<Phase> phases;
    CleanupOverviewModel overview;
    CleanupReviewModel review{env.environment()};
};

TEST_F(DeepCleanModelsTest, PrimaryButtonScansThenCleanAllAsksAndCleansEveryCategoryAsOneWithItsTotal)
{
    auto cache = file("Library/Caches/com.example.a/blob", 3 * MiB);
    auto download = file("Downloads/big.iso", 5 * MiB);
    auto unselected = file("Library/Logs/kept.log", 2 * MiB, true);  // excluded by a rule
    auto derived = file("Library/Developer/Xcode/DerivedData/App/x", 4 * MiB);
    make({{C::systemJunk, {cache, unselected}}, {C::downloads, {download}}, {C::xcodeJunk, {derived}}});

    EXPECT_EQ(overview.primaryButton(), "Scan");
    EXPECT_TRUE(overview.showsPreview());
    overview.pressPrimary();
    EXPECT_EQ(coordinator->state().phase(), Phase::scanning);
    EXPECT_TRUE(overview.scanning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return coordinator->state().phase() == Phase::ready; }, 10'000));
    EXPECT_EQ(overview.primaryButton(), "Clean All");
    EXPECT_TRUE(overview.primaryEnabled());
    EXPECT_TRUE(overview.showsFound());
    EXPECT_FALSE(overview.showsPreview());

    // The question lists what will go, and nothing moves until the user agrees.
    overview.pressPrimary();
    ASSERT_TRUE(overview.prompt()->pending());
    const auto lines = overview.prompt()->confirmation()->lines;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].label, "System Junk");
    EXPECT_EQ(lines[1].label, "Old Large Downloads");
    EXPECT_EQ(lines[2].label, "Total");
    overview.prompt()->cancel();
    EXPECT_FALSE(overview.prompt()->pending());
    EXPECT_TRUE(platform::exists(cache.url));
    EXPECT_EQ(coordinator->state().phase(), Phase::ready);

    phases.clear();
    // The report shows the total over every category, not the last category's figure.
    double reclaimedShown = -1;
    QObject::connect(coordinator.get(), &CleanupCoordinator::stateChanged, &overview, [&] {
        if (coordinator->state().is<CleanupState::Cleaned>())
            reclaimedShown = overview.figureValue();
    });
    overview.pressPrimary();
    overview.prompt()->confirm();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return count(Phase::cleaned) == 1 && coordinator->state().phase() == Phase::ready; }, 10'000));
    EXPECT_EQ(phases, (std::vector<Phase>{Phase::cleaning, Phase::cleaned, Phase::ready}));
    EXPECT_EQ(reclaimedShown, double(cache.sizeBytes + download.sizeBytes));
    EXPECT_FALSE(platform::exists(cache.url));
    EXPECT_FALSE(platform::exists(download.url));
    EXPECT_TRUE(platform::exists(unselected.url));
    EXPECT_TRUE(platform::exists(derived.url));  // Xcode Junk is cleaned from its review only
    EXPECT_FALSE(coordinator->results()->contains(C::downloads));

    // Now only Xcode Junk and an unselected log are left: "Clean All" would clean nothing.
    EXPECT_FALSE(overview.primaryEnabled());
    overview.pressPrimary();
    EXPECT_FALSE(overview.prompt()->pending());
}

// What a screen reader is told, once each: the scan's outcome as the card reads it, a row's
// new state when its box is ticked or unticked, and the clean's outcome; an error with what
// to do.
TEST_F(DeepCleanModelsTest, SaysTheScanEachTickAndTheCleanOnce)
{
    auto cache = file("Library/Caches/com.example.a/blob", 3 * MiB);
    auto log = file("Library/Logs/a.log", 2 * MiB);
    make({{C::systemJunk, {cache, log}}});
    QSignalSpy overviewSaid(&overview, &CleanupOverviewModel::announced);
    QSignalSpy reviewSaid(&review, &CleanupReviewModel::announced);
    const auto said = [](const QSignalSpy& spy, qsizetype at) { return spy.at(at).at(0).toString(); };

    ASSERT_TRUE(scanToReady());
    ASSERT_EQ(overviewSaid.size(), 1);
    EXPECT_EQ(said(overviewSaid, 0), "Ready to clean. " + ui::formatByteCount(overview.figureValue()) +
                                         " of junk found. Across 1 category.");
    EXPECT_EQ(overview.primaryButton(), "Clean All");  // the same button, for the keyboard

    review.selectCategory(C::systemJunk);
    ASSERT_EQ(review.tree()->rowCount(), 2);
    const int logRow = review.tree()->index(0).data(int(JunkTreeModel::Role::displayName)).toString() == "a.log" ? 0 : 1;
    review.tree()->tapCheckbox(logRow);
    review.tree()->tapCheckbox(logRow);
    ASSERT_EQ(reviewSaid.size(), 2);
    EXPECT_EQ(said(reviewSaid, 0), "a.log, not checked");
    EXPECT_EQ(said(reviewSaid, 1), "a.log, checked");
    review.tree()->tapCheckbox(logRow);

    review.cleanUp();
    ASSERT_TRUE(waitFor(Phase::cleaned));
    ASSERT_EQ(overviewSaid.size(), 2);
    EXPECT_TRUE(said(overviewSaid, 1).startsWith("Done. " + ui::formatByteCount(cache.sizeBytes) + " moved to the Trash."))
        << said(overviewSaid, 1).toStdString();
    ASSERT_TRUE(waitFor(Phase::ready));
    EXPECT_EQ(overviewSaid.size(), 2);  // back to the results: nothing more to say

    coordinator->setEngine(test::failingEngine("The junk scan failed."));
    coordinator->startScan();
    ASSERT_TRUE(waitFor(Phase::error));
    ASSERT_EQ(overviewSaid.size(), 3);
    EXPECT_EQ(said(overviewSaid, 2), "Error. The junk scan failed. Choose Scan again to try again.");
}

TEST_F(DeepCleanModelsTest, NothingFoundOffersAnotherScanInsteadOfCleanAll)
{
    make({});
    ASSERT_TRUE(scanToReady());
    EXPECT_EQ(overview.primaryButton(), "Scan again");
    EXPECT_FALSE(overview.showsReview());
    EXPECT_FALSE(overview.showsFound());
    EXPECT_FALSE(overview.showsPreview());
    EXPECT_TRUE(overview.primaryEnabled());
    overview.pressPrimary();
    EXPECT_FALSE(overview.prompt()->pending());
    EXPECT_EQ(coordinator->state().phase(), Phase::scanning);
    ASSERT_TRUE(waitFor(Phase::ready));
}

TEST_F(DeepCleanModelsTest, ReviewOpensTheLargestCategoryAndCardsCleanReviewOrAsk)
{
    auto logs = file("Library/Logs/a.log", 2 * MiB);
    auto download = file("Downloads/big.iso", 6 * MiB);
    auto derived = file("Library/Developer/Xcode/DerivedData/App/x", 4 * MiB);
    auto trashed = file(".local/share/Trash/files/old.bin", 3 * MiB);
    JunkNode trash{.url = env.home() / ".local/share/Trash", .displayName = "Local Trash",
                   .kind = JunkNode::Kind::trashItem, .sizeBytes = trashed.sizeBytes, .isSelected = true};
    make({{C::systemJunk, {logs}}, {C::downloads, {download}}, {C::xcodeJunk, {derived}}, {C::trashBins, {trash}}});
    ASSERT_TRUE(scanToReady());

    overview.openFirstReview();
    EXPECT_EQ(coordinator->reviewCategory(), C::downloads);
    coordinator->setReviewCategory(std::nullopt);

    overview.pressCard(C::xcodeJunk);
    EXPECT_EQ(coordinator->reviewCategory(), C::xcodeJunk);
    EXPECT_EQ(coordinator->state().phase(), Phase::ready);
    coordinator->setReviewCategory(std::nullopt);

    // Trash Bins: the question names the size and says it is for good; nothing until agreed.
    overview.pressCard(C::trashBins);
    ASSERT_TRUE(overview.prompt()->pending());
    EXPECT_EQ(overview.prompt()->title(), "Empty the Trash?");
    EXPECT_TRUE(overview.prompt()->message().contains("deleted for good"));
    EXPECT_TRUE(overview.prompt()->message().contains("3.1 MB")) << overview.prompt()->message().toStdString();
    overview.prompt()->cancel();
    EXPECT_EQ(coordinator->state().phase(), Phase::ready);
    EXPECT_TRUE(platform::exists(trashed.url));

    // Any other card cleans at once.
    overview.pressCard(C::downloads);
    EXPECT_FALSE(overview.prompt()->pending());
    ASSERT_TRUE(waitFor(Phase::cleaned));
    ASSERT_TRUE(waitFor(Phase::ready));
    EXPECT_FALSE(platform::exists(download.url));

    overview.pressCard(C::trashBins);
    overview.prompt()->confirm();
    EXPECT_EQ(coordinator->state().phase(), Phase::cleaning);
    ASSERT_TRUE(waitFor(Phase::ready));
    EXPECT_FALSE(coordinator->results()->contains(C::trashBins));
}

TEST_F(DeepCleanModelsTest, ReviewFollowsTheStateHolderAndTurnsTapsIntoSelectionChanges)
{
    auto a = file("Library/Caches/com.example.a/blob", 3 * MiB);
    auto b = file("Library/Caches/com.example.b/blob", 2 * MiB);
    JunkNode caches{.displayName = "User Cache Files", .children = {a, b}};
    auto download = file("Downloads/big.iso", 6 * MiB);
    make({{C::systemJunk, {caches}}, {C::downloads, {download}}});
    EXPECT_TRUE(review.sidebarRows().isEmpty());
    EXPECT_EQ(review.detail(), ReviewDetail::placeholder);
    ASSERT_TRUE(scanToReady());

    EXPECT_EQ(sidebarTitles(), (std::vector<QString>{"Old Large Downloads", "System Junk"}));
    EXPECT_EQ(review.detail(), ReviewDetail::placeholder);  // nothing reviewed yet
    const QString noCategoryKey = review.agentKey();

    review.selectCategory(C::systemJunk);
    EXPECT_EQ(coordinator->reviewCategory(), C::systemJunk);
    EXPECT_EQ(review.detail(), ReviewDetail::content);
    EXPECT_EQ(review.categoryTitle(), "System Junk");
    EXPECT_TRUE(review.sidebarRows()[1].highlighted);
    EXPECT_FALSE(review.sidebarRows()[0].highlighted);
    EXPECT_NE(review.agentKey(), noCategoryKey);
    ASSERT_EQ(review.tree()->rowCount(), 1);

    // Untick b through its row's checkbox: the selection, the footer and the advisor key follow.
    const QString before = review.agentKey();
    review.tree()->tapRow(0);
    ASSERT_EQ(review.tree()->rowCount(), 3);
    review.tree()->tapCheckbox(2);
    EXPECT_EQ(review.tree()->rowCount(), 3);  // still expanded after the new copy of the tree
    EXPECT_EQ(review.selectedText(), ui::formatByteCount(a.sizeBytes) + " selected");
    EXPECT_NE(review.agentKey(), before);
    EXPECT_TRUE(review.agentContext().value("systemBrief").toString().contains(
        "Currently selected for cleaning: " + ui::formatByteCount(a.sizeBytes)));

    review.selectNone();
    EXPECT_FALSE(review.cleanUpEnabled());
    EXPECT_EQ(review.cleanUpColor(), (Tint{"secondary", 1.0}.color()));
    review.cleanUp();  // nothing selected: nothing happens
    EXPECT_EQ(coordinator->state().phase(), Phase::ready);
    review.selectAll();
    EXPECT_TRUE(review.cleanUpEnabled());
    review.tree()->tapCheckbox(2);  // untick b again

    review.cleanUp();
    EXPECT_EQ(coordinator->state().phase(), Phase::cleaning);
    EXPECT_EQ(review.detail(), ReviewDetail::placeholder);
    EXPECT_TRUE(review.sidebarRows().isEmpty());
    ASSERT_TRUE(waitFor(Phase::ready));
    EXPECT_FALSE(platform::exists(a.url));
    EXPECT_TRUE(platform::exists(b.url));
    // The category comes back with what was left unselected.
    EXPECT_EQ(review.detail(), ReviewDetail::content);
    EXPECT_EQ(review.tree()->rowCount(), 1);
}

// A clean that cannot move an item is no failure of the screen, and no success either: the
// hero says nothing was cleaned, the notice under it names the item and why, and the review,
// where the user cleaned, still lists it and names it with its reason too. Only a scan that
// fails shows an error.
TEST_F(DeepCleanModelsTest, AnItemThatCannotBeMovedIsNamedAndAFailedScanShowsItsError)
{
    auto kept = file("Downloads/kept.iso", MiB);
    auto other = file("Library/Caches/com.example.a/blob", MiB);
    env.addHome({".local/share/Trash", ormelin::test::Text{"not a folder"}});  // no Trash can be made
    make({{C::downloads, {kept}}, {C::systemJunk, {other}}});
    ASSERT_TRUE(scanToReady());
    EXPECT_TRUE(overview.leftTitle().isEmpty());
    review.selectCategory(C::downloads);
    EXPECT_TRUE(review.leftTitle().isEmpty());
    QSignalSpy said(&overview, &CleanupOverviewModel::announced);
    review.cleanUp();
    ASSERT_TRUE(waitFor(Phase::cleaned));
    // A screen reader hears why, not only that the list shows it.
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.at(0).at(0).toString().contains("\u201Ckept.iso\u201D could not be moved to the Trash because"))
        << said.at(0).at(0).toString().toStdString();
    EXPECT_TRUE(said.at(0).at(0).toString().startsWith(
        "Nothing cleaned. Nothing was moved or freed. 1 item could not be moved: the list below says why."))
        << said.at(0).at(0).toString().toStdString();
    EXPECT_EQ(overview.heroTitle(), "Nothing cleaned");
    EXPECT_EQ(overview.heroSymbol(), "exclamationmark.triangle");
    // The one wording for nothing, no figure of nothing ("Zero KB moved to the Trash").
    EXPECT_FALSE(overview.figureCounts());
    EXPECT_EQ(overview.figureText(), "Nothing was moved or freed");
    EXPECT_EQ(overview.subtitle(), "1\u00A0item could not be moved: the list below says why.");
    EXPECT_EQ(overview.leftTitle(), "1\u00A0item could not be moved");
    ASSERT_EQ(overview.leftDetails().size(), 1);
    EXPECT_EQ(overview.leftDetails()[0].title, "kept.iso");
    EXPECT_TRUE(overview.leftDetails()[0].text.contains("could not be moved to the Trash"))
        << overview.leftDetails()[0].text.toStdString();
    ASSERT_TRUE(waitFor(Phase::ready));
    EXPECT_EQ(review.detail(), ReviewDetail::content);
    EXPECT_EQ(review.tree()->rowCount(), 1);
    EXPECT_EQ(review.leftTitle(), "1\u00A0item could not be moved");
    EXPECT_EQ(review.leftDetails(), overview.leftDetails());
    review.selectCategory(C::systemJunk);
    EXPECT_TRUE(review.leftTitle().isEmpty()) << "what another category left is not this one's";
    review.selectCategory(C::downloads);
    EXPECT_EQ(review.leftTitle(), "1\u00A0item could not be moved");
    EXPECT_EQ(overview.leftTitle(), "1\u00A0item could not be moved") << "until the next scan";
    EXPECT_TRUE(platform::exists(kept.url));

    coordinator->setEngine(test::failingEngine("The junk scan failed."));
    coordinator->startScan();
    ASSERT_TRUE(waitFor(Phase::error));
    EXPECT_EQ(review.detail(), ReviewDetail::error);
    EXPECT_EQ(review.errorMessage(), "The junk scan failed.");
    EXPECT_EQ(overview.primaryButton(), "Scan again");
    EXPECT_TRUE(overview.leftTitle().isEmpty());
}

TEST_F(DeepCleanModelsTest, ReviewCleanUpOfTrashBinsAsksFirst)
{
    auto trashed = file(".local/share/Trash/files/old.bin", 3 * MiB);
    JunkNode trash{.url = env.home() / ".local/share/Trash", .displayName = "Local Trash",
                   .kind = JunkNode::Kind::trashItem, .sizeBytes = trashed.sizeBytes, .isSelected = true};
    make({{C::trashBins, {trash}}});
    ASSERT_TRUE(scanToReady());
    review.selectCategory(C::trashBins);
    review.cleanUp();
    ASSERT_TRUE(review.prompt()->pending());
    EXPECT_EQ(review.prompt()->confirmText(), "Empty Trash");
    EXPECT_EQ(coordinator->state().phase(), Phase::ready);
    review.prompt()->confirm();
    EXPECT_EQ(coordinator->state().phase(), Phase::cleaning);
    ASSERT_TRUE(waitFor(Phase::ready));
}

TEST_F(DeepCleanModelsTest, OverviewReadsTheScanProgress)
{
    make({{C::systemJunk, {file("Library/Logs/a.log", MiB)}}});
    {
        PoolBlocker busy;  // the scan cannot start its work: it stays at its first record
        overview.pressPrimary();
        EXPECT_TRUE(overview.scanning());
        EXPECT_EQ(overview.subtitle(), QString::fromUtf8("Scanning System Junk \u00B7 1/1"));
        EXPECT_EQ(overview.scanPercent(), "0%");
        EXPECT_DOUBLE_EQ(overview.scanFraction(), 0.0);
        EXPECT_EQ(overview.primaryButton(), "");
        overview.pressPrimary();  // no button while scanning: nothing
    }
    ASSERT_TRUE(waitFor(Phase::ready));
    EXPECT_EQ(overview.statItems().size(), 5);
    EXPECT_EQ(overview.safeCards().size(), 1);
    EXPECT_TRUE(overview.reviewFirstCards().isEmpty());
    EXPECT_EQ(overview.previewChips().size(), 9);
    EXPECT_EQ(overview.agentContext().value("title").toString(),
              QString::fromUtf8("Cleanup overview \u00B7 ") + ui::formatByteCount(coordinator->totalFoundBytes()) +
                  " found");
}

// A publication that only moves the scan on changes the scan's figures alone; the strip and
// the cards are built again only when the state changes otherwise.
TEST_F(DeepCleanModelsTest, ScanProgressChangesOnlyTheScanFigures)
{
    auto scanner = std::make_shared<FakeScanner>(C::systemJunk, std::vector<JunkNode>{file("Library/Logs/a.log", MiB)});
    scanner->locations = {"/first", "/second"};
    scanner->waitForRelease = true;
    coordinator = std::make_unique<CleanupCoordinator>(
        std::make_shared<ScanEngine>(std::make_shared<ScannerRegistry>(
            std::vector<std::shared_ptr<ormelin::cleanup::JunkScanner>>{scanner})),
        env.environment());
    overview.setCoordinator(coordinator.get());
    QSignalSpy changes(&overview, &CleanupOverviewModel::changed);
    QSignalSpy progress(&overview, &CleanupOverviewModel::progressChanged);
    overview.pressPrimary();
    EXPECT_EQ(changes.count(), 1);  // the scan starts
    EXPECT_EQ(progress.count(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return coordinator->currentPath() == "/second"; }, 5000));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_GE(progress.count(), 2);
    const auto strip = overview.statItems();

    scanner->released = true;
    ASSERT_TRUE(waitFor(Phase::ready));
    EXPECT_EQ(changes.count(), 2);
    EXPECT_NE(overview.statItems(), strip);
    EXPECT_EQ(overview.statItems().at(2).value, "1");  // Items
}

TEST_F(DeepCleanModelsTest, TheScreenShowsTheReviewWhileACategoryIsReviewedAndStartOverLeavesIt)
{
    auto logs = file("Library/Logs/a.log", 2 * MiB);
    make({{C::userLogs, {logs}}});
    CleanupScreenModel screen{env.environment()};
    QSignalSpy reviewing(&screen, &CleanupScreenModel::reviewingChanged);
    screen.setCoordinator(coordinator.get());
    EXPECT_EQ(screen.overview()->coordinator(), coordinator.get());  // its pages follow the same state holder
    EXPECT_EQ(screen.review()->coordinator(), coordinator.get());
    EXPECT_FALSE(screen.reviewing());
    ASSERT_TRUE(scanToReady());

    reviewing.clear();
    screen.overview()->openFirstReview();
    EXPECT_TRUE(screen.reviewing());
    EXPECT_EQ(reviewing.count(), 1);
    EXPECT_TRUE(screen.review()->showsContent());

    screen.startOver();
    EXPECT_FALSE(screen.reviewing());
    EXPECT_EQ(reviewing.count(), 2);
    EXPECT_EQ(coordinator->state().phase(), Phase::ready);  // the same results, untouched
    EXPECT_TRUE(screen.overview()->showsFound());

    screen.setCoordinator(nullptr);
    EXPECT_FALSE(screen.overview()->coordinator());
}

// What a screen reader hears of what a clean left, after its outcome: the reasons of the
// first three (each names its item), then how many more the list holds.
TEST(LeftItemsNotice, TheFirstReasonsAreSpokenAndTheRestCounted)
{
    const auto left = [](int count) {
        std::vector<ormelin::cleanup::LeftItem> items;
        for (int i = 1; i <= count; ++i)
            items.push_back({.name = "item " + std::to_string(i), .reason = "Reason " + std::to_string(i) + "."});
        return items;
    };
    struct Case {
        int left;
        QString said;
    };
    const Case cases[] = {
        {0, ""},
        {1, "Reason 1."},
        {3, "Reason 1. Reason 2. Reason 3."},
        {4, "Reason 1. Reason 2. Reason 3. And 1 more item in the list below"},
        {6, "Reason 1. Reason 2. Reason 3. And 3 more items in the list below"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        EXPECT_EQ(spokenLeftItems(left(c.left)), c.said);
    }
}

}  // namespace
}  // namespace ormelin::screens::cleanup
