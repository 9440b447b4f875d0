// The Tune Up screens for a keyboard and a screen reader: in every state each control says
// what it is and what it is for, Tab and Shift+Tab reach every control in reading order, and
// the whole way from "Inspect" to a confirmed quit is done by keys alone.
#include <gtest/gtest.h>

#include <QCoroFuture>
#include <QPromise>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "support/accessibility_walk.h"
#include "support/keyboard.h"
#include "support/screen_harness.h"
#include "tune_up_fixture.h"
#include "ui/kit/announcer.h"

namespace ormelin::screens::tuneup {
namespace {

using app::UiDriver;
using ormelin::test::ScreenHarness;
using Section = system::PerformanceCoordinator::PerformanceSection;

class TuneUpKeyboard : public ::testing::Test {
protected:
    void TearDown() override { QThreadPool::globalInstance()->waitForDone(); }

    // Every control of the screen, the toolbar's back button and any open dialog has a role
    // and a name.
    void expectNamed(ScreenHarness& harness, const char* state)
    {
        SCOPED_TRACE(state);
        QStringList missing = ormelin::test::interactiveItemsWithoutRoleOrName(harness.screen());
        for (const char* extra : {"tuneUpBackButton", "quitDialogContent"}) {
            if (auto* item = harness.driver().find(extra))
                missing += ormelin::test::interactiveItemsWithoutRoleOrName(item);
        }
        EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
    }

