// The Quick Boost, Dashboard and Toolkit screens for a keyboard and a screen reader: in every
// state each control says what it is and what it is called, Tab reaches the controls in
// reading order, Quick Boost's check and care run by keys alone down to the junk in the
// test Trash, and the Dashboard's Recent Activity is read row by row.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <memory>

#include "overview_fixture.h"
#include "platform/file_system.h"
#include "support/accessibility_walk.h"
#include "support/keyboard.h"
#include "support/screen_harness.h"
#include "system/dashboard_recorder.h"

namespace ormelin::screens::overview {
namespace {

using namespace std::chrono_literals;
using ormelin::test::ScreenHarness;

// Fails with one line per item the helper `interactiveItemsWithoutRoleOrName` returns for the
// window's content. The trace carries the state label, so a failure names the screen state it
// happened in. Call it only after the screen has reached that state.
void expectEveryControlNamed(ScreenHarness& harness, const char* state)
{
    SCOPED_TRACE(state);
    const auto missing = ormelin::test::interactiveItemsWithoutRoleOrName(harness.window()->contentItem());
    EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
}

// Checks two things from one Tab walk. The first is that `outOfReadingOrder` finds nothing wrong
// with the chain. The second is that each name in `mustReach` appears somewhere in it; for this
// second check only membership is tested, and the order among those names comes from the first
// check alone.
void expectReadingOrder(ScreenHarness& harness, const char* state, const QStringList& mustReach)
{
    SCOPED_TRACE(state);
    // Without this, the Tab walk would start from whatever control an earlier press left focused,
    // and the chain would begin partway down the screen.
    harness.window()->contentItem()->forceActiveFocus();  // from the start of the window
    const auto chain = ormelin::test::tabChain(harness.window(), harness.screen());
    const auto wrong = ormelin::test::outOfReadingOrder(chain);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
    QStringList reached;
    for (const auto* item : chain)
        reached << item->objectName();
    for (const QString& name : mustReach)
        EXPECT_TRUE(reached.contains(name)) << name.toStdString() << " not in " << reached.join(", ").toStdString();
}

// Drives Quick Boost through idle, scanning, ready, the care-all question, caring and cared, and
// checks the controls in each state. Reading order is checked in the two states where the controls
// stay put (idle and ready).
TEST(OverviewAccessibility, EveryQuickBoostStateNamesItsControls)
{
    test::OverviewHome home;
    ScreenHarness harness(home.env.environment());
    ASSERT_TRUE(harness.loaded());
    // Cuts the fixture's pauses to 10–20 ms, so the check and the care take moments instead of
    // their normal delays.
    test::shortenPauses(harness.root());
    auto& driver = harness.driver();
    harness.show("Quick Boost");
    ASSERT_TRUE(driver.waitFor("quickBoostHero:idle"));
    expectEveryControlNamed(harness, "idle");
    expectReadingOrder(harness, "idle", {"quickBoostPrimaryButton", "moduleTile:Quick Boost", "moduleTile:Dashboard"});

    // The hook must be installed before the press. Each inspection reading then blocks on a
    // zero-permit semaphore while `holding` is true, which keeps the hero in scanning long enough
    // to be checked.
    test::HeldInspection held;
    harness.root().performance()->setReadingHook(held.hook());
    ASSERT_TRUE(driver.press("quickBoostPrimaryButton"));
    ASSERT_TRUE(driver.waitFor("quickBoostHero:scanning"));
    expectEveryControlNamed(harness, "scanning");
    // Clears `holding` and hands out 100 permits, so readings already waiting go on and later ones
    // no longer wait. Without this, the wait for ready below would time out.
    held.release();

    // The check runs for real against the fixture's fake /proc and home, so a generous timeout is
    // allowed.
    ASSERT_TRUE(driver.waitFor("quickBoostHero:ready", 30s));
    ASSERT_TRUE(driver.waitFor("findingRow:junk"));
    expectEveryControlNamed(harness, "ready");
    // In ready, the fixture's junk folder and unfamiliar launch agent give junk and hygiene rows
    // with an action button. Performance is expected to offer only its open button here.
    expectReadingOrder(harness, "ready",
                       {"quickBoostPrimaryButton", "quickBoostRescanButton", "findingOpen:junk", "findingAction:junk",
                        "findingOpen:performance", "findingOpen:hygiene", "findingAction:hygiene"});

    // With findings to act on, the primary button reads Care, and it asks before acting.
    // Cancelling must close the dialog and leave the screen in ready.
    ASSERT_TRUE(driver.press("quickBoostPrimaryButton"));
    ASSERT_TRUE(driver.waitFor("overviewConfirmDialog"));
    expectEveryControlNamed(harness, "asking before care-all");
    ASSERT_TRUE(driver.press("overviewConfirmCancel"));
    ASSERT_TRUE(driver.waitGone("overviewConfirmDialog"));

    // Replaces the 20 ms pause that `shortenPauses` set, giving the wait for caring a wider window
    // before the screen moves on to cared.
    harness.root().cleanup()->setCleanedPause(1500ms);
    ASSERT_TRUE(driver.press("quickBoostPrimaryButton"));
    ASSERT_TRUE(driver.press("overviewConfirmProceed"));
    ASSERT_TRUE(driver.waitFor("quickBoostHero:caring"));
    expectEveryControlNamed(harness, "caring");
    ASSERT_TRUE(driver.waitFor("quickBoostHero:cared", 30s));
    expectEveryControlNamed(harness, "cared");
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// Covers the Dashboard with one recorded activity, then the Toolkit while idle, while its tools
// run, when they have finished, and while asking before it empties the Trash.
TEST(OverviewAccessibility, DashboardAndToolkitNameTheirControls)
{
    test::OverviewHome home;
    // Something to empty: with every Trash empty, Empty All Trashes asks nothing.
    home.env.addHome({".local/share/Trash/files/old.iso", 64 * ormelin::test::KiB});
    // The info entry sits beside the file so that the home Trash holds an entry and not a bare
    // file.
    home.env.addHome({".local/share/Trash/info/old.iso.trashinfo", ormelin::test::Text{"[Trash Info]\nPath=/old.iso\n"}});
    system::DashboardRecorder recorder(home.env.environment());
    recorder.addActivity({.module = "Deep Clean", .title = "Clean", .detail = "Cleaned 3 MB", .symbol = "sparkles"});
    ScreenHarness harness(home.env.environment());
    ASSERT_TRUE(harness.loaded());
    // The semaphore starts with no permits, so every housekeeping command the runner receives
    // blocks in `acquire` until the test releases a permit. The `shared_ptr` keeps the semaphore
    // alive inside the runner's copy of the lambda.
    auto gate = std::make_shared<QSemaphore>(0);
    harness.root().toolkit()->setRunner([gate](platform::HousekeepingCommand) {
        gate->acquire();
        return platform::CommandOutcome::done();
    });
    auto& driver = harness.driver();

    harness.show("Dashboard");
    ASSERT_TRUE(driver.waitFor("activityRow:0"));
    expectEveryControlNamed(harness, "dashboard");

    harness.show("Toolkit");
    ASSERT_TRUE(driver.waitFor("toolkitScreen"));
    expectEveryControlNamed(harness, "toolkit idle");
    expectReadingOrder(harness, "toolkit idle",
                       {"toolkitHeroButton", "toolRun:emptyAllTrashes", "toolRun:clearQuickLookCache",
                        "toolRun:flushDNS", "toolRun:freeRAM", "toolRun:reindexSpotlight", "toolRun:runMaintenance"});

    ASSERT_TRUE(driver.press("toolkitHeroButton"));
    // The hero button turning disabled is the sign that the run has started and is now held by the
    // gate.
    ASSERT_TRUE(driver.waitUntil([&] { return !driver.find("toolkitHeroButton")->isEnabled(); }));
    expectEveryControlNamed(harness, "toolkit running");
    // Releases one permit. The wait below then needs the hero button to become enabled again.
    gate->release();
    ASSERT_TRUE(driver.waitUntil([&] { return driver.find("toolkitHeroButton")->isEnabled(); }));
    expectEveryControlNamed(harness, "toolkit finished");

    ASSERT_TRUE(driver.press("toolRun:emptyAllTrashes"));
    ASSERT_TRUE(driver.waitFor("overviewConfirmDialog"));
    expectEveryControlNamed(harness, "asking before emptying the Trash");
    ASSERT_TRUE(driver.press("overviewConfirmCancel"));
    ASSERT_TRUE(driver.waitGone("overviewConfirmDialog"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    // Spare permits let any runner still blocked finish. Without them, `waitForDone` would wait on
    // an `acquire` forever.
    gate->release(10);
    QThreadPool::globalInstance()->waitForDone();
}

// Runs the whole check-and-care path by keyboard alone and ends by checking the file system, not
// just the screen.
TEST(OverviewKeyboard, QuickScanAndCareByKeysAlone)
{
    test::OverviewHome home;
    ScreenHarness harness(home.env.environment());
    ASSERT_TRUE(harness.loaded());
    test::shortenPauses(harness.root());
    auto& driver = harness.driver();
    harness.show("Quick Boost");
    auto* window = harness.window();
    ormelin::test::Keyboard keys(harness);

    // "Quick Scan" with Tab and Space.
    ASSERT_TRUE(keys.tabTo("quickBoostPrimaryButton"));
    // Space activates the focused button, which at this point reads Quick Scan.
    keys.press(Qt::Key_Space);
    ASSERT_TRUE(driver.waitFor("quickBoostHero:ready", 30s));

    // "Care" with Tab and Enter; the question's own button with Tab and Space.
    ASSERT_TRUE(keys.tabTo("quickBoostPrimaryButton"));
    // After the scan the same button is relabelled. Reading its text confirms that focus landed on
    // the Care button and not on another control with the same stop.
    EXPECT_EQ(window->activeFocusItem()->property("text").toString(), "Care");
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(driver.waitFor("overviewConfirmDialog"));
    // The second argument allows up to 10 Tab presses to reach the dialog's proceed button.
    ASSERT_TRUE(keys.tabTo("overviewConfirmProceed", 10));
    keys.press(Qt::Key_Space);

    ASSERT_TRUE(driver.waitFor("quickBoostHero:cared", 30s));
    // The junk folder is gone from the cache, and its blob sits under the same folder name in the
    // home Trash's files. So the care moved the junk and did not delete it.
    EXPECT_FALSE(platform::exists(home.junkFolder));
    EXPECT_TRUE(platform::exists(home.trashFiles / "com.example.junk/blob.bin"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// Recent Activity is one Tab stop: the arrows (Home and End too) go from row to row, each
// row has the keyboard and is read whole (what was done, its detail and when), and the page
// scrolls to keep it in view.
TEST(OverviewKeyboard, RecentActivityRowsAreReachedAndReadWhole)
{
    // Eight activities give rows `activityRow:0` to `activityRow:7`, enough for the list to need
    // scrolling.
    test::OverviewHome home;
    system::DashboardRecorder recorder(home.env.environment());
    for (int i = 1; i <= 8; ++i)
        recorder.addActivity({.module = "Deep Clean", .title = QStringLiteral("Clean number %1").arg(i),
                              .detail = QStringLiteral("%1 MB moved to the Trash").arg(i), .symbol = "sparkles"});
    ScreenHarness harness(home.env.environment());
    ASSERT_TRUE(harness.loaded());
    // Key presses reach only an active window, so the test waits for activation before any Tab or
    // arrow key.
    harness.window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(harness.window()));
    auto& driver = harness.driver();
    harness.show("Dashboard");
    ASSERT_TRUE(driver.waitFor("activityRow:7"));
    // The layout must have settled before the visibility check below compares the row's scene
    // rectangle with what is in view.
    ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
    ormelin::test::Keyboard keys(harness);
    // Turns on Qt's accessibility, so that `queryAccessibleInterface` gives the rows' role, focus
    // state and name as a screen reader would get them.
    QAccessible::setActive(true);

    ASSERT_TRUE(keys.tabInto("dashboardActivityList"));
    // Checks that the focused item is the row at `index`, read as a focused list item, and fully
    // in view. A failed `ASSERT` inside this lambda ends only that call, and the test goes on.
    const auto expectRow = [&](int index) {
        SCOPED_TRACE(index);
        const QString name = QStringLiteral("activityRow:%1").arg(index);
        QQuickItem* row = harness.window()->activeFocusItem();
        ASSERT_TRUE(row);
        ASSERT_EQ(row->objectName(), name);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(row);
        ASSERT_TRUE(accessible);
        EXPECT_EQ(accessible->role(), QAccessible::ListItem);
        EXPECT_TRUE(accessible->state().focused);
        // Whole: every text the row shows is in what is read.
        const QString read = accessible->text(QAccessible::Name);
        // Each part is looked up per row, for example `activityDetail:3`. Its shown text must be
        // non-empty and must occur inside the accessible name.
        for (const char* part : {"activityTitle:", "activityDetail:", "activityDate:"}) {
            const QString shownText = driver.find(part + QString::number(index))->property("text").toString();
            EXPECT_FALSE(shownText.isEmpty());
            EXPECT_TRUE(read.contains(shownText)) << read.toStdString() << " leaves out " << shownText.toStdString();
        }
        // The row's own bounds are mapped into scene coordinates. The visible part may be at most
        // 1 pixel shorter; a 48-pixel row must show at least 47.
        const QRectF rect = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
        const QRectF seen = ormelin::test::visibleRect(row);
        EXPECT_GE(seen.height(), rect.height() - 1) << "the row lies out of view at " << rect.y();
    };
    expectRow(0);
    for (int index = 1; index < 8; ++index) {
        keys.press(Qt::Key_Down);
        expectRow(index);
    }
    // A Down press on the last row neither wraps nor leaves the list; focus stays on row 7.
    keys.press(Qt::Key_Down);  // at the end it stays
    expectRow(7);
    keys.press(Qt::Key_Home);
    expectRow(0);
    keys.press(Qt::Key_End);
    expectRow(7);
    keys.press(Qt::Key_Up);
    expectRow(6);
    harness.grab(QStringLiteral("dashboard-activity-keyboard"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace ormelin::screens::overview
