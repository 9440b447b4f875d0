// Every page and tab of the Apps module rendered in the real window, offscreen, in each
// state of the coordinator (idle, both scan stages, ready, error, a removal under way and
// its report), without a single QML warning.
#include <gtest/gtest.h>

#include <QQuickItem>

#include "apps_screen_fixture.h"
#include "support/screen_harness.h"

namespace ormelin::screens::apps {
namespace {

using ormelin::apps::ApplicationsCoordinator;
using ormelin::app::UiDriver;
using ormelin::test::ScreenHarness;
using test::AppsScreenFixture;
using test::textOf;
using test::waitForText;
using test::PoolStall;
using namespace std::chrono_literals;

struct Walk {
    ScreenHarness& harness;
    UiDriver& driver = harness.driver();

    // Shows the state, grabs it and reports any warning it caused.
    void look(const QString& name)
    {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
        EXPECT_FALSE(harness.grab("apps-" + name).isNull());
        const auto warnings = harness.takeWarnings();
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    }
    // "Reclaim disk space" opens the list on its Leftovers tab; the walk goes on from the
    // Uninstaller tab.
    void openList()
    {
        ASSERT_TRUE(driver.press("appsHeroReview")) << driver.lastError().toStdString();
        ASSERT_TRUE(driver.waitFor("appsListView"));
        EXPECT_EQ(harness.root().applications()->tab(), ApplicationsCoordinator::Tab::leftovers);
        ASSERT_TRUE(driver.press("appsTab:Uninstaller")) << driver.lastError().toStdString();
    }
    void back() { ASSERT_TRUE(driver.press("appsBackButton")) << driver.lastError().toStdString(); ASSERT_TRUE(driver.waitFor("appsOverview")); }
    void everyTab(const QString& state)
    {
        for (const char* tab : {"Uninstaller", "Updater", "Leftovers"}) {
            ASSERT_TRUE(driver.press(QStringLiteral("appsTab:") + tab)) << driver.lastError().toStdString();
            look(state + "-list-" + tab);
        }
        ASSERT_TRUE(driver.press("appsTab:Uninstaller"));
    }
};

TEST(AppsScreens, EveryPageAndTabRendersInEveryStateWithoutWarnings)
{
    AppsScreenFixture f;
    ScreenHarness harness(f.env.environment());
    ASSERT_TRUE(harness.loaded());
    QThreadPool workers;
    workers.setMaxThreadCount(2);
    PoolStall stall(workers);
    auto* apps = harness.root().applications();
    apps->setWorkerPool(&workers);
    apps->setQuitTiming({.quitTimeout = 300ms, .pollInterval = 10ms});
    Walk walk{harness};
    auto& driver = walk.driver;

    harness.show("Apps");
    ASSERT_TRUE(driver.waitFor("appsOverview"));
    EXPECT_EQ(textOf(driver, "appsHeroPrimaryPill"), "");  // the pill is a rectangle; its label is inside
    EXPECT_FALSE(driver.find("appsBiggestSection"));
    EXPECT_FALSE(driver.find("appsHeroReviewPill"));  // no orphans known yet
    walk.look("idle-start");
    walk.openList();
    EXPECT_TRUE(driver.find("appsScanButton"));
    EXPECT_TRUE(driver.find("appsBodyIdle"));
    EXPECT_FALSE(driver.find("appsSearchField"));
    EXPECT_FALSE(driver.find("appsFilterBar"));
    EXPECT_FALSE(driver.find("appsFooter"));
    walk.everyTab("idle");
    walk.back();

    // First stage held: the applications are being listed.
    stall.hold();
    ASSERT_TRUE(driver.press("appsHeroPrimaryPill"));
    ASSERT_EQ(apps->stage(), ApplicationsCoordinator::findingAppsStage);
    walk.look("scanning-start");
    walk.openList();
    EXPECT_TRUE(driver.find("appsScanProgress"));
    EXPECT_TRUE(driver.find("appsBodyScanning"));
    // One spinner in the header, the scan button's, which says what runs.
    ASSERT_TRUE(driver.find("appsRescanButton"));
    EXPECT_EQ(driver.find("appsRescanButton")->property("text").toString(), QString::fromUtf8("Scanning\u2026"));
    EXPECT_TRUE(driver.find("appsRescanButton")->property("busy").toBool());
    EXPECT_EQ(driver.find("appsRescanButton")->opacity(), 1.0);
    for (auto* shown : driver.find("appsScanProgress")->childItems())
        EXPECT_FALSE(QString::fromUtf8(shown->metaObject()->className()).startsWith("Spinner"))
            << "a second spinner beside the button";
    walk.everyTab("scanning");
    walk.back();

    // Second stage held: the applications are known, the leftovers are being searched.
    QMetaObject::Connection holdAgain = QObject::connect(apps, &ApplicationsCoordinator::appsChanged, [&] {
        QObject::disconnect(holdAgain);
        stall.hold();
    });
    stall.release();
    ASSERT_TRUE(driver.waitUntil([&] { return apps->stage() == ApplicationsCoordinator::searchingLeftoversStage; }));
    ASSERT_TRUE(driver.waitFor("appsBiggestSection"));
    EXPECT_TRUE(driver.find("appsUpdatesSection"));
    EXPECT_FALSE(driver.find("appsLeftoversSection"));
    walk.look("leftovers-stage-start");
    walk.openList();
    walk.everyTab("leftovers-stage");
    walk.back();

    stall.release();
    ASSERT_TRUE(driver.waitUntil([&] { return apps->stateKind() == ApplicationsCoordinator::StateKind::ready; }));
    ASSERT_TRUE(driver.waitFor("appsLeftoversSection"));
    EXPECT_TRUE(driver.find("appCard:Notes"));
    EXPECT_TRUE(driver.find("updateSourceRow:Paint"));
    EXPECT_TRUE(driver.find("updateSourceRow:Store"));
    EXPECT_TRUE(driver.find("leftoverFileRow:com.example.Gone"));
    walk.look("ready-start");

    walk.openList();
    EXPECT_TRUE(driver.find("appsRescanButton"));
    EXPECT_TRUE(driver.find("appsSearchField"));
    EXPECT_TRUE(driver.find("appsFilterBar"));
    EXPECT_EQ(textOf(driver, "appsFooterSummary"), "4 apps · select one or more to uninstall");
    walk.everyTab("ready");

    // A row expanded, a filter and a sort chosen, a search that matches nothing.
    ASSERT_TRUE(driver.press("appRowChevron:Notes"));
    ASSERT_TRUE(driver.waitFor("leftoverBreakdown:Notes"));
    EXPECT_TRUE(driver.find("breakdownRow:Caches"));
    EXPECT_TRUE(driver.find("breakdownRow:Preferences"));
    walk.look("ready-list-expanded");
    ASSERT_TRUE(driver.press("appsFilterChip:Has leftovers"));
    ASSERT_TRUE(driver.press("appsSortMenu"));
    ASSERT_TRUE(driver.press("appsSortItem:Name"));
    walk.look("ready-list-filtered");
    ASSERT_TRUE(driver.press("appRowCheck:Notes"));
    ASSERT_TRUE(driver.type("appsSearchField", "no such app"));
    ASSERT_TRUE(driver.waitFor("appsNoMatch"));
    EXPECT_EQ(textOf(driver, "appsFooterSummary").left(13), "1 selected · ");
    walk.look("ready-list-no-match");

    // The confirmation says the selected application is hidden.
    ASSERT_TRUE(driver.press("appsFooterButton"));
    ASSERT_TRUE(driver.waitFor("appsRemovalConfirm"));
    EXPECT_EQ(textOf(driver, "appsRemovalNote"), "1 selected app is hidden by the current filter or search.");
    walk.look("ready-list-confirm");
    ASSERT_TRUE(driver.press("appsRemovalCancel"));
    ASSERT_TRUE(driver.waitGone("appsRemovalDialog"));
    ASSERT_TRUE(driver.type("appsSearchField", ""));
    ASSERT_TRUE(driver.press("appRowCheck:Notes"));
    EXPECT_EQ(waitForText(driver, "appsFooterSummary", "4 apps · select one or more to uninstall"),
              "4 apps · select one or more to uninstall");

    // Leftovers: a search that hides every orphan shows an empty list, not "none found".
    ASSERT_TRUE(driver.press("appsTab:Leftovers"));
    EXPECT_TRUE(driver.find("appsLeftoversList"));
    EXPECT_FALSE(driver.find("appsLeftoversEmpty"));
    walk.look("ready-leftovers-searched");
    ASSERT_TRUE(driver.type("appsSearchField", ""));
    ASSERT_TRUE(driver.press("leftoverRowCheck:com.example.Old"));

    // A move under way: the worker is held, its buttons are disabled, the spinner shows.
    ASSERT_TRUE(driver.press("appsFooterButton"));
    ASSERT_TRUE(driver.waitFor("appsRemovalConfirm"));
    stall.hold();
    ASSERT_TRUE(driver.press("appsRemovalConfirm"));
    ASSERT_TRUE(driver.waitFor("appsRemovalBusy"));
    EXPECT_FALSE(driver.find("appsFooterButton")->isEnabled());
    EXPECT_FALSE(driver.find("appsRescanButton")->isEnabled());
    walk.look("moving-list");
    walk.back();
    EXPECT_TRUE(driver.find("appsRemovalBusy"));
    EXPECT_FALSE(driver.find("appCardUninstall:Notes")->isEnabled());
    walk.look("moving-start");
    stall.release();
    ASSERT_TRUE(driver.waitFor("appsRemovalReport"));
    EXPECT_EQ(waitForText(driver, "appsRemovalReportTitle", "Moved 1\u00A0leftover item to the Trash"),
              "Moved 1\u00A0leftover item to the Trash");
    walk.look("moved-start");
    walk.openList();
    EXPECT_TRUE(driver.find("appsFreedLabel"));
    walk.look("moved-list");
    ASSERT_TRUE(driver.press("appsRemovalReportDismiss"));
    ASSERT_TRUE(driver.waitGone("appsRemovalReport"));

    // The last orphan gone: "No orphan leftovers found".
    ASSERT_TRUE(driver.press("appsTab:Leftovers"));
    ASSERT_TRUE(driver.press("leftoverRowCheck:com.example.Gone"));
    ASSERT_TRUE(driver.press("appsFooterButton"));
    ASSERT_TRUE(driver.press("appsRemovalConfirm"));
    ASSERT_TRUE(driver.waitFor("appsLeftoversEmpty"));
    walk.look("ready-leftovers-empty");

    // Without the two applications that have a feed: "No update channels found".
    ASSERT_TRUE(driver.press("appsTab:Uninstaller"));
    ASSERT_TRUE(driver.press("appsFilterChip:Auto-update"));
    ASSERT_TRUE(driver.press("appsSelectFilterButton"));
    EXPECT_EQ(textOf(driver, "appsFooterSummary").left(13), "2 selected · ");
    ASSERT_TRUE(driver.press("appsFooterButton"));
    ASSERT_TRUE(driver.press("appsRemovalConfirm"));
    ASSERT_TRUE(driver.waitUntil([&] { return apps->updates().empty() && !apps->isRemoving(); }));
    ASSERT_TRUE(driver.press("appsTab:Updater"));
    ASSERT_TRUE(driver.waitFor("appsUpdaterEmpty"));
    walk.look("ready-updater-empty");
    walk.back();

    // The error state, then idle again.
    apps->showScanError("The applications folder could not be read.");
    ASSERT_TRUE(driver.waitUntil([&] { return textOf(driver, "appsHeroPrimaryPill").isEmpty() && driver.find("appsHeroPrimary"); }));
    walk.look("error-start");
    walk.openList();
    EXPECT_EQ(waitForText(driver, "appsScanError", "The applications folder could not be read."),
              "The applications folder could not be read.");
    EXPECT_TRUE(driver.find("appsBodyIdle"));
    walk.everyTab("error");
    walk.back();
    apps->reset();
    walk.look("reset-start");
    EXPECT_FALSE(driver.find("appsBiggestSection"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace ormelin::screens::apps
