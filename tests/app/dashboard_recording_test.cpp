// What the modules complete reaches the Dashboard's record: the shell listens to the
// coordinators, which know nothing of it.
#include <gtest/gtest.h>

#include <QMutex>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <atomic>

#include "app/dashboard_recording.h"
#include "apps/app_fixtures.h"
#include "apps/item_allocated_size.h"
#include "apps/linux_apps_fixture.h"
#include "cleanup/engine/engine_test_support.h"
#include "platform/counted_text.h"
#include "platform/walker.h"
#include "support/fake_program.h"
#include "cleanup/engine/junk_scanner.h"
#include "cleanup/engine/scanner_registry.h"
#include "platform/file_system.h"
#include "support/test_environment.h"
#include "support/tmpfs_mount.h"
#include "system/dashboard_coordinator.h"
#include "system/launch_agent_fixtures.h"
#include "ui/kit/byte_count_formatter.h"

namespace ormelin::app {
namespace {

using namespace std::chrono_literals;
using cleanup::CleanupCategory;
using cleanup::CleanupState;
using cleanup::JunkNode;
using system::QuickBoostState;
using ormelin::test::Text;

// Returns the same nodes for one category on every scan without reading the disk, so the
// coordinator's results are known in advance. The location callback and the stop token are
// ignored.
class FixedScanner : public cleanup::JunkScanner {
public:
    FixedScanner(CleanupCategory category, std::vector<JunkNode> nodes) : category_(category), nodes_(std::move(nodes)) {}
    CleanupCategory category() const override { return category_; }
    std::vector<JunkNode> scan(const cleanup::LocationCallback&, std::stop_token) override { return nodes_; }

private:
    CleanupCategory category_;
    std::vector<JunkNode> nodes_;
};

// Builds every coordinator the shell listens to over one TestEnvironment and wires all seven into
// a single DashboardRecording that writes to recorder. Each test drives a coordinator and then
// reads recorder's weekly stats and activity list.
class DashboardRecordingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fake memory and CPU readings for the coordinators that inspect the system to read.
        env.addProc({"meminfo", Text{"MemTotal: 10000 kB\nMemFree: 100 kB\nMemAvailable: 4000 kB\n"}});
        env.addProc({"stat", Text{"cpu 0 0 0 0\ncpu0 0 0 0 0\n"}});
        // These two launch agents are what the inspection reports: the tests below expect
        // threatsFound to be 2 after a scan that inspects.
        const auto agents = env.home() / "Library/LaunchAgents";
        system::test::writeAgent(agents, "com.odd.plist", system::test::agent("com.odd", true, "/opt/odd"));
        system::test::writeAgent(agents, "com.odder.plist", system::test::agent("com.odder", false, "/tmp/odder"));

        // Two selected cache files of 8 KiB and 4 KiB in system junk and one 16 KiB download.
        // Cleaning system junk therefore moves 2 items, and Quick Boost's care of both categories
        // moves 3.
        std::vector<JunkNode> caches{file("Library/Caches/a.bin", 8 * ormelin::test::KiB), file("Library/Caches/b.bin", 4 * ormelin::test::KiB)};
        auto registry = std::make_shared<cleanup::ScannerRegistry>(std::vector<std::shared_ptr<cleanup::JunkScanner>>{
            std::make_shared<FixedScanner>(CleanupCategory::systemJunk, caches),
            std::make_shared<FixedScanner>(CleanupCategory::downloads,
                                           std::vector<JunkNode>{file("Downloads/old.dmg", 16 * ormelin::test::KiB)})});
        deepClean = std::make_unique<cleanup::CleanupCoordinator>(std::make_shared<cleanup::ScanEngine>(registry),
                                                                  env.environment());
        // The short pauses, delays and poll intervals keep the coordinators' timed steps well
        // inside the tests' waits.
        deepClean->setCleanedPause(1ms);
        tuneUp = std::make_unique<system::PerformanceCoordinator>(env.environment());
        tuneUp->setReliefRefreshDelay(1ms);
        quickBoost = std::make_unique<system::QuickBoostCoordinator>(
            deepClean.get(), tuneUp.get(), [](std::int64_t bytes) { return ui::formatByteCount(bytes); });
        quickBoost->setPollInterval(2ms);
        quickBoost->setFindingsRebuildDelay(2ms);
        // An empty memory relief, so Quick Boost's care leaves the machine's memory alone.
        quickBoost->setMemoryRelief([] {});
        // The command runner reads the three atomic flags on every run, so a test sets them before
        // calling run. Nothing-to-do is checked first and wins over failure; otherwise
        // deletedBytes is set on a failed outcome as well as on a successful one.
        toolkit = std::make_unique<system::ToolkitCoordinator>(
            [this](platform::HousekeepingCommand) {
                if (toolNothingToDo)
                    return platform::CommandOutcome::doneWithNothingToDo();
                auto outcome = toolFails ? platform::CommandOutcome::failed(1, "") : platform::CommandOutcome::done();
                outcome.deletedBytes = toolDeletes;
                return outcome;
            },
            [] { return std::int64_t(0); }, [](std::int64_t) { return QString(); });
        stash = std::make_unique<storage::StashCoordinator>(env.environment());
        diskMap = std::make_unique<storage::DiskMapCoordinator>(env.environment());
        applications = std::make_unique<apps::ApplicationsCoordinator>(env.environment());
        // All seven sources are named here; the session test further down passes only three.
        recording = std::make_unique<DashboardRecording>(
            DashboardRecording::Sources{.cleanup = deepClean.get(),
                                        .performance = tuneUp.get(),
                                        .quickBoost = quickBoost.get(),
                                        .applications = applications.get(),
                                        .stash = stash.get(),
                                        .diskMap = diskMap.get(),
                                        .toolkit = toolkit.get()},
            recorder);
    }

