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

class FixedScanner : public cleanup::JunkScanner {
public:
    FixedScanner(CleanupCategory category, std::vector<JunkNode> nodes) : category_(category), nodes_(std::move(nodes)) {}
    CleanupCategory category() const override { return category_; }
    std::vector<JunkNode> scan(const cleanup::LocationCallback&, std::stop_token) override { return nodes_; }

private:
    CleanupCategory category_;
    std::vector<JunkNode> nodes_;
};

class DashboardRecordingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.addProc({"meminfo", Text{"MemTotal: 10000 kB\nMemFree: 100 kB\nMemAvailable: 4000 kB\n"}});
        env.addProc({"stat", Text{"cpu 0 0 0 0\ncpu0 0 0 0 0\n"}});
        const auto agents = env.home() / "Library/LaunchAgents";
        system::test::writeAgent(agents, "com.odd.plist", system::test::agent("com.odd", true, "/opt/odd"));
        system::test::writeAgent(agents, "com.odder.plist", system::test::agent("com.odder", false, "/tmp/odder"));

        std::vector<JunkNode> caches{file("Library/Caches/a.bin", 8 * ormelin::test::KiB), file("Library/Caches/b.bin", 4 * ormelin::test::KiB)};
        auto registry = std::make_shared<cleanup::ScannerRegistry>(std::vector<std::shared_ptr<cleanup::JunkScanner>>{
            std::make_shared<FixedScanner>(CleanupCategory::systemJunk, caches),
            std::make_shared<FixedScanner>(CleanupCategory::downloads,
                                           std::vector<JunkNode>{file("Downloads/old.dmg", 16 * ormelin::test::KiB)})});
        deepClean = std::make_unique<cleanup::CleanupCoordinator>(std::make_shared<cleanup::ScanEngine>(registry),
                                                                  env.environment());
        deepClean->setCleanedPause(1ms);
        tuneUp = std::make_unique<system::PerformanceCoordinator>(env.environment());
        tuneUp->setReliefRefreshDelay(1ms);
        quickBoost = std::make_unique<system::QuickBoostCoordinator>(
            deepClean.get(), tuneUp.get(), [](std::int64_t bytes) { return ui::formatByteCount(bytes); });
        quickBoost->setPollInterval(2ms);
        quickBoost->setFindingsRebuildDelay(2ms);
        quickBoost->setMemoryRelief([] {});
        toolkit = std::make_unique<system::ToolkitCoordinator>(
            [this](platform::HousekeepingCommand) {
                return toolFails ? platform::CommandOutcome::failed(1, "") : platform::CommandOutcome::done();
            },
            [] { return std::int64_t(0); }, [](std::int64_t) { return QString(); });
        stash = std::make_unique<storage::StashCoordinator>(env.environment());
        diskMap = std::make_unique<storage::DiskMapCoordinator>(env.environment());
        applications = std::make_unique<apps::ApplicationsCoordinator>(env.environment());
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

    void TearDown() override
    {
        recording.reset();
        quickBoost.reset();
        QThreadPool::globalInstance()->waitForDone();
    }

    JunkNode file(const std::string& relative, std::int64_t bytes)
    {
        const auto path = env.addHome({relative, bytes});
        return JunkNode{.url = path, .displayName = relative, .sizeBytes = bytes, .isSelected = true};
    }

    system::WeeklyStats weekly() const { return recorder->weekly(); }
    std::vector<system::ActivityEntry> activity() const { return recorder->activity(); }

    ormelin::test::TestEnvironment env;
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
};

TEST_F(DashboardRecordingTest, DeepCleanScanAndCleanAreRecorded)
{
    deepClean->startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return deepClean->state().is<CleanupState::Ready>(); }, 5000));
    EXPECT_EQ(weekly().scansRun, 1);
    const auto selected = cleanup::selectedBytes(deepClean->results()->at(CleanupCategory::systemJunk));

    auto clean = deepClean->clean(CleanupCategory::systemJunk);
    ASSERT_TRUE(QTest::qWaitFor([&] { return clean.isReady(); }, 5000));
    EXPECT_EQ(weekly().bytesFreed, selected);
    EXPECT_EQ(weekly().scansRun, 1);  // the return to the results after the report is no scan
    ASSERT_EQ(activity().size(), 1u);
    EXPECT_EQ(activity()[0].module, "Deep Clean");
    EXPECT_EQ(activity()[0].detail, DashboardRecording::deepCleanActivity(selected, 2).detail);
}

