// Every state of the Quick Boost, Dashboard and Toolkit screens renders in the real window,
// offscreen, without a QML warning. With ORMELIN_SCREENSHOT_DIR set, each state is saved.
#include <gtest/gtest.h>

#include <QMap>
#include <QQuickItem>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <memory>

#include "overview_fixture.h"
#include "platform/file_system.h"
#include "support/screen_harness.h"
#include "system/dashboard_recorder.h"
#include "ui/kit/theme.h"

namespace ormelin::screens::overview {
namespace {

using namespace std::chrono_literals;
using system::QuickBoostState;

void expectNoWarnings(ormelin::test::ScreenHarness& harness)
{
    const auto warnings = harness.takeWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST(OverviewRender, QuickBoostInEveryState)
{
    test::OverviewHome home;
    ormelin::test::ScreenHarness harness(home.env.environment());
    ASSERT_TRUE(harness.loaded());
    test::shortenPauses(harness.root());
    auto& driver = harness.driver();
    harness.show("Quick Boost");

    ASSERT_TRUE(driver.waitFor("quickBoostHero:idle"));
    EXPECT_FALSE(driver.find("quickBoostFindings"));
    EXPECT_FALSE(driver.find("quickBoostFindingsHeader"));
    EXPECT_TRUE(driver.waitFor("moduleTile:Dashboard"));
    harness.grab("quick-boost-idle");
    expectNoWarnings(harness);

    test::HeldInspection held;
    harness.root().performance()->setReadingHook(held.hook());
    ASSERT_TRUE(driver.press("quickBoostPrimaryButton"));
    ASSERT_TRUE(driver.waitFor("quickBoostHero:scanning"));
    // The button that started the scan stays, busy, and cannot be pressed.
    auto* busy = driver.find("quickBoostPrimaryButton");
    ASSERT_TRUE(busy);
    EXPECT_TRUE(busy->property("busy").toBool());
    harness.grab("quick-boost-scanning");
    held.release();
    ASSERT_TRUE(driver.waitFor("quickBoostHero:ready", 30s));
    ASSERT_TRUE(driver.waitFor("findingRow:junk"));
    EXPECT_TRUE(driver.find("findingAction:junk"));
    EXPECT_FALSE(driver.find("findingAction:performance"));  // normal pressure: nothing to fix
    EXPECT_TRUE(driver.find("findingBadge:hygiene"));
    EXPECT_TRUE(driver.find("quickBoostRescanButton"));
    harness.grab("quick-boost-ready");
    expectNoWarnings(harness);

    ASSERT_TRUE(driver.press("quickBoostPrimaryButton"));
    ASSERT_TRUE(driver.waitFor("overviewConfirmDialog"));
    harness.grab("quick-boost-confirm");
    ASSERT_TRUE(driver.press("overviewConfirmCancel"));
    ASSERT_TRUE(driver.waitGone("overviewConfirmDialog"));
    EXPECT_EQ(harness.root().quickBoost()->state(), QuickBoostState::ready());

    // Care-all, slowed down by the clean's report pause so its caring look can be seen.
    harness.root().cleanup()->setCleanedPause(1500ms);
    ASSERT_TRUE(driver.press("quickBoostPrimaryButton"));
    ASSERT_TRUE(driver.press("overviewConfirmProceed"));
    ASSERT_TRUE(driver.waitFor("quickBoostHero:caring"));
    EXPECT_FALSE(driver.find("quickBoostRescanButton"));
    EXPECT_FALSE(driver.find("findingAction:junk")->isEnabled());
    // The busy button says what runs, whole and readable on the coloured card: its label
    // at least 4.5:1 on its capsule, nothing dimmed.
    {
        auto* busy = driver.find("quickBoostPrimaryButton");
        ASSERT_TRUE(busy);
        EXPECT_EQ(busy->property("text").toString(), QString::fromUtf8("Caring\u2026"));
        EXPECT_TRUE(busy->property("busy").toBool());
        EXPECT_EQ(busy->opacity(), 1.0);
        const auto label = busy->property("contentColor").value<QColor>();
        auto* capsule = busy->property("background").value<QQuickItem*>();
        ASSERT_TRUE(capsule);
        // White (a little less while the pointer rests on it), over any colour of the card.
        auto face = capsule->property("color").value<QColor>();
        EXPECT_GE(face.alphaF(), 0.9);
        for (const char* card : {"orange", "red", "purple", "pink"}) {
            const QColor under = ui::palette().named(QString::fromUtf8(card));
            const double a = face.alphaF();
            const QColor seen = QColor::fromRgbF(face.redF() * a + under.redF() * (1 - a),
                                                 face.greenF() * a + under.greenF() * (1 - a),
                                                 face.blueF() * a + under.blueF() * (1 - a));
            EXPECT_GE(ui::contrastRatio(label, seen), 4.5) << label.name().toStdString() << " on " << card;
        }
    }
    harness.grab("quick-boost-caring");
    ASSERT_TRUE(driver.waitFor("quickBoostHero:cared", 30s));
    harness.grab("quick-boost-cared");
    expectNoWarnings(harness);

    // The secondary "Rescan" on a fresh check goes back to idle and empties the findings.
    harness.root().cleanup()->setCleanedPause(20ms);
    ASSERT_TRUE(driver.press("quickBoostPrimaryButton"));
    ASSERT_TRUE(driver.waitFor("quickBoostHero:ready", 30s));
    ASSERT_TRUE(driver.find("quickBoostRescanButton"));  // the suspicious agent can still be reviewed
    ASSERT_TRUE(driver.press("quickBoostRescanButton"));
    ASSERT_TRUE(driver.waitFor("quickBoostHero:idle"));
    EXPECT_FALSE(driver.find("quickBoostFindings"));
    expectNoWarnings(harness);

    // A single finding's care: its row's buttons wait while it cleans.
    home.env.addHome({".cache/com.example.junk/again.bin", 2 * ormelin::test::MiB});
    ASSERT_TRUE(driver.press("quickBoostPrimaryButton"));
    ASSERT_TRUE(driver.waitFor("quickBoostHero:ready", 30s));
    ASSERT_TRUE(driver.waitFor("findingAction:junk"));
    harness.root().cleanup()->setCleanedPause(1500ms);
    ASSERT_TRUE(driver.press("findingAction:junk"));
    ASSERT_TRUE(driver.press("overviewConfirmProceed"));
    ASSERT_TRUE(driver.waitUntil([&] { return !driver.find("findingOpen:junk")->isEnabled(); }));
    EXPECT_FALSE(driver.find("findingAction:junk")->isEnabled());
    EXPECT_TRUE(driver.find("findingOpen:hygiene")->isEnabled());
    harness.grab("quick-boost-finding-caring");
    ASSERT_TRUE(driver.waitUntil([&] { return !harness.root().quickBoost()->isCaring(system::QuickBoostFindingKind::junk); },
                                 30s));
    EXPECT_FALSE(platform::exists(home.junkFolder / "again.bin"));
    expectNoWarnings(harness);

    // A check whose inspection does not settle in time ends in the error state.
    test::HeldInspection stuck;
    harness.root().performance()->setReadingHook(stuck.hook());
    harness.root().quickBoost()->setWaitLimit(200ms);
    ASSERT_TRUE(driver.press("quickBoostRescanButton"));
    ASSERT_TRUE(driver.waitFor("quickBoostHero:idle"));
    ASSERT_TRUE(driver.press("quickBoostPrimaryButton"));
    ASSERT_TRUE(driver.waitFor("quickBoostHero:error", 30s));
    EXPECT_EQ(driver.find("quickBoostPrimaryButton")->property("text").toString(), "Try again");
    harness.grab("quick-boost-error-card");
    stuck.release();
    expectNoWarnings(harness);
}

TEST(OverviewRender, DashboardWithAndWithoutActivity)
{
    test::OverviewHome home;
    {
        ormelin::test::ScreenHarness harness(home.env.environment());
        ASSERT_TRUE(harness.loaded());
        auto& driver = harness.driver();
        harness.show("Dashboard");
        ASSERT_TRUE(driver.waitFor("dashboardScreen"));
        EXPECT_TRUE(driver.waitFor("activityEmpty"));
        EXPECT_FALSE(driver.find("activityCount"));
        ASSERT_TRUE(driver.hover("activityEmpty"));
        EXPECT_TRUE(driver.find("gauge:Storage"));
        EXPECT_TRUE(driver.find("gauge:Memory"));
        EXPECT_FALSE(driver.find("gauge:Battery"));
        harness.grab("dashboard-empty");
        expectNoWarnings(harness);
    }

    // Twelve entries, a battery whose health is not reported.
    system::DashboardRecorder recorder(home.env.environment());
    for (int i = 0; i < 12; ++i)
        recorder.addActivity({.module = "Deep Clean",
                              .title = QStringLiteral("Clean %1").arg(i),
                              .detail = "Cleaned 3 MB \u00B7 2 items",
                              .symbol = "sparkles"});
    recorder.addFreedBytes(3'000'000);
    recorder.addScan();
    recorder.addThreats(2);
    using ormelin::test::Text;
    home.env.addSys({"class/power_supply/BAT0/type", Text{"Battery\n"}});
    home.env.addSys({"class/power_supply/BAT0/capacity", Text{"64\n"}});
    home.env.addSys({"class/power_supply/BAT0/status", Text{"Discharging\n"}});
    home.env.addSys({"class/power_supply/BAT0/present", Text{"1\n"}});
    home.env.addSys({"class/power_supply/BAT0/scope", Text{"System\n"}});
    {
        ormelin::test::ScreenHarness harness(home.env.environment());
        ASSERT_TRUE(harness.loaded());
        auto& driver = harness.driver();
        harness.show("Dashboard");
        ASSERT_TRUE(driver.waitFor("activityRow:7"));
        EXPECT_FALSE(driver.find("activityRow:8"));
        EXPECT_EQ(driver.find("activityCount")->property("text").toString(), "12 events");
        EXPECT_EQ(driver.find("weeklyValue:Threats")->property("text").toString(), "2");
        ASSERT_TRUE(driver.waitFor("gauge:Battery"));
        EXPECT_EQ(driver.find("gaugeDetail:Battery")->property("text").toString(), "Health \u2014");
        harness.grab("dashboard-activity");
        ASSERT_TRUE(driver.hover("activityRow:7"));  // scrolls the list into view
        harness.grab("dashboard-activity-list");
        expectNoWarnings(harness);
    }

    // A home whose volume cannot be read: the storage gauge shows a dash.
    auto unreadable = home.env.environment();
    unreadable.home = home.env.base() / "no-such-home";
    {
        ormelin::test::ScreenHarness harness(unreadable);
        ASSERT_TRUE(harness.loaded());
        auto& driver = harness.driver();
        harness.show("Dashboard");
        ASSERT_TRUE(driver.waitFor("gauge:Storage"));
        EXPECT_EQ(driver.find("gaugeValue:Storage")->property("text").toString(), "\u2014");
        EXPECT_EQ(driver.find("gaugeDetail:Storage")->property("text").toString(), "\u2014");
        expectNoWarnings(harness);
    }
}

TEST(OverviewRender, ToolkitInEveryStatus)
{
    test::OverviewHome home;
    // Something to empty: with every Trash empty, Empty All Trashes asks nothing.
    home.env.addHome({".local/share/Trash/files/old.iso", 64 * ormelin::test::KiB});
    home.env.addHome({".local/share/Trash/info/old.iso.trashinfo", ormelin::test::Text{"[Trash Info]\nPath=/old.iso\n"}});
    ormelin::test::ScreenHarness harness(home.env.environment());
    ASSERT_TRUE(harness.loaded());
    auto gate = std::make_shared<QSemaphore>(0);
    harness.root().toolkit()->setRunner([gate](platform::HousekeepingCommand command) {
        gate->acquire();
        if (command == platform::HousekeepingCommand::rebuildFileIndex)
            return platform::CommandOutcome::toolMissing(
                "updatedb", "Rebuilding the file index needs updatedb, which this system does not have.");
        return platform::CommandOutcome::done();
    });
    auto& driver = harness.driver();
    harness.show("Toolkit");
    ASSERT_TRUE(driver.waitFor("toolkitScreen"));
    EXPECT_TRUE(driver.find("toolCard:freeRAM"));
    EXPECT_FALSE(driver.find("toolStatusText:freeRAM"));
    harness.grab("toolkit-idle");
    expectNoWarnings(harness);

    // Free RAM from the hero: the hero and the card both show it running.
    ASSERT_TRUE(driver.press("toolkitHeroButton"));
    ASSERT_TRUE(driver.waitUntil([&] { return !driver.find("toolkitHeroButton")->isEnabled(); }));
    EXPECT_FALSE(driver.find("toolRun:freeRAM")->isEnabled());
    EXPECT_EQ(driver.find("toolStatusText:freeRAM")->property("text").toString(), "Working\u2026");
    ASSERT_TRUE(driver.press("toolRun:reindexSpotlight"));  // another tool runs alongside
    harness.grab("toolkit-running");
    gate->release(3);
    ASSERT_TRUE(driver.waitUntil([&] {
        auto* text = driver.find("toolStatusText:reindexSpotlight");
        return text && text->property("text").toString().contains("updatedb");
    }));
    ASSERT_TRUE(driver.waitUntil([&] { return driver.find("toolkitHeroButton")->isEnabled(); }));
    EXPECT_EQ(driver.find("toolStatusText:freeRAM")->property("text").toString(), "The system's file caches were dropped.");
    harness.grab("toolkit-finished");

    ASSERT_TRUE(driver.press("toolRun:emptyAllTrashes"));
    ASSERT_TRUE(driver.waitFor("overviewConfirmDialog"));
    harness.grab("toolkit-confirm");
    ASSERT_TRUE(driver.press("overviewConfirmCancel"));
    ASSERT_TRUE(driver.waitGone("overviewConfirmDialog"));
    expectNoWarnings(harness);
    QThreadPool::globalInstance()->waitForDone();
}

// Cards of one row hang from its top, and a card keeps its height when its button's label
// changes after a run ("Run" to "Run Again").
TEST(OverviewRender, ToolCardsHangFromTheirRowAndKeepTheirHeightAfterARun)
{
    test::OverviewHome home;
    ormelin::test::ScreenHarness harness(home.env.environment());
    ASSERT_TRUE(harness.loaded());
    harness.root().toolkit()->setRunner([](platform::HousekeepingCommand) { return platform::CommandOutcome::done(); });
    auto& driver = harness.driver();
    harness.show("Toolkit");
    const QStringList quickFixes = {"emptyAllTrashes", "clearQuickLookCache", "flushDNS"};
    ASSERT_TRUE(driver.waitFor("toolCard:flushDNS"));
    const auto card = [&](const QString& tool) { return driver.find("toolCard:" + tool); };
    const auto top = [&](const QString& tool) { return card(tool)->mapToScene(QPointF(0, 0)).y(); };
    ASSERT_EQ(top(quickFixes[0]), top(quickFixes[1])) << "the harness window should lay the section out in one row";
    ASSERT_NE(card(quickFixes[0])->height(), card(quickFixes[1])->height()) << "a title should wrap";

    // "Run Again" is wider than "Run": the button keeps its width, so a title wraps as it did.
    // (A status line of its own may add lines below: flushDNS's is one line, so its card
    // keeps its whole height.)
    QMap<QString, qreal> heights;
    QMap<QString, qreal> buttonWidths;
    for (const QString& tool : quickFixes) {
        heights[tool] = card(tool)->height();
        buttonWidths[tool] = driver.find("toolRun:" + tool)->width();
    }
    for (const QString& tool : {QStringLiteral("clearQuickLookCache"), QStringLiteral("flushDNS")}) {
        ASSERT_TRUE(driver.press("toolRun:" + tool));
        ASSERT_TRUE(driver.waitUntil([&] { return driver.find("toolRun:" + tool)->property("text") == "Run Again"; }));
    }
    ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
    for (const QString& tool : quickFixes) {
        SCOPED_TRACE(tool.toStdString());
        EXPECT_EQ(driver.find("toolRun:" + tool)->width(), buttonWidths[tool]);
        EXPECT_EQ(top(tool), top(quickFixes[0]));
    }
    EXPECT_EQ(card("flushDNS")->height(), heights["flushDNS"]);
    EXPECT_EQ(card("emptyAllTrashes")->height(), heights["emptyAllTrashes"]);
    harness.grab("toolkit-run-again");
    expectNoWarnings(harness);
    QThreadPool::globalInstance()->waitForDone();
}

}  // namespace
}  // namespace ormelin::screens::overview