    // The recording stops listening before Quick Boost is destroyed, and waitForDone lets work
    // still on QThreadPool's global pool finish before the other members are destroyed.
    void TearDown() override
    {
        recording.reset();
        quickBoost.reset();
        QThreadPool::globalInstance()->waitForDone();
    }

    // Creates the file under the environment's home and returns it as a selected node of exactly
    // the size asked for.
    JunkNode file(const std::string& relative, std::int64_t bytes)
    {
        const auto path = env.addHome({relative, bytes});
        return JunkNode{.url = path, .displayName = relative, .sizeBytes = bytes, .isSelected = true};
    }

    system::WeeklyStats weekly() const { return recorder->weekly(); }
    std::vector<system::ActivityEntry> activity() const { return recorder->activity(); }

    ormelin::test::TestEnvironment env;
    // Members are initialised in declaration order, so env is already built when recorder reads
    // its environment.
    std::shared_ptr<system::DashboardRecorder> recorder = std::make_shared<system::DashboardRecorder>(env.environment());
    std::unique_ptr<cleanup::CleanupCoordinator> deepClean;
    std::unique_ptr<system::PerformanceCoordinator> tuneUp;
    std::unique_ptr<system::QuickBoostCoordinator> quickBoost;
    std::unique_ptr<system::ToolkitCoordinator> toolkit;
    std::unique_ptr<storage::StashCoordinator> stash;
    std::unique_ptr<storage::DiskMapCoordinator> diskMap;
    std::unique_ptr<apps::ApplicationsCoordinator> applications;
    std::unique_ptr<DashboardRecording> recording;
    std::atomic<bool> toolFails{false};
    std::atomic<std::int64_t> toolDeletes{0};  // what the tools' command deletes for good
    std::atomic<bool> toolNothingToDo{false};  // the tools' command finds nothing to do
};

TEST_F(DashboardRecordingTest, DeepCleanScanAndCleanAreRecorded)
{
    deepClean->startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return deepClean->state().is<CleanupState::Ready>(); }, 5000));
    EXPECT_EQ(weekly().scansRun, 1);
    // Taken from the scan's results before the clean, because the entry's size must match what was
    // selected.
    const auto selected = cleanup::selectedBytes(deepClean->results()->at(CleanupCategory::systemJunk));

    auto clean = deepClean->clean(CleanupCategory::systemJunk);
    ASSERT_TRUE(QTest::qWaitFor([&] { return clean.isReady(); }, 5000));
    // Moved to the Trash: still on the disk, and can be put back. Nothing is freed yet.
    EXPECT_EQ(weekly().bytesFreed, 0);
    EXPECT_EQ(weekly().scansRun, 1);  // the return to the results after the report is no scan
    ASSERT_EQ(activity().size(), 1u);
    EXPECT_EQ(activity()[0].module, "Deep Clean");
    // The entry reads as a count and a size joined by a middle dot (U+00B7); the size is written
    // by the same formatter the recording uses.
    EXPECT_EQ(activity()[0].detail, "2 items \u00B7 " + ui::formatByteCount(selected) + " moved to the Trash");
}