TEST_F(DashboardRecordingTest, AQuickScanCountsOnceAndItsCareIsOneEntry)
{
    quickBoost->startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return quickBoost->state().kind == QuickBoostState::Kind::ready; }, 5000));
    // One scan, not three; the inspection found the two suspicious agents.
    EXPECT_EQ(weekly().scansRun, 1);
    EXPECT_EQ(weekly().threatsFound, 2);
    const auto selected = deepClean->totalSelectedBytes();

    quickBoost->careAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return quickBoost->state().kind == QuickBoostState::Kind::cared; }, 5000));
    EXPECT_EQ(weekly().bytesFreed, selected);
    ASSERT_EQ(activity().size(), 1u);  // the two category cleans it ran are not recorded apart
    EXPECT_EQ(activity()[0].module, "Quick Boost");
    EXPECT_EQ(activity()[0].title, "Quick Boost care");
    EXPECT_EQ(activity()[0].detail, "Reclaimed " + ui::formatByteCount(selected) + " \u00B7 3 items");
    EXPECT_EQ(activity()[0].symbol, "bolt.fill");
}

TEST_F(DashboardRecordingTest, AnInspectionOfItsOwnCountsAScanAndItsThreats)
{
    tuneUp->startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tuneUp->isInspecting(); }, 5000));
    ASSERT_TRUE(tuneUp->state().isReady());
    EXPECT_EQ(weekly().scansRun, 1);
    EXPECT_EQ(weekly().threatsFound, 2);
    EXPECT_TRUE(activity().empty());
}

TEST_F(DashboardRecordingTest, AToolThatSucceededIsAnEntryAndOneThatFailedIsNot)
{
    toolkit->run(system::ToolItem::flushDNS);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !activity().empty(); }, 5000));
    EXPECT_EQ(activity()[0].module, "Toolkit");
    EXPECT_EQ(activity()[0].title, "Flush DNS");
    EXPECT_EQ(activity()[0].detail, "DNS cache flushed.");
    EXPECT_EQ(activity()[0].symbol, "wind");

    toolFails = true;
    toolkit->run(system::ToolItem::reindexSpotlight);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return toolkit->status().at(system::ToolItem::reindexSpotlight).kind == system::ToolStatus::Kind::failure; },
        5000));
    EXPECT_EQ(activity().size(), 1u);
    EXPECT_EQ(weekly().bytesFreed, 0);
}

QMutex systemWarningsLock;
QStringList* systemWarnings = nullptr;

void recordSystemWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QMutexLocker lock(&systemWarningsLock);
    if (systemWarnings && type == QtWarningMsg && context.category && QLatin1String(context.category) == "ormelin.system")
        systemWarnings->append(message);
}

// A record that cannot be written (the disk of the settings is full) is not passed over:
// the failure is logged with what was lost, and the Dashboard is told, once.
TEST_F(DashboardRecordingTest, ARecordThatCannotBeSavedIsReported)
{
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
    QSignalSpy notSaved(recording.get(), &DashboardRecording::recordNotSavedChanged);
    EXPECT_FALSE(recording->recordNotSaved());

    toolkit->run(system::ToolItem::flushDNS);
    const bool reported = QTest::qWaitFor([&] { return recording->recordNotSaved(); }, 5000);
    qInstallMessageHandler(previous);
    {
        QMutexLocker lock(&systemWarningsLock);
        systemWarnings = nullptr;
    }
    ASSERT_TRUE(reported);
    EXPECT_EQ(notSaved.count(), 1);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages[0].startsWith("Could not save the Dashboard's record in " + QString::fromStdString(
                                           (env.home() / ".config/Ormelin/Ormelin.conf").native())))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("Flush DNS")) << messages[0].toStdString();
}