    test::TuneUpMachine machine;
};

TEST_F(TuneUpKeyboard, EveryStateNamesEachControl)
{
    ScreenHarness harness(machine.env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();
    auto& coordinator = *harness.root().performance();
    QPromise<QString> reindex;  // runs until the end of the test
    reindex.start();
    coordinator.setMaintenanceRunner([&reindex](system::MaintenanceTaskKind kind) -> QCoro::Task<QString> {
        if (kind == system::MaintenanceTaskKind::flushDNSCache)
            throw std::runtime_error("Cancelled.");
        auto running = reindex.future();
        co_return co_await running;
    });
    harness.show("Tune Up");
    ASSERT_TRUE(driver.waitFor("tuneUpInspect"));
    expectNamed(harness, "before an inspection");
    for (auto section : {Section::processes, Section::loginItems, Section::launchAgents, Section::maintenance}) {
        coordinator.setSelectedSection(section);
        ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
        expectNamed(harness, "a section without a snapshot");
    }
    coordinator.setSelectedSection(std::nullopt);

    ASSERT_TRUE(driver.press("tuneUpInspect"));
    ASSERT_TRUE(driver.waitFor("tuneUpMemoryRing"));
    expectNamed(harness, "the overview with a snapshot");

    coordinator.setSelectedSection(Section::processes);
    ASSERT_TRUE(driver.waitFor("processRow:101"));
    expectNamed(harness, "the process table");
    ASSERT_TRUE(driver.press("processQuit:102"));
    ASSERT_TRUE(driver.waitFor("quitDialogTerm"));
    expectNamed(harness, "the quit question");
    ASSERT_TRUE(driver.press("quitDialogCancel"));
    ASSERT_TRUE(driver.waitGone("quitDialogTerm"));

    coordinator.setSelectedSection(Section::loginItems);
    ASSERT_TRUE(driver.waitFor("loginItemRow:com.example.sync"));
    expectNamed(harness, "the login items");

    coordinator.setSelectedSection(Section::launchAgents);
    ASSERT_TRUE(driver.waitFor("launchAgentToggle:com.example.sync"));
    std::filesystem::remove(machine.agents / "com.example.sync.plist");
    ASSERT_TRUE(driver.press("launchAgentToggle:com.example.sync"));
    ASSERT_TRUE(driver.waitFor("launchAgentToggleErrorTitle"));
    expectNamed(harness, "the launch agents with a failed toggle");

    coordinator.setSelectedSection(Section::maintenance);
    ASSERT_TRUE(driver.press("maintenanceRun:reindexSpotlight"));
    ASSERT_TRUE(driver.press("maintenanceRun:flushDNSCache"));
    ASSERT_TRUE(driver.waitFor("maintenanceStatus:flushDNSCache"));
    expectNamed(harness, "maintenance with a task running and one failed");
    reindex.addResult(QStringLiteral("Done."));
    reindex.finish();
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST_F(TuneUpKeyboard, TabAndShiftTabReachEveryControlInReadingOrder)
{
    ScreenHarness harness(machine.env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();
    auto& coordinator = *harness.root().performance();
    harness.window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(harness.window()));
    harness.show("Tune Up");
    ASSERT_TRUE(driver.press("tuneUpInspect"));
    ASSERT_TRUE(driver.waitFor("tuneUpMemoryRing"));

    const std::pair<std::optional<Section>, const char*> pages[] = {
        {std::nullopt, "tuneUpOverview"},
        {Section::processes, "processRow:101"},
        {Section::loginItems, "loginItemRow:com.example.sync"},
        {Section::launchAgents, "launchAgentToggle:com.example.sync"},
        {Section::maintenance, "maintenanceRun:freeUpRAM"},
    };
    for (const auto& [section, shownItem] : pages) {
        SCOPED_TRACE(shownItem);
        coordinator.setSelectedSection(section);
        ASSERT_TRUE(driver.waitFor(shownItem));
        ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
        QQuickItem* screen = harness.screen();
        const auto controls = ormelin::test::keyboardControls(screen);
        ASSERT_FALSE(controls.isEmpty());

        screen->forceActiveFocus();  // from the screen itself, Tab goes to its first control
        const auto forward = ormelin::test::tabChain(harness.window(), screen);
        // Shift+Tab from the last control walks back, read in reverse.
        forward.last()->forceActiveFocus(Qt::TabFocusReason);
        auto backward = ormelin::test::tabChain(harness.window(), screen, true);
        backward.prepend(forward.last());
        std::reverse(backward.begin(), backward.end());

        for (const auto& [way, chain] : {std::pair{"Tab", forward}, std::pair{"Shift+Tab", backward}}) {
            SCOPED_TRACE(way);
            // A list takes the focus into its current row or a control in it: reaching either
            // reaches the list.
            for (auto* control : controls)
                EXPECT_FALSE(ormelin::test::itemsWithin(chain, control).isEmpty())
                    << ormelin::test::describeItem(control).toStdString()
                    << " is never reached; reached: " << ormelin::test::describeItems(chain).toStdString();
            const auto breaks = ormelin::test::outOfReadingOrder(chain);
            EXPECT_TRUE(breaks.isEmpty()) << breaks.join('\n').toStdString();
        }
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// The signals a quit sent, in order, each also sent.
std::vector<std::pair<pid_t, int>> sentSignals;
int recordingSender(pid_t pid, int signal)
{
    sentSignals.emplace_back(pid, signal);
    return ::kill(pid, signal);
}

// Inspect, open the process table, move to a process, ask to quit it: the question ends a
// process, so it opens on Cancel each time, and Escape, Space or Enter as it opens quits
// nothing; Tab to "Quit (SIGTERM)" and Enter quit it. All by keys.
TEST_F(TuneUpKeyboard, InspectAndQuitAProcessByKeysAlone)
{
    test::TestChild started;
    const pid_t child = started.pid();
    ASSERT_GT(child, 0);
    machine.addProcess(child, 900'000, "test-child", 4242);  // the largest: the table's first row
    sentSignals.clear();
    {
        ScreenHarness harness(machine.env.environment());
        ASSERT_TRUE(harness.loaded());
        auto& driver = harness.driver();
        QQuickWindow* window = harness.window();
        ormelin::test::Keyboard keys(harness);
        harness.root().performance()->setSignalSender(&recordingSender);
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        harness.show("Tune Up");
        ASSERT_TRUE(driver.waitFor("tuneUpInspect"));

        harness.screen()->forceActiveFocus();
        ASSERT_TRUE(keys.tabInto("tuneUpInspect"));
        keys.press(Qt::Key_Space);
        ASSERT_TRUE(driver.waitFor("tuneUpMemoryRing"));

        harness.screen()->forceActiveFocus();
        ASSERT_TRUE(keys.tabInto("tuneUpSectionOpen:Top processes"));
        keys.press(Qt::Key_Return);
        ASSERT_TRUE(driver.waitFor("processTable"));
        ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();

        harness.screen()->forceActiveFocus();
        ASSERT_TRUE(keys.tabInto("processTable"));
        keys.press(Qt::Key_Down);
        keys.press(Qt::Key_Up);  // back to the first row, the child
        keys.press(Qt::Key_Space);
        ASSERT_TRUE(driver.waitFor("quitDialogTitle"));
        EXPECT_EQ(driver.find("quitDialogTitle")->property("text").toString(), "Quit \u201Ctest-child\u201D?");
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Space, Qt::Key_Return}) {
            SCOPED_TRACE(int(key));
            EXPECT_TRUE(driver.waitUntil([&] { return keys.focused() == "quitDialogCancel"; }))
                << "the question opens on " << keys.focused().toStdString();
            keys.press(key);
            ASSERT_TRUE(driver.waitGone("quitDialogTitle"));
            EXPECT_TRUE(sentSignals.empty()) << "quit by a key pressed as the question opened";

            harness.screen()->forceActiveFocus();
            ASSERT_TRUE(keys.tabInto("processTable"));
            keys.press(Qt::Key_Return);
            ASSERT_TRUE(driver.waitFor("quitDialogTitle"));
        }
        EXPECT_TRUE(driver.waitUntil([&] { return keys.focused() == "quitDialogCancel"; }));
        ASSERT_TRUE(keys.tabTo("quitDialogTerm"));
        keys.press(Qt::Key_Return);
        EXPECT_EQ(started.signalThatEnded(), SIGTERM);
        EXPECT_EQ(sentSignals, (std::vector<std::pair<pid_t, int>>{{child, SIGTERM}}));
        ASSERT_TRUE(driver.waitGone("quitDialogTitle"));
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
}

// A process that cannot be quit from here: Space or Enter on its row asks nothing and says
// why, as the grey button's tooltip does; one of the user's own opens the question.
TEST_F(TuneUpKeyboard, SpaceOnAProcessThatCannotBeQuitSaysWhy)
{
    // The user is 4242; the fixture's processes are theirs, but for one of root's and the
    // system's first process.
    platform::Environment environment = machine.env.environment();
    environment.userId = 4242;
    for (const pid_t pid : {101, 102, 99})
        machine.setOwner(pid, 4242);
    machine.setOwner(103, 0);
    machine.addProcess(1, 30'000, "init", 1);
    machine.setOwner(1, 0);
    ScreenHarness harness(environment);
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();
    ormelin::test::Keyboard keys(harness);
    QStringList said;
    QObject::connect(ui::Announcer::of(*qmlEngine(harness.window())), &ui::Announcer::announced,
                     [&](const QString& text) { said << text; });
    ASSERT_TRUE(test::openProcessTable(harness, keys, "processRow:1"));

    struct Case {
        pid_t pid;
        Qt::Key key;
        const char* heard;  // nullptr: the question opens
    };
    const Case cases[] = {
        {103, Qt::Key_Space, "Not your process: it belongs to another user"},
        {103, Qt::Key_Return, "Not your process: it belongs to another user"},
        {1, Qt::Key_Space, "Cannot quit the process that runs the system"},
        {102, Qt::Key_Space, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pid);
        const QString row = QStringLiteral("processRow:%1").arg(c.pid);
        // Up or Down to the row, as a person goes.
        const int target = driver.find(row)->property("index").toInt();
        const auto current = [&] { return driver.find("processTable")->property("currentIndex").toInt(); };
        for (int press = 0; press < 10 && current() != target; ++press)
            keys.press(current() < target ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_TRUE(driver.find(row)->property("current").toBool());
        said.clear();
        keys.press(c.key);
        if (!c.heard) {
            ASSERT_TRUE(driver.waitFor("quitDialogTitle"));
            keys.press(Qt::Key_Escape);
            ASSERT_TRUE(driver.waitGone("quitDialogTitle"));
            continue;
        }
        EXPECT_TRUE(driver.waitUntil([&] { return !said.isEmpty(); }));
        EXPECT_EQ(said, QStringList{c.heard});
        EXPECT_FALSE(driver.find("quitDialogTitle")) << "nothing is asked";
        EXPECT_TRUE(driver.find(row)->property("current").toBool()) << "the keyboard stays on the row";
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// The table is read again while it is shown: the keyboard stays on the process it is on,
// wherever a new order puts it, and when another process leaves the list.
TEST_F(TuneUpKeyboard, TheKeyboardStaysOnItsProcessWhileTheListIsReadAgain)
{
    ScreenHarness harness(machine.env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();
    ormelin::test::Keyboard keys(harness);
    auto& coordinator = *harness.root().performance();
    ASSERT_TRUE(test::openProcessTable(harness, keys, "processRow:102"));
    keys.press(Qt::Key_Down);  // from Web Content (101) to mail-sync (102)
    auto currentIndex = [&] { return driver.find("processTable")->property("currentIndex").toInt(); };
    // mail-sync's row is the current one, and it stands where the table now shows it.
    auto onMailSync = [&](int row) {
        auto* item = driver.find(QStringLiteral("processRow:102"));
        return item && item->property("current").toBool() && currentIndex() == row;
    };
    ASSERT_TRUE(driver.waitUntil([&] { return onMailSync(1); }));

    struct Step {
        const char* what;
        std::function<void()> change;
        int mailSyncRow;  // where mail-sync stands after the change
    };
    const Step steps[] = {
        {"mail-sync grows to the top", [&] { machine.addProcess(102, 500'000, "mail-sync", 5002); }, 0},
        {"a process ends", [&] { std::filesystem::remove_all(machine.env.procRoot() / "103"); }, 0},
        {"Web Content grows past it again", [&] { machine.addProcess(101, 900'000, "Web Content", 5001); }, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const auto before = coordinator.snapshot()->topProcesses;
        step.change();
        system::PerformanceCoordinator::liveRefreshTick(&coordinator);
        ASSERT_TRUE(driver.waitUntil([&] { return coordinator.snapshot()->topProcesses != before; }));
        EXPECT_TRUE(driver.waitUntil([&] { return onMailSync(step.mailSyncRow); }))
            << "the keyboard is on row " << currentIndex() << ", " << keys.focused().toStdString();
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// The overview's rows follow the live readings (the top process in a row's subtitle): the
// keyboard stays on the row it is on when they change.
TEST_F(TuneUpKeyboard, TheKeyboardStaysOnItsOverviewRowWhileTheReadingsChange)
{
    ScreenHarness harness(machine.env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();
    ormelin::test::Keyboard keys(harness);
    ASSERT_TRUE(test::inspectTuneUp(harness));
    auto& coordinator = *harness.root().performance();
    ASSERT_TRUE(driver.waitFor("tuneUpSectionOpen:Top processes"));
    auto subtitle = [&] { return driver.find("tuneUpSection:Top processes")->property("subtitle").toString(); };
    const QString before = subtitle();

    harness.screen()->forceActiveFocus();
    ASSERT_TRUE(keys.tabInto("tuneUpSectionOpen:Top processes"));
    machine.addProcess(102, 500'000, "mail-sync", 5002);  // the new top process
    system::PerformanceCoordinator::liveRefreshTick(&coordinator);
    ASSERT_TRUE(driver.waitUntil([&] {
        auto* row = driver.find("tuneUpSection:Top processes");
        return row && row->property("subtitle").toString() != before;
    }));
    EXPECT_EQ(keys.focused().toStdString(), "tuneUpSectionOpen:Top processes");
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace ormelin::screens::tuneup