TEST_F(DashboardRecordingTest, AQuickScanCountsOnceAndItsCareIsOneEntry)
{
    quickBoost->startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return quickBoost->state().kind == QuickBoostState::Kind::ready; }, 5000));
    // One scan, not three; the inspection found the two suspicious agents.
    EXPECT_EQ(weekly().scansRun, 1);
    EXPECT_EQ(weekly().threatsFound, 2);
    // Read once the scan is ready: this total over both categories is what the care below moves.
    const auto selected = deepClean->totalSelectedBytes();

    quickBoost->careAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return quickBoost->state().kind == QuickBoostState::Kind::cared; }, 5000));
    EXPECT_EQ(weekly().bytesFreed, 0);  // all of it is in the Trash
    ASSERT_EQ(activity().size(), 1u);  // one clean of both categories, one entry, recorded as Quick Boost's
    EXPECT_EQ(activity()[0].module, "Quick Boost");
    EXPECT_EQ(activity()[0].title, "Quick Boost care");
    EXPECT_EQ(activity()[0].detail, "3 items \u00B7 " + ui::formatByteCount(selected) + " moved to the Trash");
    EXPECT_EQ(activity()[0].symbol, "bolt.fill");
}

TEST_F(DashboardRecordingTest, AnInspectionOfItsOwnCountsAScanAndItsThreats)
{
    // An inspection started from Tune-up on its own counts one scan and its threats, but it writes
    // no activity entry.
    tuneUp->startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tuneUp->isInspecting(); }, 5000));
    ASSERT_TRUE(tuneUp->state().isReady());
    EXPECT_EQ(weekly().scansRun, 1);
    EXPECT_EQ(weekly().threatsFound, 2);
    EXPECT_TRUE(activity().empty());
}

TEST_F(DashboardRecordingTest, AToolThatSucceededIsAnEntryAndOneThatFailedIsNot)
{
    // With the flags at their defaults, the runner returns a plain done outcome that deleted
    // nothing.
    toolkit->run(system::ToolItem::flushDNS);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !activity().empty(); }, 5000));
    EXPECT_EQ(activity()[0].module, "Toolkit");
    EXPECT_EQ(activity()[0].title, "Flush DNS");
    EXPECT_EQ(activity()[0].detail, "DNS cache flushed.");
    EXPECT_EQ(activity()[0].symbol, "wind");

    // Set before run, so this run gets failed(1, "") and its status ends as a failure.
    toolFails = true;
    toolkit->run(system::ToolItem::reindexSpotlight);
    // The failure adds no entry, so the test waits on the tool's status instead.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return toolkit->status().at(system::ToolItem::reindexSpotlight).kind == system::ToolStatus::Kind::failure; },
        5000));
    EXPECT_EQ(activity().size(), 1u);
    EXPECT_EQ(weekly().bytesFreed, 0);
}

// Emptying the Trash from the Toolkit frees what it deleted, once; a run that failed part
// way still counts what it did delete, and its entry says so.
TEST_F(DashboardRecordingTest, WhatAToolDeletedForGoodIsFreed)
{
    using system::ToolItem;
    using Kind = system::ToolStatus::Kind;
    // 5'000'000 bytes freed by the first run; the failing second run adds 1'000'000, which brings
    // the week to 6'000'000.
    toolDeletes = 5'000'000;
    toolkit->run(ToolItem::emptyAllTrashes);
    ASSERT_TRUE(QTest::qWaitFor([&] { return activity().size() == 1u; }, 5000));
    EXPECT_EQ(weekly().bytesFreed, 5'000'000);
    EXPECT_EQ(activity()[0].detail, ui::formatByteCount(5'000'000) + " freed \u00B7 All trashes emptied.");

    toolFails = true;
    toolDeletes = 1'000'000;
    toolkit->run(ToolItem::emptyAllTrashes);
    // activity()[0] is the newest entry, so after this wait it describes the failed run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return activity().size() == 2u; }, 5000));
    EXPECT_EQ(toolkit->status().at(ToolItem::emptyAllTrashes).kind, Kind::failure);
    EXPECT_EQ(weekly().bytesFreed, 6'000'000);
    // In the words its card shows.
    EXPECT_EQ(activity()[0].detail,
              ui::formatByteCount(1'000'000) + " freed \u00B7 The command failed with exit status 1.");

    // A failure that deleted nothing is no entry.
    toolDeletes = 0;
    // Still failing, but with nothing deleted. No entry will come to wait for, so the test waits
    // until the status leaves running.
    toolkit->run(ToolItem::emptyAllTrashes);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return toolkit->status().at(ToolItem::emptyAllTrashes).kind != Kind::running; }, 5000));
    EXPECT_EQ(activity().size(), 2u);
    EXPECT_EQ(weekly().bytesFreed, 6'000'000);
}