TEST_F(DashboardRecordingTest, StashAndDiskMapMovesAreRecorded)
{
    const auto big = env.addHome({"Downloads/big.bin", 3 * ormelin::test::MiB});
    stash->largeFiles.minBytes = 2 * ormelin::test::MiB;
    stash->scan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stash->phaseName() == "ready"; }, 20000));
    EXPECT_EQ(weekly().scansRun, 1);
    stash->toggle(big.string());
    QSignalSpy moved(stash.get(), &storage::StashCoordinator::trashFinished);
    stash->trashSelected();
    ASSERT_TRUE(QTest::qWaitFor([&] { return moved.count() == 1; }, 10000));
    ASSERT_EQ(activity().size(), 1u);
    EXPECT_EQ(activity()[0].module, "Stash");
    EXPECT_EQ(weekly().bytesFreed, stash->lastTrashOutcome().freedBytes);

    const auto folder = env.home() / "Projects";
    env.addHome({"Projects/build.log", 64 * ormelin::test::KiB});
    diskMap->startScan(folder);
    ASSERT_TRUE(QTest::qWaitFor([&] { return diskMap->phaseName() == "ready"; }, 10000));
    EXPECT_EQ(weekly().scansRun, 2);
    const auto children = diskMap->focused().children();
    ASSERT_EQ(children.size(), 1u);
    diskMap->toggle(children[0].id());
    const auto before = weekly().bytesFreed;
    diskMap->trashSelected();  // the move runs on a worker
    ASSERT_TRUE(QTest::qWaitFor([&] { return !diskMap->isTrashing() && activity().size() == 2u; }, 10000));
    EXPECT_EQ(activity()[0].module, "Disk Map");
    EXPECT_EQ(activity()[0].detail, DashboardRecording::diskMapActivity(diskMap->lastFreedBytes(), 1).detail);
    EXPECT_EQ(weekly().bytesFreed, before + diskMap->lastFreedBytes());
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
    EXPECT_EQ(activity()[0].title, "Uninstalled Paint");
    EXPECT_EQ(weekly().bytesFreed, applications->lastFreedBytes());
    EXPECT_GT(weekly().bytesFreed, 0);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !applications->orphans().empty(); }, 10000));  // the search after it
    const auto orphans = applications->orphans();
    const auto gone = std::find_if(orphans.begin(), orphans.end(),
                                   [](const auto& orphan) { return orphan.inferredBundleID == "com.example.Gone"; });
    ASSERT_NE(gone, orphans.end());
    const auto before = weekly().bytesFreed;
    applications->toggleOrphan(gone->id);
    auto moving = applications->trashSelectedOrphans();
    ASSERT_TRUE(QTest::qWaitFor([&] { return moving.isReady(); }, 10000));
    ASSERT_EQ(activity().size(), 2u);
    EXPECT_EQ(activity()[0].detail, DashboardRecording::orphansActivity(gone->sizeBytes, 1).detail);
    EXPECT_EQ(weekly().bytesFreed, before + gone->sizeBytes);
    EXPECT_EQ(weekly().scansRun, 1);  // the leftover search after the uninstall is no scan of the user's

    // An uninstall that could remove nothing is no entry.
    emit applications->uninstallFinished(0, {});
    EXPECT_EQ(activity().size(), 2u);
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
    const Case cases[] = {
        {DashboardRecording::deepCleanActivity(2'000'000, 1), "Deep Clean", "Deep Clean",
         "Cleaned " + mb + " \u00B7 1 item", "sparkles"},
        {DashboardRecording::quickBoostActivity(2'000'000, 4), "Quick Boost", "Quick Boost care",
         "Reclaimed " + mb + " \u00B7 4 items", "bolt.fill"},
        {DashboardRecording::uninstallActivity(2'000'000, {"Paint"}), "Apps", "Uninstalled Paint",
         mb + " moved to the Trash", "square.grid.2x2.fill"},
        {DashboardRecording::uninstallActivity(2'000'000, {"Paint", "Notes"}), "Apps", "Uninstalled 2 apps",
         mb + " moved to the Trash", "square.grid.2x2.fill"},
        {DashboardRecording::orphansActivity(2'000'000, 3), "Apps", "Removed leftovers",
         "3 items \u00B7 " + mb + " moved to the Trash", "square.grid.2x2.fill"},
        {DashboardRecording::stashActivity(2'000'000, 1), "Stash", "Stash cleanup",
         "1 item \u00B7 " + mb + " moved to the Trash", "shippingbox.fill"},
        {DashboardRecording::diskMapActivity(2'000'000, 2), "Disk Map", "Disk Map cleanup",
         "2 items \u00B7 " + mb + " moved to the Trash", "internaldrive.fill"},
        {DashboardRecording::toolActivity(system::ToolItem::emptyAllTrashes, "All trashes emptied."), "Toolkit",
         "Empty All Trashes", "All trashes emptied.", "trash.fill"},
    };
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
