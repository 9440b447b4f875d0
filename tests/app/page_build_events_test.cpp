// What a screen reader is sent while a person goes down the module list, each module's
// screen made as its row is reached and the one before going, and while Tune Up's process
// table is opened, sorted and left. Orca takes each event in turn, asking the window about
// it: one that lags passes over the module a key reached before the next one, and one with
// a hundred events waiting drops what it is sent ("DELUGE" in its log). A screen made or
// gone sends only a few events: what a screen reader reads of it, it asks for when the
// keyboard comes there.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>
#include <QThreadPool>

#include <functional>
#include <iostream>
#include <utility>

#include "support/accessibility_events.h"
#include "support/keyboard.h"
#include "support/screen_harness.h"
#include "support/test_environment.h"
#include "support/window_states.h"
#include "system/performance_coordinator.h"

namespace ormelin::app {
namespace {

using test::AccessibilityEventLog;

class PageBuildEvents : public ::testing::Test {
protected:
    void TearDown() override { QThreadPool::globalInstance()->waitForDone(); }

    // The window on the demo home's Quick Boost, active, the keyboard on the module list as
    // the window opens.
    bool open(test::ScreenHarness& harness)
    {
        if (!harness.loaded() || !test::enterWindowState(harness, state))
            return false;
        harness.window()->requestActivate();
        return QTest::qWaitForWindowActive(harness.window());
    }

    // The events of one action, once the window has settled after it and what went away is
    // gone; printed, for a look at what sends what.
    std::vector<test::SentEvent> sentBy(test::ScreenHarness& harness, AccessibilityEventLog& log,
                                        const std::function<void()>& action, const QString& what)
    {
        log.heard.clear();
        action();
        auto& driver = harness.driver();
        EXPECT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
        driver.spin(UiDriver::Timeout{200});
        EXPECT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
        std::cout << what.toStdString() << ": " << log.heard.size() << " events\n"
                  << test::describeEvents(log.heard).toStdString() << "\n";
        return std::exchange(log.heard, {});
    }

    test::TestEnvironment env;
    const test::WindowState state{.name = QStringLiteral("Quick Boost"), .module = QStringLiteral("Quick Boost"),
                                  .demo = true};
};

TEST_F(PageBuildEvents, EachModuleReachedOnTheModuleList)
{
    test::ScreenHarness harness(test::windowStateEnvironment(state, env));
    ASSERT_TRUE(open(harness));
    test::Keyboard keys(harness);
    ASSERT_EQ(keys.focused(), "sidebarRow:Quick Boost");
    AccessibilityEventLog log;
    ASSERT_TRUE(log.works());

    const QStringList downward{"Deep Clean", "Tune Up", "Apps", "Stash", "Disk Map", "Toolkit", "AI Assistant",
                               "Dashboard"};
    for (const QString& module : downward) {
        SCOPED_TRACE(module.toStdString());
        const auto sent = sentBy(harness, log, [&] { keys.press(Qt::Key_Down); }, QStringLiteral("Down to ") + module);
        EXPECT_EQ(harness.root().selection(), module);
        // The row's focus and selection, the window's new name, and what moves on the new
        // screen once it is made (the Dashboard's gauges come in): 5 to 21. Before, every
        // part of the new screen and of the one that went: 83 to 199.
        EXPECT_LE(sent.size(), 30u) << test::describeEvents(sent).toStdString();
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST_F(PageBuildEvents, TuneUpsProcessTableOpenedSortedAndLeft)
{
    test::ScreenHarness harness(test::windowStateEnvironment(state, env));
    ASSERT_TRUE(open(harness));
    auto& driver = harness.driver();
    test::Keyboard keys(harness);
    harness.show(QStringLiteral("Tune Up"));
    keys.press(Qt::Key_F6);
    ASSERT_TRUE(keys.tabTo("tuneUpInspect"));
    keys.press(Qt::Key_Space);
    ASSERT_TRUE(driver.waitFor("tuneUpSeeAllProcesses"));
    ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
    ASSERT_TRUE(keys.tabTo("tuneUpSeeAllProcesses"));
    AccessibilityEventLog log;
    ASSERT_TRUE(log.works());

    const std::size_t rows = std::size_t(harness.root().performance()->snapshot()->topProcesses.size());
    ASSERT_GT(rows, 5u);
    struct Step {
        const char* what;
        std::function<void()> action;
        // Before: the table 300 events (a row 29 as it was made), the overview again 205.
        std::size_t most;
    };
    const Step steps[] = {
        // The focus on its first control, and each row shown as the table places it.
        {"See all processes", [&] { keys.press(Qt::Key_Space); }, 10 + rows},
        {"Sort by name",
         [&] {
             ASSERT_TRUE(keys.tabTo("processSort:Name"));
             keys.press(Qt::Key_Space);
         },
         10},
        {"Back", [&] { keys.press(Qt::Key_Left, Qt::AltModifier); }, 10},
        {"The module list", [&] { keys.press(Qt::Key_F6); }, 3},
        {"and the page again", [&] { keys.press(Qt::Key_F6); }, 3},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const auto sent = sentBy(harness, log, step.action, QString::fromLatin1(step.what));
        EXPECT_LE(sent.size(), step.most) << test::describeEvents(sent).toStdString();
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace ormelin::app