// A tool that found nothing to do (no thumbnail cache, every Trash empty) changed nothing:
// no line in Recent Activity, nothing freed.
TEST_F(DashboardRecordingTest, AToolThatFoundNothingToDoIsNoEntry)
{
    using system::ToolItem;
    toolNothingToDo = true;
    // For both tools the runner returns doneWithNothingToDo, and each status ends as a success.
    for (const auto tool : {ToolItem::clearQuickLookCache, ToolItem::emptyAllTrashes}) {
        toolkit->run(tool);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return toolkit->status().at(tool).kind == system::ToolStatus::Kind::success; }, 5000));
    }
    // A report of nothing to do, made directly, must not add an entry either.
    toolkit->reportNothingToDo(ToolItem::emptyAllTrashes);
    EXPECT_TRUE(activity().empty());
    EXPECT_EQ(weekly().bytesFreed, 0);
}

// The message handler is process-wide and can be called from any thread, so the list it appends to
// is guarded by this mutex. The pointer is null except while the test below has it installed.
QMutex systemWarningsLock;
QStringList* systemWarnings = nullptr;

void recordSystemWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QMutexLocker lock(&systemWarningsLock);
    // Keeps only warnings in the ormelin.system category; context.category is checked first
    // because it can be null.
    if (systemWarnings && type == QtWarningMsg && context.category && QLatin1String(context.category) == "ormelin.system")
        systemWarnings->append(message);
}

// A record that cannot be written (the disk of the settings is full) is not passed over:
// the failure is logged with what was lost, and the Dashboard is told, once.
TEST_F(DashboardRecordingTest, ARecordThatCannotBeSavedIsReported)
{
    // A tmpfs mounted over .config and then filled leaves the settings file no room to be written.
    // Where mounting is not allowed, the test is skipped.
    ormelin::test::TmpfsMount disk(env.home() / ".config");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    disk.fill();
    QStringList messages;
    {
        QMutexLocker lock(&systemWarningsLock);
        systemWarnings = &messages;
    }
    const auto previous = qInstallMessageHandler(recordSystemWarning);
    // The spy is created before the run, so the single change of recordNotSaved is counted.
    QSignalSpy notSaved(recording.get(), &DashboardRecording::recordNotSavedChanged);
    EXPECT_FALSE(recording->recordNotSaved());

    toolkit->run(system::ToolItem::flushDNS);
    const bool reported = QTest::qWaitFor([&] { return recording->recordNotSaved(); }, 5000);
    // The handler is restored and the pointer cleared before any ASSERT can return, because
    // messages is a local the global pointer must not outlive.
    qInstallMessageHandler(previous);
    {
        QMutexLocker lock(&systemWarningsLock);
        systemWarnings = nullptr;
    }
    ASSERT_TRUE(reported);
    EXPECT_EQ(notSaved.count(), 1);
    ASSERT_FALSE(messages.isEmpty());
    // The warning names the settings file it could not write, then what was lost: the tool's title
    // is checked next.
    EXPECT_TRUE(messages[0].startsWith("Could not save the Dashboard's record in " + QString::fromStdString(
                                           (env.home() / ".config/Ormelin/Ormelin.conf").native())))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("Flush DNS")) << messages[0].toStdString();
}

