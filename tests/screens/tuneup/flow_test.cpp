// One walk through the Tune Up screens as a person would take it, by object names, over a
// fixture /proc and fixture launch-agent folders: inspect, disable a launch agent, sort the
// process table by id and quit a process this test started.
#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QThreadPool>

#include "platform/file_system.h"
#include "support/keyboard.h"
#include "support/screen_harness.h"
#include "tune_up_fixture.h"
#include "ui/kit/announcer.h"

#include <chrono>
#include <csignal>

namespace ormelin::screens::tuneup {
namespace {

using app::UiDriver;
using ormelin::test::ScreenHarness;

// Where a row lies in the window, top to bottom.
qreal rowTop(UiDriver& driver, const QString& name)
{
    auto* item = driver.find(name);
    return item ? item->mapToScene(QPointF(0, 0)).y() : -1;
}

TEST(TuneUpFlow, InspectDisableAnAgentSortAndQuitAProcess)
{
    test::TuneUpMachine machine;
    test::TestChild started;
    const pid_t child = started.pid();
    ASSERT_GT(child, 0);
    machine.addProcess(child, 300'000, "test-child", 4242);
    const QString childRow = QStringLiteral("processRow:%1").arg(child);

    {
        ScreenHarness harness(machine.env.environment());
        ASSERT_TRUE(harness.loaded());
        auto& driver = harness.driver();
        harness.show("Tune Up");

        // Inspect, and the memory ring appears.
        ASSERT_TRUE(driver.press("tuneUpInspect")) << driver.lastError().toStdString();
        ASSERT_TRUE(driver.waitFor("tuneUpMemoryRing")) << driver.lastError().toStdString();
        EXPECT_EQ(driver.find("tuneUpMemoryPercent")->property("text").toString(), "63%");
        EXPECT_FALSE(driver.find("tuneUpBackButton")) << "no back button on the overview";

        // Launch agents: disable the user's agent; its property list gets the suffix.
        ASSERT_TRUE(driver.press("tuneUpSectionOpen:Services & timers")) << driver.lastError().toStdString();
        ASSERT_TRUE(driver.waitFor("launchAgentsView"));
        ASSERT_TRUE(driver.waitFor("tuneUpBackButton")) << "\"Overview\" in the toolbar";
        auto* toggle = driver.find("launchAgentToggle:com.example.sync");
        ASSERT_TRUE(toggle);
        EXPECT_EQ(toggle->property("text").toString(), "Disable");
        ASSERT_TRUE(driver.press("launchAgentToggle:com.example.sync"));
        EXPECT_TRUE(platform::exists(machine.agents / "com.example.sync.plist.disabled"));
        EXPECT_FALSE(platform::exists(machine.agents / "com.example.sync.plist"));
        ASSERT_TRUE(driver.waitUntil([&] {
            auto* button = driver.find("launchAgentToggle:com.example.sync");
            return button && button->property("text").toString() == "Enable";
        })) << "the row shows the agent disabled once the list is read again";

        // Back to the overview, then the process table.
        ASSERT_TRUE(driver.press("tuneUpBackButton"));
        ASSERT_TRUE(driver.waitFor("tuneUpOverview"));
        ASSERT_TRUE(driver.waitGone("tuneUpBackButton"));
        ASSERT_TRUE(driver.press("tuneUpSectionOpen:Top processes"));
        ASSERT_TRUE(driver.waitFor("processTable"));
        ASSERT_TRUE(driver.waitFor(childRow));
        EXPECT_LT(rowTop(driver, "processRow:101"), rowTop(driver, "processRow:99")) << "largest first";

        // Sort by PID: ascending by number.
        ASSERT_TRUE(driver.press("processSort:PID"));
        ASSERT_TRUE(driver.waitUntil([&] { return rowTop(driver, "processRow:99") < rowTop(driver, "processRow:101"); }));
        EXPECT_LT(rowTop(driver, "processRow:101"), rowTop(driver, "processRow:103"));
        EXPECT_LT(rowTop(driver, "processRow:103"), rowTop(driver, childRow));

        // Quit the child: confirm, and it ends.
        ASSERT_TRUE(driver.press(QStringLiteral("processQuit:%1").arg(child)));
        ASSERT_TRUE(driver.waitFor("quitDialogTerm"));
        EXPECT_EQ(driver.find("quitDialogTitle")->property("text").toString(), "Quit \u201Ctest-child\u201D?");
        ASSERT_TRUE(driver.press("quitDialogTerm"));
        EXPECT_EQ(started.signalThatEnded(), SIGTERM);
        ASSERT_TRUE(driver.waitGone("quitDialogTerm"));
        EXPECT_FALSE(driver.find("processQuitErrorTitle")) << "the quit succeeded";

        // Opened again, the table starts over: by resident size, largest first.
        ASSERT_TRUE(driver.press("tuneUpBackButton"));
        ASSERT_TRUE(driver.press("tuneUpSeeAllProcesses"));
        ASSERT_TRUE(driver.waitFor("processRow:101"));
        EXPECT_LT(rowTop(driver, "processRow:101"), rowTop(driver, "processRow:99"));

        // "Free up RAM" says what it did here, and sends nobody to a command this system
        // does not have.
        ASSERT_TRUE(driver.press("tuneUpBackButton"));
        ASSERT_TRUE(driver.press("tuneUpSectionOpen:Maintenance tasks"));
        ASSERT_TRUE(driver.press("maintenanceRun:freeUpRAM"));
        ASSERT_TRUE(driver.waitFor("maintenanceStatus:freeUpRAM"));
        const QString said = driver.find("maintenanceStatus:freeUpRAM")->property("text").toString();
        EXPECT_FALSE(said.isEmpty());
        EXPECT_FALSE(said.startsWith("Error")) << said.toStdString();
        for (const char* foreign : {"purge", "sudo", "Terminal"})
            EXPECT_FALSE(said.contains(QLatin1String(foreign))) << said.toStdString();
        harness.grab("tune-up-free-up-ram");
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
    QThreadPool::globalInstance()->waitForDone();
}

// A sort is said once the window has been quiet for a moment, and the table made anew when
// it is opened again starts over by resident size. Left (Alt+Left) and opened again before
// its sort was heard, the table shows its first order, and the sort said of the table that
// went is never heard.
TEST(TuneUpFlow, ASortOfATableThatWentIsNotHeard)
{
    test::TuneUpMachine machine;
    ScreenHarness harness(machine.env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();
    ormelin::test::Keyboard keys(harness);
    auto* area = harness.window()->findChild<ui::AnnouncementArea*>();
    ASSERT_TRUE(area);
    ui::Announcer* announcer = ui::Announcer::of(*qmlEngine(harness.window()));
    const auto places = harness.window()->findChildren<ui::AnnouncementSlot*>();
    // What is heard from now until `last`, said now, is heard.
    const auto heardUntil = [&](const QString& last) {
        QStringList heard;
        announcer->say(last);
        area->setDelay(std::chrono::milliseconds(1));
        EXPECT_TRUE(driver.waitUntil([&] {
            for (const auto* place : places) {
                if (!place->text().isEmpty() && !heard.contains(place->text()))
                    heard << place->text();
            }
            return heard.contains(last);
        }));
        return heard;
    };

    ASSERT_TRUE(test::openProcessTable(harness, keys, "processRow:101"));
    heardUntil(QStringLiteral("The table is open"));
    // Nothing more is heard until the test asks: the keys below cannot outrun it.
    area->setDelay(std::chrono::hours(1));
    ASSERT_TRUE(keys.tabTo("processSort:Name"));
    keys.press(Qt::Key_Space);
    ASSERT_TRUE(driver.waitUntil([&] { return rowTop(driver, "processRow:103") < rowTop(driver, "processRow:101"); }))
        << "sorted by name: indexer before Web Content";
    keys.press(Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(driver.waitFor("tuneUpOverview"));
    ASSERT_TRUE(keys.tabTo("tuneUpSeeAllProcesses"));
    keys.press(Qt::Key_Space);
    ASSERT_TRUE(driver.waitFor("processRow:101"));
    EXPECT_LT(rowTop(driver, "processRow:101"), rowTop(driver, "processRow:99")) << "largest first again";

    const QStringList heard = heardUntil(QStringLiteral("Then this"));
    for (const QString& text : heard)
        EXPECT_FALSE(text.startsWith(QLatin1String("Sorted by"))) << text.toStdString();
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    QThreadPool::globalInstance()->waitForDone();
}

}  // namespace
}  // namespace ormelin::screens::tuneup
