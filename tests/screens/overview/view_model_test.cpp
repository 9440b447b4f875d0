// The view models over the real coordinators of a root: what the screens bind to changes with
// the coordinators, questions are asked before cleans and before the Trash is emptied, and
// buttons lead where they should.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <memory>

#include "overview_fixture.h"
#include "platform/file_system.h"
#include "screens/overview/dashboard_presentation.h"
#include "screens/overview/dashboard_view_model.h"
#include "screens/overview/quick_boost_view_model.h"
#include "screens/overview/toolkit_view_model.h"
#include "support/root_fixture.h"
#include "ui/kit/byte_count_formatter.h"

namespace ormelin::screens::overview {
namespace {

using namespace std::chrono_literals;
using system::QuickBoostState;
using Kind = QuickBoostState::Kind;
using Role = QuickBoostFindingsModel::Role;

// Each test gets a fresh home and root; the model under test is bound to the root's quick boost
// coordinator.
class QuickBoostViewModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = app::test::makeRoot(home.env.environment());
        // Pauses are shortened on the root before the model binds, so the waits below finish well
        // within their timeouts.
        test::shortenPauses(*root);
        model.setCoordinator(root->quickBoost());
    }
    void TearDown() override
    {
        // The root goes first, then the global pool is drained. No task started by its
        // coordinators can still be running when the members, the home among them, are destroyed.
        root.reset();
        QThreadPool::globalInstance()->waitForDone();
    }
    bool waitFor(Kind kind)
    {
        // Polls the coordinator's state, not the model's, for up to 30 s. It returns false on
        // timeout, so ASSERT_TRUE stops the test rather than reading a half-done state.
        return QTest::qWaitFor([&] { return root->quickBoost()->state().kind == kind; }, 30000);
    }
    QVariant row(QuickBoostFindingKind kind, Role role) const
    {
        // Rows are indexed by the finding kind's integer value, so the model's row order must
        // follow QuickBoostFindingKind.
        return model.findings()->data(model.findings()->index(int(kind)), int(role));
    }

    test::OverviewHome home;
    std::unique_ptr<app::RootViewModel> root;
    QuickBoostViewModel model;
};