TEST_F(DashboardRecordingTest, StashAndDiskMapMovesAreRecorded)
{
    // The 3 MiB file is above the 2 MiB minimum set next, so Stash lists it as a large file.
    const auto big = env.addHome({"Downloads/big.bin", 3 * ormelin::test::MiB});
    stash->largeFiles.minBytes = 2 * ormelin::test::MiB;
    stash->scan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stash->phaseName() == "ready"; }, 20000));
    EXPECT_EQ(weekly().scansRun, 1);
    stash->toggle(big.string());
    // The spy is connected before trashSelected, so a finish that comes quickly is not missed.
    QSignalSpy moved(stash.get(), &storage::StashCoordinator::trashFinished);
    stash->trashSelected();
    ASSERT_TRUE(QTest::qWaitFor([&] { return moved.count() == 1; }, 10000));
    ASSERT_EQ(activity().size(), 1u);
    EXPECT_EQ(activity()[0].module, "Stash");
    // The expected detail comes from the same static builder, fed the freed bytes Stash reports
    // and a count of 1.
    EXPECT_EQ(activity()[0].detail,
              DashboardRecording::stashActivity(stash->lastTrashOutcome().freedBytes, 1).detail);
    EXPECT_EQ(weekly().bytesFreed, 0);  // in the Trash

    const auto folder = env.home() / "Projects";
    env.addHome({"Projects/build.log", 64 * ormelin::test::KiB});
    diskMap->startScan(folder);
    ASSERT_TRUE(QTest::qWaitFor([&] { return diskMap->phaseName() == "ready"; }, 10000));
    // The Disk Map scan is the second scan of the week, after Stash's.
    EXPECT_EQ(weekly().scansRun, 2);
    const auto children = diskMap->focused().children();
    // Only build.log lies under Projects, so the focused folder has exactly one child to select.
    ASSERT_EQ(children.size(), 1u);
    diskMap->toggle(children[0].id());
    const auto before = weekly().bytesFreed;
    diskMap->trashSelected();  // the move runs on a worker
    // Waits for the move to end and for its entry, which arrives as the second one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !diskMap->isTrashing() && activity().size() == 2u; }, 10000));
    EXPECT_EQ(activity()[0].module, "Disk Map");
    EXPECT_EQ(activity()[0].detail, DashboardRecording::diskMapActivity(diskMap->lastFreedBytes(), 1).detail);
    // What Disk Map moves goes to the Trash, so the week's freed bytes do not change.
    EXPECT_EQ(weekly().bytesFreed, before);
}

TEST_F(DashboardRecordingTest, AppsScanUninstallAndOrphanMoveAreRecorded)
{
    const auto paint = apps::test::addBundle(
        env.systemRoot(), {.path = "Applications/Paint.app", .info = apps::test::appInfo("com.example.Paint", "Paint")});
    env.addHome({"Library/Application Support/com.example.Gone/data.bin", 300 * ormelin::test::KiB});  // big enough to list
    applications->scan();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return applications->stateKind() == apps::ApplicationsCoordinator::StateKind::ready; }, 10000));
    EXPECT_EQ(weekly().scansRun, 1);

    applications->toggleApp(std::string("com.example.Paint"));
    auto uninstalling = applications->uninstallSelected();
    ASSERT_TRUE(QTest::qWaitFor([&] { return uninstalling.isReady(); }, 10000));
    ASSERT_FALSE(platform::exists(paint));
    ASSERT_EQ(activity().size(), 1u);
    EXPECT_EQ(activity()[0].title, "Uninstalled \u201CPaint\u201D");
    // Checked before the detail, so the entry cannot pass with a size of zero.
    EXPECT_GT(applications->lastFreedBytes(), 0);
    EXPECT_EQ(activity()[0].detail, ui::formatByteCount(applications->lastFreedBytes()) + " moved to the Trash");
    EXPECT_EQ(weekly().bytesFreed, 0);  // the bundle is in the Trash

    ASSERT_TRUE(QTest::qWaitFor([&] { return !applications->orphans().empty(); }, 10000));  // the search after it
    const auto orphans = applications->orphans();
    const auto gone = std::find_if(orphans.begin(), orphans.end(),
                                   [](const auto& orphan) { return orphan.inferredBundleID == "com.example.Gone"; });
    ASSERT_NE(gone, orphans.end());
    // Leftovers moved now go to the Trash, so the freed total must stay at this value.
    const auto before = weekly().bytesFreed;
    applications->toggleOrphan(gone->id);
    auto moving = applications->trashSelectedOrphans();
    ASSERT_TRUE(QTest::qWaitFor([&] { return moving.isReady(); }, 10000));
    ASSERT_EQ(activity().size(), 2u);
    EXPECT_EQ(activity()[0].detail, DashboardRecording::orphansActivity(gone->sizeBytes, 1).detail);
    EXPECT_EQ(weekly().bytesFreed, before);
    EXPECT_EQ(weekly().scansRun, 1);  // the leftover search after the uninstall is no scan of the user's

    // An uninstall that could remove nothing is no entry.
    emit applications->uninstallFinished(0, 0, {}, 0, 0);
    EXPECT_EQ(activity().size(), 2u);
    // One that kept its app but moved the app's leftovers is, as its report says it.
    emit applications->uninstallFinished(1'300'000, 0, {}, 3, 0);
    ASSERT_EQ(activity().size(), 3u);
    EXPECT_EQ(activity()[0].title, "Nothing was uninstalled");
    EXPECT_EQ(activity()[0].detail, ui::formatByteCount(1'300'000) + " moved to the Trash");
    EXPECT_EQ(weekly().bytesFreed, before);
}

