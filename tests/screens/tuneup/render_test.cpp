// Every Tune Up page in the real window, offscreen, in each of its states, without a single
// QML warning: before any inspection, while one runs, after one failed, and with a snapshot.
#include <gtest/gtest.h>

#include <QCoroFuture>
#include <QPromise>
#include <QSemaphore>
#include <QThreadPool>
#include <QTest>
#include <QTimer>

#include "platform/file_system.h"
#include "support/screen_harness.h"
#include "support/systemd_fixture.h"
#include "tune_up_fixture.h"

#include <atomic>

namespace ormelin::screens::tuneup {
namespace {

using ormelin::test::ScreenHarness;
using Section = system::PerformanceCoordinator::PerformanceSection;

// The item's rectangle in the window.
QRectF sceneRect(const QQuickItem* item)
{
    // Mapping the item's own bounds to the scene gives its rectangle in window coordinates, so
    // rectangles of items with different parents can be compared.
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The page names are ordered by section index plus one: the overview first, then the sections in
// the order that setSelectedSectionIndex counts them.
constexpr const char* pages[] = {"tuneUpOverview", "processListView", "loginItemsView", "launchAgentsView",
                                 "maintenanceTasksView"};

class TuneUpRender : public ::testing::Test {
protected:
    // TearDown runs before the members' destructors, so any work left in the global thread pool
    // ends while the fake machine still exists.
    void TearDown() override { QThreadPool::globalInstance()->waitForDone(); }

    system::PerformanceCoordinator& performance(ScreenHarness& harness) { return *harness.root().performance(); }

    // Opens each page in turn (the overview first) and grabs it.
    void showEveryPage(ScreenHarness& harness, const QString& state)
    {
        auto& coordinator = performance(harness);
        // The page number minus one is the section index, so page 0 passes -1 and opens the
        // overview.
        for (int page = 0; page < 5; ++page) {
            SCOPED_TRACE(pages[page]);
            coordinator.setSelectedSectionIndex(page - 1);
            // The first wait is for the page to exist and the second is for its motion to finish,
            // so the grab shows the page at rest.
            ASSERT_TRUE(harness.driver().waitFor(pages[page])) << harness.driver().lastError().toStdString();
            ASSERT_TRUE(harness.driver().waitSettled()) << harness.driver().lastError().toStdString();
            // Only the section pages have a back button.
            EXPECT_EQ(harness.driver().find("tuneUpBackButton") != nullptr, page > 0);
            // Images are named by state and page, for example "tune-up-idle-processListView".
            harness.grab("tune-up-" + state + "-" + pages[page]);
        }
        // Going back to the overview leaves the next steps of the test starting there.
        coordinator.setSelectedSection(std::nullopt);
        ASSERT_TRUE(harness.driver().waitSettled()) << harness.driver().lastError().toStdString();
    }

    // This is the fake machine, whose environment every harness in these tests is built on.
    test::TuneUpMachine machine;
};

TEST_F(TuneUpRender, EveryPageWithoutASnapshot)
{
    ScreenHarness harness(machine.env.environment());
    ASSERT_TRUE(harness.loaded());
    harness.show("Tune Up");
    ASSERT_TRUE(harness.driver().waitFor("tuneUpInspect"));
    // Before any inspection there is neither "Ask AI", nor progress, nor an error.
    EXPECT_FALSE(harness.driver().find("tuneUpAskAI")) << "no \"Ask AI\" before an inspection";
    EXPECT_FALSE(harness.driver().find("tuneUpInspectProgress"));
    EXPECT_FALSE(harness.driver().find("tuneUpInspectError"));
    showEveryPage(harness, "idle");
    // Any QML warning collected during the test fails it, and the message lists the warnings.
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST_F(TuneUpRender, OverviewWhileInspectingAndAfterAFailure)
{
    ScreenHarness harness(machine.env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& coordinator = performance(harness);
    // Holds the memory reading back, so the inspection stays running.
    QSemaphore release;
    // Only the first "memory" reading blocks: exchange turns the flag off, so later readings pass.
    // The flag is atomic because the hook may run off the test's thread.
    std::atomic<bool> hold{true};
    coordinator.setReadingHook([&](std::string_view reading) {
        // The reading's thread waits here until the test releases the semaphore.
        if (reading == "memory" && hold.exchange(false))
            release.acquire();
    });
    harness.show("Tune Up");
    ASSERT_TRUE(harness.driver().press("tuneUpInspect"));
    ASSERT_TRUE(harness.driver().waitFor("tuneUpInspectProgress"));
    // The grab is taken while the memory reading is held, so the progress is visible.
    harness.grab("tune-up-inspecting");
    // Releasing the semaphore lets the held reading go on and the inspection end.
    release.release();
    ASSERT_TRUE(harness.driver().waitFor("tuneUpMemoryRing"));

    // The CPU counters cannot be read: the next inspection fails and the card says so.
    machine.env.addProc({"stat", ormelin::test::Text{"cpu broken\n"}});
    // Starting the scan directly runs the next inspection without pressing Inspect.
    coordinator.startScan();
    ASSERT_TRUE(harness.driver().waitFor("tuneUpInspectError"));
    EXPECT_TRUE(harness.driver().find("tuneUpInspect")) << "Inspect stays, to try again";
    harness.grab("tune-up-failed");
    // Every page is shown again while the error stands.
    showEveryPage(harness, "failed");
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// systemd units beside the property lists: a masked unit has no switch; a user unit is
// switched off by systemctl, pressed as a person would, and its link is gone.
TEST_F(TuneUpRender, UnitsWithTheirStatesAndASwitch)
{
    ormelin::test::SystemdMachine units(machine.env);
    const auto bin = machine.env.base() / "bin";
    // A fake systemctl is written into bin, and the runner below searches only that folder.
    units.writeSystemctl(bin);
    ScreenHarness harness(machine.env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& coordinator = performance(harness);
    // The coordinator's systemctl calls now go to the fake in bin, run with the machine's
    // environment.
    coordinator.setSystemctl(platform::Systemctl(machine.env.environment(), platform::ChildProcessRunner({bin})));
    harness.show("Tune Up");
    ASSERT_TRUE(harness.driver().press("tuneUpInspect"));
    ASSERT_TRUE(harness.driver().waitFor("tuneUpMemoryRing"));
    // The object name carries the section's title after the colon.
    ASSERT_TRUE(harness.driver().press("tuneUpSectionOpen:Services & timers"));
    ASSERT_TRUE(harness.driver().waitFor("launchAgentRow:quiet.service"));
    // A masked unit's row exists but has no toggle.
    EXPECT_FALSE(harness.driver().find("launchAgentToggle:quiet.service")) << "masked: no switch";
    harness.grab("tune-up-units");
    // The user's own unit sits near the end of the list.
    QMetaObject::invokeMethod(harness.driver().find("launchAgentsList"), "positionViewAtEnd");
    ASSERT_TRUE(harness.driver().waitFor("launchAgentToggle:syncd.service"));
    // An enabled unit offers "Disable".
    EXPECT_EQ(harness.driver().find("launchAgentToggle:syncd.service")->property("text").toString(), "Disable");

    const auto link = machine.env.home() / ".config/systemd/user/default.target.wants/syncd.service";
    ASSERT_TRUE(platform::exists(link));
    ASSERT_TRUE(harness.driver().press("launchAgentToggle:syncd.service"));
    // Disabling runs through a child process, so the button's text is polled for up to ten seconds
    // until it turns to "Enable".
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* button = harness.driver().find("launchAgentToggle:syncd.service");
        return button && button->property("text").toString() == "Enable";
    }, 10'000));
    EXPECT_FALSE(platform::exists(link)) << "the link that enabled it is gone";
    EXPECT_TRUE(platform::exists(units.syncd)) << "the unit file stays where it was";
    harness.grab("tune-up-unit-switched");
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST_F(TuneUpRender, EveryPageWithASnapshotAndTheirMessages)
{
    // With permissions enforced the daemons folder becomes read-only (0555), so its agents'
    // switches are disabled. The end of the test sets it back to 0755.
    if (ormelin::test::permissionsEnforced())
        std::filesystem::permissions(machine.daemons, std::filesystem::perms(0555));
    ScreenHarness harness(machine.env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& coordinator = performance(harness);
    // The promise stays unfinished until the end of the test, so the reindex task keeps running
    // meanwhile.
    QPromise<QString> spotlight;  // the reindex runs until the end of the test
    spotlight.start();
    // The runner throws for the DNS flush, waits on the promise for the reindex, and returns
    // "Volume verified." for any other task.
    coordinator.setMaintenanceRunner([&spotlight](system::MaintenanceTaskKind kind) -> QCoro::Task<QString> {
        if (kind == system::MaintenanceTaskKind::flushDNSCache)
            throw std::runtime_error("Cancelled.");
        if (kind == system::MaintenanceTaskKind::reindexSpotlight) {
            auto running = spotlight.future();
            // QCoroFuture makes the QFuture awaitable, so the coroutine resumes only when the
            // promise finishes.
            co_return co_await running;
        }
        co_return QStringLiteral("Volume verified.");
    });
    harness.show("Tune Up");
    ASSERT_TRUE(harness.driver().press("tuneUpInspect"));
    ASSERT_TRUE(harness.driver().waitFor("tuneUpMemoryRing"));
    EXPECT_TRUE(harness.driver().find("tuneUpAskAI"));
    EXPECT_TRUE(harness.driver().waitFor("tuneUpStatStrip"));
    EXPECT_TRUE(harness.driver().find("tuneUpPreviewRow:101"));
    // The preview has rows for 101 and not 99, so only three processes are listed.
    EXPECT_FALSE(harness.driver().find("tuneUpPreviewRow:99")) << "three rows only";
    showEveryPage(harness, "snapshot");

    // The process table's confirmation and a failed quit's message.
    coordinator.setSelectedSection(Section::processes);
    ASSERT_TRUE(harness.driver().press("processQuit:102"));
    ASSERT_TRUE(harness.driver().waitFor("quitDialogTerm"));
    // The dialog is waited on until it has opened fully, so the button positions below are final.
    ASSERT_TRUE(harness.driver().waitSettled()) << harness.driver().lastError().toStdString();  // opened all the way
    harness.grab("tune-up-quit-dialog");
    // The three buttons lie inside the dialog, none past its edge.
    const QQuickItem* dialog = harness.driver().find("quitDialogContent")->parentItem();
    for (const char* button : {"quitDialogCancel", "quitDialogForce", "quitDialogTerm"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(harness.driver().find(button));
        // On failure the right edges of the dialog and the button are printed.
        EXPECT_TRUE(sceneRect(dialog).contains(sceneRect(harness.driver().find(button))))
            << "dialog " << sceneRect(dialog).right() << ", button " << sceneRect(harness.driver().find(button)).right();
    }
    ASSERT_TRUE(harness.driver().press("quitDialogCancel"));
    ASSERT_TRUE(harness.driver().waitGone("quitDialogTerm"));
    // Every signal now fails with EPERM, which the error title shows as "Not your process."
    coordinator.setSignalSender([](pid_t, int) { errno = EPERM; return -1; });
    ASSERT_TRUE(harness.driver().press("processQuit:102"));
    ASSERT_TRUE(harness.driver().press("quitDialogForce"));
    // A forced quit through the failing sender produces the error title.
    ASSERT_TRUE(harness.driver().waitFor("processQuitErrorTitle"));
    EXPECT_EQ(harness.driver().find("processQuitErrorTitle")->property("text").toString(),
              "Could not quit \u201Cmail-sync\u201D: Not your process.");
    harness.grab("tune-up-quit-failed");

    // Launch agents: a folder this user cannot write, and a toggle that fails.
    coordinator.setSelectedSection(Section::launchAgents);
    ASSERT_TRUE(harness.driver().waitFor("launchAgentToggle:org.example.daemon"));
    if (ormelin::test::permissionsEnforced()) {
        EXPECT_FALSE(harness.driver().find("launchAgentToggle:org.example.daemon")->isEnabled());
    }
    EXPECT_TRUE(harness.driver().find("launchAgentsSuspiciousBadge"));
    // The helper's property list is removed from the folder, so the toggle that follows has
    // nothing to act on and shows its error.
    std::filesystem::remove(machine.globalAgents / "org.example.helper.plist");
    ASSERT_TRUE(harness.driver().press("launchAgentToggle:org.example.helper"));
    ASSERT_TRUE(harness.driver().waitFor("launchAgentToggleErrorTitle"));
    harness.grab("tune-up-toggle-failed");

    // Login items: this application's switch can be turned; none is turned here.
    coordinator.setSelectedSection(Section::loginItems);
    ASSERT_TRUE(harness.driver().waitFor("loginItemRow:com.example.sync"));

    // Maintenance: one running, one done, one failed.
    coordinator.setSelectedSection(Section::maintenance);
    ASSERT_TRUE(harness.driver().press("maintenanceRun:reindexSpotlight"));
    // The button stays while the task runs, busy (it keeps the keyboard).
    ASSERT_TRUE(harness.driver().waitUntil([&] {
        auto* run = harness.driver().find("maintenanceRun:reindexSpotlight");
        return run && run->property("busy").toBool();
    }));
    ASSERT_TRUE(harness.driver().press("maintenanceRun:verifyDisk"));
    ASSERT_TRUE(harness.driver().press("maintenanceRun:flushDNSCache"));
    ASSERT_TRUE(harness.driver().waitFor("maintenanceStatus:verifyDisk"));
    ASSERT_TRUE(harness.driver().waitFor("maintenanceStatus:flushDNSCache"));
    // The thrown message is shown after "Error: ".
    EXPECT_EQ(harness.driver().find("maintenanceStatus:flushDNSCache")->property("text").toString(), "Error: Cancelled.");
    // A lock is shown on the task that failed and not on the one that finished.
    EXPECT_TRUE(harness.driver().find("maintenanceLock:flushDNSCache"));
    EXPECT_FALSE(harness.driver().find("maintenanceLock:verifyDisk"));
    harness.grab("tune-up-maintenance-results");
    // Finishing the promise with a result lets the reindex task end, and its run button returns.
    spotlight.addResult(QStringLiteral("The file index was rebuilt."));
    spotlight.finish();
    ASSERT_TRUE(harness.driver().waitFor("maintenanceRun:reindexSpotlight"));

    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    // The daemons folder gets its write permission back so the fixture can remove it.
    std::filesystem::permissions(machine.daemons, std::filesystem::perms(0755));
}

int activeTimers(const system::PerformanceCoordinator& coordinator)
{
    int active = 0;
    // findChildren searches recursively, so timers owned by any descendant of the coordinator are
    // counted too.
    for (auto* timer : coordinator.findChildren<QTimer*>())
        active += timer->isActive() ? 1 : 0;
    return active;
}

TEST_F(TuneUpRender, OneTimerWhileTheModuleIsShownNoneWhileAnotherIs)
{
    ScreenHarness harness(machine.env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& coordinator = performance(harness);
    harness.show("Tune Up");
    EXPECT_EQ(activeTimers(coordinator), 1);
    ASSERT_TRUE(coordinator.memoryTimer());
    // The memory timer reads every 2000 ms.
    EXPECT_EQ(coordinator.memoryTimer()->interval(), 2000);

    // Away and straight back, while the old screen is still fading out.
    harness.root().setSelection("AI Assistant");
    EXPECT_EQ(activeTimers(coordinator), 0) << "stopped as soon as the module is left";
    harness.show("Tune Up");
    EXPECT_EQ(activeTimers(coordinator), 1);

    // Sections switch inside the module: the timer runs on.
    coordinator.setSelectedSection(Section::maintenance);
    ASSERT_TRUE(harness.driver().waitFor("maintenanceTasksView"));
    EXPECT_EQ(activeTimers(coordinator), 1);
    harness.show("AI Assistant");
    EXPECT_EQ(activeTimers(coordinator), 0);
    // Leaving the module drops the memory timer as well as stopping it.
    EXPECT_FALSE(coordinator.memoryTimer());
    // Coming back shows the section left open.
    harness.show("Tune Up");
    EXPECT_TRUE(harness.driver().waitFor("maintenanceTasksView"));
    EXPECT_TRUE(harness.driver().find("tuneUpBackButton"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST_F(TuneUpRender, TheOverviewTellsTheAdvisorWhatItShows)
{
    ScreenHarness harness(machine.env.environment());
    ASSERT_TRUE(harness.loaded());
    auto* agent = harness.root().agent();
    harness.show("Tune Up");
    ASSERT_TRUE(agent->screenContext());
    // Before any inspection the context has only the overview's title.
    EXPECT_EQ(agent->screenContext()->title, "Performance overview");

    ASSERT_TRUE(harness.driver().press("tuneUpInspect"));
    ASSERT_TRUE(harness.driver().waitFor("tuneUpMemoryRing"));
    ASSERT_TRUE(harness.driver().waitUntil([&] {
        // After the inspection the title carries the fake machine's memory use, 63%.
        return agent->screenContext() && agent->screenContext()->title == "Performance · 63% RAM used";
    }));

    // A section has no context of its own: the overview's is withdrawn while it is open.
    performance(harness).setSelectedSection(Section::loginItems);
    ASSERT_TRUE(harness.driver().waitFor("loginItemsView"));
    EXPECT_FALSE(agent->screenContext());
    performance(harness).setSelectedSection(std::nullopt);
    ASSERT_TRUE(harness.driver().waitFor("tuneUpAskAI"));
    ASSERT_TRUE(agent->screenContext());

    // "Ask AI" opens the panel about the snapshot with the question ready, not sent.
    ASSERT_TRUE(harness.driver().press("tuneUpAskAI"));
    ASSERT_TRUE(harness.driver().waitUntil([&] { return agent->isPresented(); }));
    EXPECT_EQ(agent->contextTitle(), "Performance snapshot");
    // The question is placed in the input but not sent.
    EXPECT_EQ(agent->input(), "What should I do to speed up my computer based on this?");
    // The panel is closed and the window left to settle before warnings are checked.
    agent->setPresented(false);
    ASSERT_TRUE(harness.driver().waitSettled()) << harness.driver().lastError().toStdString();
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace ormelin::screens::tuneup