TEST_F(QuickBoostViewModelTest, CareAllAsksFirstAndCancelCleansNothing)
{
    // In Fatal mode the tester checks the findings model's invariants as rows change and aborts at
    // the first breach.
    QAbstractItemModelTester tester(model.findings(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy briefs(&model, &QuickBoostViewModel::heroChanged);
    const QString idleBrief = model.agentBrief();
    EXPECT_EQ(model.primaryTitle(), "Quick Scan");
    // With the title "Quick Scan", the primary press starts a scan; the same press later means
    // care-all.
    model.pressPrimary();
    ASSERT_TRUE(waitFor(Kind::ready));
    // The advisor's context follows the state and the findings.
    EXPECT_NE(model.agentBrief(), idleBrief);
    EXPECT_TRUE(model.agentBrief().contains("State: scan complete"));
    EXPECT_EQ(model.findings()->rowCount(), 3);
    EXPECT_EQ(row(QuickBoostFindingKind::junk, Role::label).toString(), "Junk");
    EXPECT_EQ(row(QuickBoostFindingKind::hygiene, Role::badge).toString(), "Action");
    EXPECT_TRUE(row(QuickBoostFindingKind::junk, Role::divider).toBool());
    EXPECT_FALSE(row(QuickBoostFindingKind::hygiene, Role::divider).toBool());

    ASSERT_EQ(model.primaryTitle(), "Care");
    model.pressPrimary();
    // Pressing Care only raises the question: the state must still be ready until the prompt is
    // confirmed.
    ASSERT_TRUE(model.prompt()->pending());
    EXPECT_EQ(model.prompt()->confirmText(), "Care");
    EXPECT_EQ(model.prompt()->confirmation()->lines.back().label, "Total");
    EXPECT_EQ(root->quickBoost()->state(), QuickBoostState::ready());
    model.prompt()->cancel();
    // A short wait gives a care time to start, had cancel started one, before the state and the
    // junk folder are checked.
    QTest::qWait(50);  // nothing is to happen: time for the care to start, were it asked for
    EXPECT_EQ(root->quickBoost()->state(), QuickBoostState::ready());
    EXPECT_TRUE(platform::exists(home.junkFolder));

    model.pressPrimary();
    model.prompt()->confirm();
    // Confirming moves the coordinator to caring at once, before any wait, so the disabled button
    // and row are seen straight away.
    EXPECT_EQ(root->quickBoost()->state(), QuickBoostState::caring());
    EXPECT_FALSE(model.primaryEnabled());
    EXPECT_FALSE(row(QuickBoostFindingKind::junk, Role::actionEnabled).toBool());
    ASSERT_TRUE(waitFor(Kind::cared));
    EXPECT_FALSE(platform::exists(home.junkFolder));
    EXPECT_TRUE(model.agentBrief().contains("cared, ")) << model.agentBrief().toStdString();
    EXPECT_TRUE(model.agentBrief().contains(" moved to the Trash")) << model.agentBrief().toStdString();
}

// What a screen reader is told, once each: the check's outcome and care-all's, as the card
// reads them.
TEST_F(QuickBoostViewModelTest, SaysTheOutcomeOfTheCheckAndOfCareOnce)
{
    QSignalSpy said(&model, &QuickBoostViewModel::announced);
    model.pressPrimary();
    ASSERT_TRUE(waitFor(Kind::ready));
    // The announcement can come after the state turns ready, so it is waited for separately, and
    // must be exactly one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return said.size() == 1; }, 5000));
    EXPECT_EQ(said.at(0).at(0).toString(), model.headline() + ". " + model.subtitle());

    model.pressPrimary();
    model.prompt()->confirm();
    ASSERT_TRUE(waitFor(Kind::cared));
    // Exactly two: the care's confirm and its running state add no announcement of their own.
    ASSERT_EQ(said.size(), 2);
    // Care-all's word first, then the card's lines as a screen reader hears them.
    EXPECT_TRUE(said.at(1).at(0).toString().startsWith(
        "Done. " + model.headline().replace(QChar(0x00A0), QLatin1Char(' ')) + ". "))
        << said.at(1).at(0).toString().toStdString();
    EXPECT_TRUE(model.headline().contains(" moved to the Trash")) << model.headline().toStdString();
    EXPECT_FALSE(model.headline().contains("Reclaimed")) << model.headline().toStdString();
}

TEST_F(QuickBoostViewModelTest, AFindingsButtonsWaitWhileItsCareRuns)
{
    model.pressPrimary();
    ASSERT_TRUE(waitFor(Kind::ready));
    // A 300 ms pause after cleaning keeps the care running long enough to check the buttons while
    // it runs.
    root->cleanup()->setCleanedPause(300ms);
    QSignalSpy said(&model, &QuickBoostViewModel::announced);

    model.act(QuickBoostFindingKind::junk);
    ASSERT_TRUE(model.prompt()->pending());
    EXPECT_EQ(model.prompt()->title(), "Clean junk files?");
    model.prompt()->confirm();
    // During the single care only the junk row's buttons are off; hygiene's open button stays on,
    // while care-all and the secondary button are off.
    EXPECT_TRUE(row(QuickBoostFindingKind::junk, Role::caring).toBool());
    EXPECT_FALSE(row(QuickBoostFindingKind::junk, Role::actionEnabled).toBool());
    EXPECT_FALSE(row(QuickBoostFindingKind::junk, Role::openEnabled).toBool());
    EXPECT_TRUE(row(QuickBoostFindingKind::hygiene, Role::openEnabled).toBool());
    EXPECT_FALSE(model.primaryEnabled());
    EXPECT_FALSE(model.secondaryEnabled());
    model.pressPrimary();  // care-all would clean the same categories: nothing happens
    EXPECT_FALSE(model.prompt()->pending());

    // State stays ready throughout a single finding's care, so the end is detected through
    // isCaring, not through the state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !root->quickBoost()->isCaring(QuickBoostFindingKind::junk); }, 30000));
    EXPECT_TRUE(row(QuickBoostFindingKind::junk, Role::openEnabled).toBool());
    EXPECT_FALSE(platform::exists(home.junkFolder));
    EXPECT_EQ(root->quickBoost()->state(), QuickBoostState::ready());
    // Heard: what the care took, in the result words, before the row as it reads now
    // (which may count the Trash the care filled).
    ASSERT_EQ(said.size(), 1);
    const QString text = said.at(0).at(0).toString();
    EXPECT_TRUE(text.contains(" moved to the Trash. Junk: ")) << text.toStdString();
    EXPECT_FALSE(text.contains("Reclaimed")) << text.toStdString();
}

TEST_F(QuickBoostViewModelTest, ButtonsAndTilesLeadToTheirModules)
{
    QSignalSpy navigation(&model, &QuickBoostViewModel::navigationRequested);
    model.review(QuickBoostFindingKind::junk);
    model.review(QuickBoostFindingKind::performance);
    model.review(QuickBoostFindingKind::hygiene);
    model.openTile(4);  // Stash
    model.act(QuickBoostFindingKind::hygiene);  // opens the launch agents instead of a care that does nothing
    // Five requests in call order: three reviews, the tile and the hygiene action.
    ASSERT_EQ(navigation.size(), 5);
    const char* expected[] = {"Deep Clean", "Tune Up", "Tune Up", "Stash", "Tune Up"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(navigation[i][0].toString(), expected[i]);
    // Acting on hygiene also selects the launch agents section on the performance coordinator, so
    // the Tune Up screen opens there.
    EXPECT_EQ(root->performance()->selectedSection(), system::PerformanceCoordinator::PerformanceSection::launchAgents);
    EXPECT_FALSE(model.prompt()->pending());
    EXPECT_EQ(model.tiles().size(), 9);
}

TEST(ToolkitViewModel, EmptyingTheTrashAsksWithItsSizeAndCancelRunsNothing)
{
    test::OverviewHome home;
    // One 64 KiB file and its info entry give the home Trash a known, nonzero size.
    home.env.addHome({".local/share/Trash/files/old.iso", 64 * ormelin::test::KiB});
    home.env.addHome({".local/share/Trash/info/old.iso.trashinfo", ormelin::test::Text{"[Trash Info]\nPath=/old.iso\n"}});
    auto root = app::test::makeRoot(home.env.environment());
    std::atomic<int> runs = 0;
    // The runner only counts calls and reports done, so no real housekeeping command runs and runs
    // shows how many were started.
    root->toolkit()->setRunner([&runs](platform::HousekeepingCommand) {
        ++runs;
        return platform::CommandOutcome::done();
    });
    // The measuring waits until the test has seen the question without a size.
    auto measured = std::make_shared<QSemaphore>(0);
    // The semaphore starts at zero. Each measuring blocks in acquire until the test releases once,
    // so every Empty All Trashes run needs one release.
    root->toolkit()->setTrashSizeReading([measured, environment = home.env.environment()] {
        measured->acquire();
        return system::ToolkitCoordinator::measureAllTrashes(environment);
    });
    ToolkitViewModel model;
    model.setCoordinator(root->toolkit());
    QAbstractItemModelTester tester(model.quickFixes(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Three rows each, matching the two sections' tool lists.
    EXPECT_EQ(model.quickFixes()->rowCount(), 3);
    EXPECT_EQ(model.advanced()->rowCount(), 3);

    model.run(system::ToolItem::emptyAllTrashes);
    ASSERT_TRUE(model.prompt()->pending());
    // Confirm stays disabled until the measuring returns.
    EXPECT_FALSE(model.prompt()->confirmEnabled());  // still measuring
    measured->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.prompt()->confirmEnabled(); }, 5000));
    EXPECT_TRUE(model.prompt()->destructive());
    // The size is computed independently of the coordinator, then looked for in the prompt's
    // message.
    const auto size = system::ToolkitCoordinator::allTrashesSize(home.env.environment());
    EXPECT_TRUE(model.prompt()->message().contains(ui::formatByteCount(size)));
    model.prompt()->cancel();
    QTest::qWait(20);  // nothing is to happen: time for a run to start, were it asked for
    EXPECT_EQ(runs, 0);
    // Cancel leaves no status entry at all, not even idle.
    EXPECT_TRUE(root->toolkit()->status().empty());

    model.run(system::ToolItem::emptyAllTrashes);
    measured->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.prompt()->confirmEnabled(); }, 5000));
    model.prompt()->confirm();
    // Confirming sets running at once, before the runner is called.
    EXPECT_EQ(root->toolkit()->status().at(system::ToolItem::emptyAllTrashes), system::ToolStatus::running());
    const auto index = model.quickFixes()->index(0);
    EXPECT_EQ(model.quickFixes()->data(index, int(ToolCardListModel::Role::name)).toString(), "emptyAllTrashes");
    EXPECT_FALSE(model.quickFixes()->data(index, int(ToolCardListModel::Role::buttonEnabled)).toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs == 1; }, 5000));

    // With every Trash empty there is nothing to ask about: the question goes by itself and
    // the tool says so, without running its command.
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs == 1 && !root->toolkit()->status().empty() &&
                                             root->toolkit()->status().at(system::ToolItem::emptyAllTrashes).kind !=
                                                 system::ToolStatus::Kind::running; }, 5000));
    // Both files and info are emptied, so the next measuring finds nothing.
    for (const auto& entry : std::filesystem::directory_iterator(home.env.home() / ".local/share/Trash/files"))
        std::filesystem::remove_all(entry.path());
    for (const auto& entry : std::filesystem::directory_iterator(home.env.home() / ".local/share/Trash/info"))
        std::filesystem::remove_all(entry.path());
    model.run(system::ToolItem::emptyAllTrashes);
    ASSERT_TRUE(model.prompt()->pending());
    measured->release();
    // A measured size of zero closes the prompt by itself; no confirm is pressed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.prompt()->pending(); }, 5000));
    const auto emptyAlready = root->toolkit()->status().at(system::ToolItem::emptyAllTrashes);
    EXPECT_EQ(emptyAlready, system::ToolStatus::success("Every Trash was empty already: nothing was deleted."));
    EXPECT_TRUE(emptyAlready.nothingToDo);
    // Still one run: the empty case reports success without calling the runner.
    EXPECT_EQ(runs, 1);

    // Other tools start at once; the hero follows Free RAM.
    model.run(system::ToolItem::freeRAM);
    EXPECT_FALSE(model.heroEnabled());
    EXPECT_EQ(model.heroLabel(), "Running\u2026");
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.heroEnabled(); }, 5000));
    // The root is reset before the pool is drained, as in the fixture's TearDown.
    root.reset();
    QThreadPool::globalInstance()->waitForDone();
}