// A session as a user has one, through the coordinators the window uses: a package and a
// Flatpak uninstalled with their leftovers, a Deep Clean of one category, the Trash emptied
// from Deep Clean, "Clean All", a large file moved from Stash. The record then agrees with
// what the package tools were asked to do and with what the Trash holds: the week's freed
// bytes are what the package manager and Flatpak removed plus what the emptying deleted,
// each byte once; every entry says what went to the Trash apart from what went for good.
TEST(DashboardRecord, AfterASessionTheRecordAgreesWithThePackageToolsAndTheTrash)
{
    namespace fs = std::filesystem;
    // The fixture puts a fake apt-get and pkexec in fakeBin, and a flatpak that records its
    // arguments, so the test can read back what each tool was asked to do.
    apps::test::LinuxAppsFixture f;
    auto& env = f.env;
    f.fakeAptGet("editor: editor");
    f.fakePkexec();
    ormelin::test::writeRecordingProgram(f.fakeBin, "flatpak");
    const auto trash = env.home() / ".local/share/Trash";

    auto recorder = std::make_shared<system::DashboardRecorder>(env.environment());
    auto registry = std::make_shared<cleanup::ScannerRegistry>(env.environment(), cleanup::test::nothingRunning());
    cleanup::CleanupCoordinator deepClean(std::make_shared<cleanup::ScanEngine>(registry), env.environment());
    deepClean.setCleanedPause(1ms);
    apps::ApplicationsCoordinator applications(env.environment());
    applications.setProgramSearchPath({f.fakeBin});
    storage::StashCoordinator stash(env.environment());
    // Only Deep Clean, Apps and Stash feed this recording; the other sources are left out.
    DashboardRecording recording({.cleanup = &deepClean, .applications = &applications, .stash = &stash}, recorder);
    const auto entries = [&] { return recorder->activity(); };
    // Runs a Deep Clean scan and a clean of the categories to their end; the clean's report.
    const auto scanAndClean = [&](std::vector<CleanupCategory> categories) {
        deepClean.startScan();
        EXPECT_TRUE(QTest::qWaitFor([&] { return deepClean.state().is<CleanupState::Ready>(); }, 10000));
        auto report = std::make_shared<std::optional<cleanup::CleanReport>>();
        auto done = std::make_shared<bool>(false);
        [](cleanup::CleanupCoordinator* c, std::vector<CleanupCategory> which,
           std::shared_ptr<std::optional<cleanup::CleanReport>> out, std::shared_ptr<bool> ended) -> QCoro::Task<> {
            auto clean = c->clean(std::move(which));
            *out = co_await clean;
            *ended = true;
        }(&deepClean, std::move(categories), report, done);
        EXPECT_TRUE(QTest::qWaitFor([&] { return *done; }, 10000));
        // If the clean never ended, an empty report is returned, so the checks that follow fail
        // instead of value() throwing.
        return report->value_or(cleanup::CleanReport{});
    };

    // 1. Uninstall a package and a Flatpak, each with its leftovers.
    applications.scan();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return applications.stateKind() == apps::ApplicationsCoordinator::StateKind::ready; }, 10000));
    std::vector<apps::InstalledApp> chosen;
    for (const auto& app : applications.apps())
        if (app.name == "Editor" || app.name == "Notes")
            chosen.push_back(app);
    ASSERT_EQ(chosen.size(), 2u);
    const auto plans = QCoro::waitFor(applications.planRemovals(chosen));
    apps::ConfirmedPlans confirmed;
    std::set<std::string> ids;
    // plans come back in the order of chosen, so index i pairs each app's id with its own plan.
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        confirmed[chosen[i].id] = plans[i];
        ids.insert(chosen[i].id);
    }
    const std::int64_t packageBytes = 2000 * 1024;  // editor's Installed-Size
    const std::int64_t flatpakBytes = apps::itemAllocatedSize(f.notes);
    applications.setSelectedAppIDs(ids);
    auto uninstalling = applications.uninstallSelected(confirmed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return uninstalling.isReady(); }, 10000));
    ASSERT_TRUE(applications.lastOutcome().failures.empty());
    // What the tools were asked to remove, and what went to the Trash instead.
    EXPECT_NE(ormelin::test::readText(f.fakeBin / "apt-get.args").find("remove"), std::string::npos);
    EXPECT_NE(ormelin::test::readText(f.fakeBin / "flatpak.args").find("org.example.Notes"), std::string::npos);
    // What was freed minus what the package tools removed is what went to the Trash as leftovers.
    const auto leftovers = applications.lastOutcome().freedBytes - applications.lastOutcome().removedBytes;
    EXPECT_EQ(applications.lastOutcome().removedBytes, packageBytes + flatpakBytes);
    EXPECT_GT(leftovers, 0);
    for (const auto& item : {f.editorConfig, f.editorCache, f.notesData})
        EXPECT_TRUE(platform::exists(f.trashed(item))) << item;
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0].title, "Uninstalled 2 apps");
    EXPECT_EQ(entries()[0].detail, ui::formatByteCount(leftovers) + " moved to the Trash \u00B7 " +
                                       ui::formatByteCount(packageBytes + flatpakBytes) + " freed");
    EXPECT_EQ(recorder->weekly().bytesFreed, packageBytes + flatpakBytes);

    // 2. A Deep Clean of the caches: into the Trash, nothing freed.
    env.addHome({"Library/Caches/com.example.one/blob.bin", 3 * ormelin::test::MiB});
    const auto cleaned = scanAndClean({CleanupCategory::systemJunk});
    EXPECT_EQ(cleaned.deletedBytes, 0);
    EXPECT_GT(cleaned.trashedBytes(), 0);
    EXPECT_EQ(recorder->weekly().bytesFreed, packageBytes + flatpakBytes);

    // 3. The Trash emptied from Deep Clean: what it held is freed now, once.
    const auto held = platform::treeAllocatedSize(trash / "files", {}, true)
                      + platform::treeAllocatedSize(trash / "info", {}, true);
    const auto emptied = scanAndClean({CleanupCategory::trashBins});
    EXPECT_EQ(emptied.deletedBytes, held);
    EXPECT_EQ(emptied.trashedBytes(), 0);
    EXPECT_TRUE(platform::listDirectory(trash / "files").empty());
    EXPECT_EQ(entries()[0].detail, platform::countedText(emptied.itemCount, "item", "items") + " \u00B7 " +
                                       ui::formatByteCount(held) + " freed");
    EXPECT_EQ(recorder->weekly().bytesFreed, packageBytes + flatpakBytes + held);

    // 4. "Clean All": new caches and logs, one clean, one entry with the total.
    env.addHome({"Library/Caches/com.example.two/blob.bin", 2 * ormelin::test::MiB});
    env.addHome({"Library/Logs/com.example.three/run.log", 1 * ormelin::test::MiB});
    // Built from the category table's inCleanAll flags, so it covers what "Clean All" cleans.
    std::vector<CleanupCategory> cleanAll;
    for (const auto& row : cleanup::cleanupCategories)
        if (row.inCleanAll)
            cleanAll.push_back(row.category);
    const auto all = scanAndClean(cleanAll);
    EXPECT_EQ(all.deletedBytes, 0);
    EXPECT_EQ(entries()[0].detail, platform::countedText(all.itemCount, "item", "items") + " \u00B7 " +
                                       ui::formatByteCount(all.trashedBytes()) + " moved to the Trash");

    // 5. A large file moved from Stash.
    const auto big = env.addHome({"Documents/big.bin", 3 * ormelin::test::MiB});
    stash.largeFiles.minBytes = 2 * ormelin::test::MiB;
    stash.scan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stash.phaseName() == "ready"; }, 20000));
    stash.toggle(big.string());
    QSignalSpy moved(&stash, &storage::StashCoordinator::trashFinished);
    stash.trashSelected();
    ASSERT_TRUE(QTest::qWaitFor([&] { return moved.count() == 1; }, 10000));
    const auto stashed = stash.lastTrashOutcome().freedBytes;

    // The Trash holds what was moved since it was emptied, as the entries said, and the week
    // freed what the package tools removed and the emptying deleted.
    EXPECT_EQ(platform::treeAllocatedSize(trash / "files", {}, true), all.trashedBytes() + stashed);
    EXPECT_EQ(recorder->weekly().bytesFreed, packageBytes + flatpakBytes + held);
    const auto list = entries();
    // Five entries: the uninstall, the three cleans and the Stash move.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].module, "Stash");
    EXPECT_EQ(list[0].detail, "1 item \u00B7 " + ui::formatByteCount(stashed) + " moved to the Trash");
}

TEST(DashboardRecordingTexts, EntriesSayWhatWasDone)
{
    struct Case {
        DashboardRecording::Activity activity;
        const char* module;
        QString title;
        QString detail;
        const char* symbol;
    };
    const QString mb = ui::formatByteCount(2'000'000);
    const QString kb = ui::formatByteCount(303'000);
    using cleanup::CleanReport;
    // moved deletes nothing, so all 2'000'000 bytes are in the Trash. emptied deletes all 303'000
    // bytes, so they are freed. both reclaims 2'303'000 of which 303'000 are deleted, which leaves
    // 2'000'000 moved (mb) and 303'000 freed (kb).
    const CleanReport moved{.reclaimedBytes = 2'000'000, .itemCount = 1};
    const CleanReport emptied{.reclaimedBytes = 303'000, .itemCount = 2, .deletedBytes = 303'000, .deletedCount = 2};
    const CleanReport both{.reclaimedBytes = 2'303'000, .itemCount = 4, .deletedBytes = 303'000, .deletedCount = 1};
    const Case cases[] = {
        {DashboardRecording::deepCleanActivity(moved), "Deep Clean", "Deep Clean",
         "1 item \u00B7 " + mb + " moved to the Trash", "sparkles"},
        // Trash entries removed cannot be put back: they are not said to be in the Trash.
        {DashboardRecording::deepCleanActivity(emptied), "Deep Clean", "Deep Clean",
         "2 items \u00B7 " + kb + " freed", "sparkles"},
        {DashboardRecording::quickBoostActivity(both), "Quick Boost", "Quick Boost care",
         "4 items \u00B7 " + mb + " moved to the Trash \u00B7 " + kb + " freed", "bolt.fill"},
        // What the package manager removed is gone for good; only the leftovers are in the Trash.
        {DashboardRecording::uninstallActivity({.movedCount = 2, .movedBytes = 303'000, .freedCount = 1,
                                                .freedBytes = 2'000'000},
                                               {"GNU Image Manipulation Program"}),
         "Apps", "Uninstalled \u201CGNU Image Manipulation Program\u201D", kb + " moved to the Trash \u00B7 " + mb + " freed",
         "square.grid.2x2.fill"},
        {DashboardRecording::uninstallActivity({.freedCount = 1, .freedBytes = 2'000'000}, {"Paint"}), "Apps",
         "Uninstalled \u201CPaint\u201D", mb + " freed", "square.grid.2x2.fill"},
        // A leftover that takes no block is still an item that went to the Trash.
        {DashboardRecording::uninstallActivity({.movedCount = 1, .freedCount = 1, .freedBytes = 2'000'000},
                                               {"Mousepad"}),
         "Apps", "Uninstalled \u201CMousepad\u201D", "Zero KB moved to the Trash \u00B7 " + mb + " freed", "square.grid.2x2.fill"},
        {DashboardRecording::uninstallActivity({.movedCount = 2, .movedBytes = 2'000'000}, {"Paint", "Notes"}), "Apps",
         "Uninstalled 2 apps", mb + " moved to the Trash", "square.grid.2x2.fill"},
        {DashboardRecording::orphansActivity(2'000'000, 3), "Apps", "Removed leftovers",
         "3 items \u00B7 " + mb + " moved to the Trash", "square.grid.2x2.fill"},
        {DashboardRecording::stashActivity(2'000'000, 1), "Stash", "Stash cleanup",
         "1 item \u00B7 " + mb + " moved to the Trash", "shippingbox.fill"},
        {DashboardRecording::diskMapActivity(2'000'000, 2), "Disk Map", "Disk Map cleanup",
         "2 items \u00B7 " + mb + " moved to the Trash", "internaldrive.fill"},
        {DashboardRecording::toolActivity(system::ToolItem::emptyAllTrashes, "All trashes emptied."), "Toolkit",
         "Empty All Trashes", "All trashes emptied.", "trash.fill"},
        {DashboardRecording::toolActivity(system::ToolItem::emptyAllTrashes, "All trashes emptied.", 2'000'000),
         "Toolkit", "Empty All Trashes", mb + " freed \u00B7 All trashes emptied.", "trash.fill"},
    };
    // Every field is compared, so a wrong module, symbol or wording fails the row that names its
    // title.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(c.activity.module, QString::fromUtf8(c.module));
        EXPECT_EQ(c.activity.title, c.title);
        EXPECT_EQ(c.activity.detail, c.detail);
        EXPECT_EQ(c.activity.symbol, QString::fromUtf8(c.symbol));
    }
}

}  // namespace
}  // namespace ormelin::app