TEST(DashboardViewModel, ReadsItsCoordinatorAndStopsItsRefreshWhenItGoes)
{
    test::OverviewHome home;
    auto root = app::test::makeRoot(home.env.environment());
    auto model = std::make_unique<DashboardViewModel>();
    // The clock is fixed at a morning time, which is what selects "Good morning" in the greeting.
    model->setClock([] {
        return std::chrono::system_clock::time_point(
            std::chrono::milliseconds(QDateTime(QDate(2025, 1, 8), QTime(9, 30)).toMSecsSinceEpoch()));
    });
    // The dashboard coordinator is created with the view model passed in. The end of the test
    // shows the model owns it.
    auto* coordinator = root->createDashboard(model.get());
    model->setCoordinator(coordinator);
    EXPECT_EQ(model->greeting(), "Good morning \u2014 here's how your computer is doing.");
    EXPECT_EQ(model->score(), coordinator->health().score);
    // The ring fraction is score / 100: a score of 80 fills 0.8 of the ring.
    EXPECT_DOUBLE_EQ(model->ringFraction(), coordinator->health().score / 100.0);
    EXPECT_EQ(model->weeklyTiles().size(), 4);
    EXPECT_EQ(model->gauges().size(), 2);  // no battery in this home
    EXPECT_FALSE(model->hasActivity());
    // The health card, the page's Tab stop, is heard whole: score, verdict and advice.
    EXPECT_EQ(model->healthSummary(), QStringLiteral("Health %1 of 100. %2. %3")
                                          .arg(model->score())
                                          .arg(healthVerdict(model->score()), healthAdvice(model->score())));
    model->startRefreshing();
    // startRefreshing on the model turns on refreshing in its coordinator.
    EXPECT_TRUE(coordinator->isRefreshing());
    EXPECT_EQ(model->history().size(), 2);  // the score at creation and the one at once
    // A QPointer becomes null when its object is destroyed, which lets the test see the
    // coordinator go with the model.
    QPointer<system::DashboardCoordinator> watched(coordinator);
    model.reset();
    EXPECT_TRUE(watched.isNull());  // owned by the screen's view model, gone with it
}

TEST(DashboardViewModel, SaysWhenTheRecordCouldNotBeSaved)
{
    DashboardViewModel model;
    QSignalSpy changed(&model, &DashboardViewModel::changed);
    EXPECT_EQ(model.recordNotice(), "");
    // Setting the flag changes the notice and emits changed once.
    model.setRecordNotSaved(true);
    EXPECT_EQ(model.recordNotice(), "Some recent activity could not be saved.");
    model.setRecordNotSaved(true);
    // A second call with the same value emits nothing, so changed fires only on a real change.
    EXPECT_EQ(changed.count(), 1);
}

}  // namespace
}  // namespace ormelin::screens::overview
