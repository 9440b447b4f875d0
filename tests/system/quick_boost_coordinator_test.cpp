/*
 * Tests the quick boost coordinator. It runs a Deep Clean scan and a Tune Up inspection, waits for
 * both to settle, and turns their results into three findings: junk, performance and hygiene. The
 * fixture supplies fake junk scanners whose results, failures and blocking the test controls, a
 * fixture /proc and two launch agents. It wires the three coordinators with millisecond delays, a
 * fixed clock and a counted memory relief. The tests follow the state through idle, scanning,
 * ready, caring, cared and error, covering single-finding care, care-all and its Trash accounting,
 * the wait limit, and release during a scan.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include "cleanup/engine/junk_scanner.h"
#include "cleanup/engine/scanner_registry.h"
#include "cleanup/engine/trash_scanner.h"
#include "launch_agent_fixtures.h"
#include "platform/file_system.h"
#include "support/test_environment.h"
#include "system/quick_boost_coordinator.h"

namespace ormelin::system {
namespace {

using namespace std::chrono_literals;
using cleanup::CleanupCategory;
using cleanup::CleanupState;
using cleanup::JunkNode;
using BoostKind = QuickBoostState::Kind;
using ormelin::test::Text;

// A junk scanner whose result the test sets; it can fail, or wait until the test lets it go.
class FakeScanner : public cleanup::JunkScanner {
public:
    explicit FakeScanner(CleanupCategory category) : category_(category) {}
    CleanupCategory category() const override { return category_; }
    // Runs on a worker thread. When held, it blocks on the gate until the test releases it; then
    // it throws the failure text if one is set, or returns the set nodes.
    std::vector<JunkNode> scan(const cleanup::LocationCallback&, std::stop_token) override
    {
        if (held)
            gate.acquire();
        if (!failure.empty())
            throw std::runtime_error(failure);
        return nodes;
    }

    std::vector<JunkNode> nodes;
    std::string failure;
    // Atomic because the test sets it on the main thread while a worker thread reads it in scan.
    std::atomic<bool> held{false};
    QSemaphore gate;

private:
    CleanupCategory category_;
};

class QuickBoostCoordinatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The environment clock sits at 1'800'000'000 seconds and the coordinator clock at
        // 1'900'000'000, so lastScanAt shows which clock was used.
        env.setNow(std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000)));
        // 10000 kB in total with 4000 kB available leaves 6000 kB in use: the "RAM 60%" of the
        // performance finding.
        env.addProc({"meminfo", Text{"MemTotal: 10000 kB\nMemFree: 100 kB\nMemAvailable: 4000 kB\n"}});
        env.addProc({"stat", Text{"cpu 0 0 0 0\ncpu0 0 0 0 0\n"}});
        // Pid 7 has 30 resident pages and is the only process, so "big one" is named as the top
        // process in the performance detail.
        env.addProc({"7/statm", Text{"1 30\n"}});
        env.addProc({"7/comm", Text{"big one\n"}});
        const auto agents = env.home() / "Library/LaunchAgents";
        // These two agents are what the hygiene finding reports as "2 suspicious".
        test::writeAgent(agents, "com.odd.plist", test::agent("com.odd", true, "/opt/odd"));
        test::writeAgent(agents, "com.odder.plist", test::agent("com.odder", false, "/tmp/odder"));

        caches = std::make_shared<FakeScanner>(CleanupCategory::systemJunk);
        downloads = std::make_shared<FakeScanner>(CleanupCategory::downloads);
        // Two selected cache files of 8 and 4 KiB and one 16 KiB download: the three items a full
        // clean moves to the Trash.
        caches->nodes = {file("Library/Caches/a.bin", 8 * ormelin::test::KiB), file("Library/Caches/b.bin", 4 * ormelin::test::KiB)};
        downloads->nodes = {file("Downloads/old.dmg", 16 * ormelin::test::KiB)};
        buildCoordinators({caches, downloads});
    }

    void buildCoordinators(std::vector<std::shared_ptr<cleanup::JunkScanner>> scanners)
    {
        // Destroyed before the other two coordinators, whose raw pointers it holds, so it never
        // outlives them.
        quickBoost.reset();
        tuneUp.reset();
        deepClean.reset();
        auto registry = std::make_shared<cleanup::ScannerRegistry>(std::move(scanners));
        deepClean = std::make_unique<cleanup::CleanupCoordinator>(std::make_shared<cleanup::ScanEngine>(registry),
                                                                  env.environment());
        deepClean->setCleanedPause(1ms);
        tuneUp = std::make_unique<PerformanceCoordinator>(env.environment());
        tuneUp->setReliefRefreshDelay(1ms);
        // The size formatter writes the bare number of bytes, so a junk metric can be checked
        // against QString::number of a byte total.
        quickBoost = std::make_unique<QuickBoostCoordinator>(deepClean.get(), tuneUp.get(),
                                                             [](std::int64_t bytes) { return QString::number(bytes); });
        quickBoost->setPollInterval(2ms);
        quickBoost->setFindingsRebuildDelay(2ms);
        // The memory relief only counts calls, so tests check how often memory is freed without
        // touching the machine.
        quickBoost->setMemoryRelief([this] { ++reliefs; });
        quickBoost->setClock([] { return std::chrono::system_clock::time_point(std::chrono::seconds(1'900'000'000)); });
    }

    void TearDown() override
    {
        // Releasing the gates unblocks any scanner still held. Draining the thread pool lets every
        // worker finish before the coordinators it reports to are destroyed.
        caches->gate.release(10);
        downloads->gate.release(10);
        quickBoost.reset();
        QThreadPool::globalInstance()->waitForDone();
        tuneUp.reset();
        deepClean.reset();
    }

    JunkNode file(const std::string& relative, std::int64_t bytes)
    {
        // The file is written into the fixture home, so a clean has a real file to move; the node
        // starts selected.
        const auto path = env.addHome({relative, bytes});
        return JunkNode{.url = path, .displayName = relative, .sizeBytes = bytes, .isSelected = true};
    }

    bool waitFor(BoostKind kind) { return QTest::qWaitFor([&] { return quickBoost->state().kind == kind; }, 20'000); }
    void scanToReady()
    {
        quickBoost->startScan();
        ASSERT_TRUE(waitFor(BoostKind::ready));
    }
    const QuickBoostFinding& finding(QuickBoostFindingKind kind)
    {
        // Findings are stored in the order of their kind's numeric value.
        return quickBoost->findings().at(std::size_t(kind));
    }
    std::int64_t allocated(const std::string& relative)
    {
        return platform::fileInfo(env.home() / relative)->allocatedSize;
    }

    ormelin::test::TestEnvironment env;
    std::shared_ptr<FakeScanner> caches;
    std::shared_ptr<FakeScanner> downloads;
    std::unique_ptr<cleanup::CleanupCoordinator> deepClean;
    std::unique_ptr<PerformanceCoordinator> tuneUp;
    std::unique_ptr<QuickBoostCoordinator> quickBoost;
    int reliefs = 0;
};

TEST_F(QuickBoostCoordinatorTest, ScanRunsBothSidesAndBuildsThreeFindings)
{
    EXPECT_EQ(quickBoost->state(), QuickBoostState::idle());
    quickBoost->startScan();
    // Scanning starts at once with the "Starting…" stage, before either side reports.
    EXPECT_EQ(quickBoost->state(), QuickBoostState::scanning("Starting\u2026"));
    quickBoost->startScan();  // ignored while scanning
    ASSERT_TRUE(waitFor(BoostKind::ready));

    ASSERT_EQ(quickBoost->findings().size(), 3u);
    const auto found = deepClean->totalFoundBytes();
    EXPECT_GT(found, 0);
    const auto& junk = finding(QuickBoostFindingKind::junk);
    EXPECT_EQ(junk.primaryMetric, QString::number(found));
    // The two categories may be listed in either order, so both joinings are accepted.
    EXPECT_TRUE(junk.detail == "Systemjunk \u00B7 Downloads" || junk.detail == "Downloads \u00B7 Systemjunk");
    EXPECT_EQ(junk.severity, QuickBoostSeverity::attention);
    const auto& performance = finding(QuickBoostFindingKind::performance);
    EXPECT_EQ(performance.primaryMetric, "RAM 60%");
    const auto snapshot = tuneUp->snapshot();
    ASSERT_TRUE(snapshot.has_value());
    const auto background = snapshot->loginItems.size() + snapshot->launchAgents.size();
    // The count adds login items and launch agents together.
    EXPECT_EQ(performance.detail.toStdString(), std::to_string(background) + " background items \u00B7 top: \u201Cbig one\u201D");
    EXPECT_EQ(performance.severity, QuickBoostSeverity::ok);
    const auto& hygiene = finding(QuickBoostFindingKind::hygiene);
    EXPECT_EQ(hygiene.primaryMetric, "2 suspicious");
    EXPECT_TRUE(hygiene.actionable);
    EXPECT_EQ(quickBoost->lastScanAt(), std::chrono::system_clock::time_point(std::chrono::seconds(1'900'000'000)));
}

TEST_F(QuickBoostCoordinatorTest, FailedSidesCountAsSettledAndSaySo)
{
    caches->failure = "Cannot read the caches.";
    // Overwriting stat with garbage makes the CPU reading fail, so Tune Up ends in an error.
    env.addProc({"stat", Text{"garbage\n"}});  // the CPU reading fails, so the inspection does
    scanToReady();
    EXPECT_TRUE(deepClean->state().is<CleanupState::Error>());
    EXPECT_TRUE(tuneUp->state().isError());
    const QString dash = QStringLiteral("\u2014");
    // A failed side counts as settled. Its finding shows a dash, is not actionable, and gives the
    // scan's error text; the failed inspection's findings just say "Not inspected.".
    EXPECT_EQ(finding(QuickBoostFindingKind::junk),
              (QuickBoostFinding{QuickBoostFindingKind::junk, dash, "Scan failed: Cannot read the caches.", false, dash,
                                 QuickBoostSeverity::attention}));
    for (auto kind : {QuickBoostFindingKind::performance, QuickBoostFindingKind::hygiene}) {
        EXPECT_EQ(finding(kind), (QuickBoostFinding{kind, dash, "Not inspected.", false, dash, QuickBoostSeverity::ok}));
    }
    EXPECT_TRUE(std::ranges::none_of(quickBoost->findings(), &QuickBoostFinding::actionable));
}

TEST_F(QuickBoostCoordinatorTest, WaitsForAScanAlreadyRunningAndUsesItsResult)
{
    caches->held = true;
    // Deep Clean's own scan starts first and is held. Quick boost waits for it instead of starting
    // another scan, and takes its result once it is released.
    deepClean->startScan();
    quickBoost->startScan();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return quickBoost->state() == QuickBoostState::scanning("Scanning junk files\u2026"); }, 10'000));
    caches->gate.release();
    ASSERT_TRUE(waitFor(BoostKind::ready));
    EXPECT_GT(deepClean->totalFoundBytes(), 0);
    EXPECT_EQ(finding(QuickBoostFindingKind::junk).primaryMetric, QString::number(deepClean->totalFoundBytes()));
}

TEST_F(QuickBoostCoordinatorTest, AScanThatNeverSettlesEndsAtTheWaitLimit)
{
    // The junk scan is held (as a scanner waiting on the system would be): the wait ends at
    // its limit with an error that says which side did not finish.
    caches->held = true;
    // Long enough for the inspection, which is not held, to finish on a loaded machine.
    quickBoost->setWaitLimit(5s);
    quickBoost->startScan();
    ASSERT_TRUE(waitFor(BoostKind::error));
    EXPECT_EQ(quickBoost->state().message,
              "The junk scan did not finish in time. Try again, or open Deep Clean or Tune Up to see it.");
    EXPECT_TRUE(quickBoost->findings().empty());
    // After a timeout there are no findings and no last scan time.
    EXPECT_FALSE(quickBoost->lastScanAt());

    // The next scan waits again, and ends in ready once both sides settle.
    caches->gate.release();
    // The held scan must drain before the retry. The hold is then lifted and the limit widened, so
    // the next scan can reach ready.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !deepClean->isScanRunning(); }, 5000));
    caches->held = false;
    quickBoost->setWaitLimit(std::chrono::minutes(10));
    scanToReady();
}

TEST_F(QuickBoostCoordinatorTest, CareAllCleansEveryCategoryAndCountsMovedItems)
{
    scanToReady();
    const auto selected = deepClean->totalSelectedBytes();
    quickBoost->careAll();
    EXPECT_EQ(quickBoost->state(), QuickBoostState::caring());
    quickBoost->startScan();  // ignored while caring
    ASSERT_TRUE(waitFor(BoostKind::cared));
    // Three files went to the Trash; the two suspicious agents are left alone.
    EXPECT_EQ(quickBoost->state(), QuickBoostState::cared(selected, 3));
    EXPECT_TRUE(platform::exists(env.home() / ".local/share/Trash/files/old.dmg"));
    EXPECT_TRUE(platform::exists(env.home() / "Library/LaunchAgents/com.odd.plist"));
    EXPECT_EQ(reliefs, 1);
    // The findings are rebuilt after the clean, so the junk finding no longer offers anything.
    EXPECT_EQ(finding(QuickBoostFindingKind::junk).detail, "Nothing to clean.");
}

TEST_F(QuickBoostCoordinatorTest, CareAllKeepsInTheTrashWhatItMovedThere)
{
    // The Trash Bins category is cleaned after the caches went to the Trash: only what the
    // scan measured in the Trash is removed, never the caches just moved there.
    const auto trash = env.home() / ".local/share/Trash";
    env.addHome({".local/share/Trash/files/old.iso", 32 * ormelin::test::KiB});
    env.addHome({".local/share/Trash/info/old.iso.trashinfo", Text{"[Trash Info]\nPath=/old.iso\n"}});
    // A real Trash scanner sits between caches and downloads. It measures the pre-existing old.iso
    // entry during the scan, so cleaning that category removes only the measured entry.
    buildCoordinators(
        {caches, std::make_shared<cleanup::TrashScanner>(CleanupCategory::trashBins, env.environment()), downloads});
    scanToReady();
    const auto* ready = deepClean->state().as<CleanupState::Ready>();
    ASSERT_TRUE(ready && ready->results.contains(CleanupCategory::trashBins));
    // The Trash category's total is deleted for good. The other two categories' selected bytes are
    // moved instead.
    const auto trashBytes = cleanup::totalBytes(ready->results.at(CleanupCategory::trashBins));
    const auto movedBytes = cleanup::selectedBytes(ready->results.at(CleanupCategory::systemJunk))
        + cleanup::selectedBytes(ready->results.at(CleanupCategory::downloads));

    quickBoost->careAll();
    ASSERT_TRUE(waitFor(BoostKind::cared));
    // Three files moved, one Trash entry removed for good: told apart, as the card says them.
    EXPECT_EQ(quickBoost->state(), QuickBoostState::cared({.reclaimedBytes = movedBytes + trashBytes,
                                                           .itemCount = 4,
                                                           .deletedBytes = trashBytes,
                                                           .deletedCount = 1}));
    EXPECT_FALSE(platform::exists(trash / "files/old.iso"));
    for (const char* name : {"a.bin", "b.bin", "old.dmg"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(platform::exists(trash / "files" / name));
        EXPECT_TRUE(platform::exists(trash / "info" / (std::string(name) + ".trashinfo")));
    }
}

TEST_F(QuickBoostCoordinatorTest, CareAllWithNothingSelected)
{
    scanToReady();
    // Clearing both categories' selections leaves care-all nothing to move. It still ends in cared
    // with zeros and still frees memory once.
    deepClean->setAllSelected(false, CleanupCategory::systemJunk);
    deepClean->setAllSelected(false, CleanupCategory::downloads);
    quickBoost->careAll();
    ASSERT_TRUE(waitFor(BoostKind::cared));
    EXPECT_EQ(quickBoost->state(), QuickBoostState::cared(0, 0));
    EXPECT_TRUE(platform::exists(env.home() / "Downloads/old.dmg"));
    EXPECT_EQ(reliefs, 1);
}

TEST_F(QuickBoostCoordinatorTest, CareAllWhileDeepCleanIsNotReady)
{
    caches->failure = "broken";
    scanToReady();
    // Deep Clean ended in an error, so there is nothing to clean. Care-all still ends in cared,
    // runs the relief, and the junk finding keeps the failure text.
    quickBoost->careAll();
    ASSERT_TRUE(waitFor(BoostKind::cared));
    EXPECT_EQ(quickBoost->state(), QuickBoostState::cared(0, 0));
    EXPECT_EQ(reliefs, 1);
    EXPECT_EQ(finding(QuickBoostFindingKind::junk).detail, "Scan failed: broken");
}

// One item of an early category cannot go to the Trash (here the Trash folder itself, as a
// mail folder this user may not move cannot): care-all still cleans every later category,
// and its result says what stayed and why instead of a plain "Done".
TEST_F(QuickBoostCoordinatorTest, CareAllGoesOnPastAnItemItCannotMoveAndSaysSo)
{
    env.addHome({".local/share/Trash/files/kept.bin", Text{"k"}});
    auto mail = std::make_shared<FakeScanner>(CleanupCategory::mailAttachments);
    // This node is the Trash folder itself, which cannot be moved into the Trash, so the second
    // category leaves it behind.
    mail->nodes = {JunkNode{.url = env.home() / ".local/share/Trash", .displayName = "Mail", .sizeBytes = 10,
                            .isSelected = true}};
    auto browsers = std::make_shared<FakeScanner>(CleanupCategory::browserCaches);
    browsers->nodes = {file("Library/Caches/Browser/blob", 4 * ormelin::test::KiB)};
    buildCoordinators({caches, mail, browsers, downloads});
    scanToReady();
    // Everything selected except the 10 bytes of the unmovable node.
    const auto movable = deepClean->totalSelectedBytes() - 10;

    quickBoost->careAll();
    ASSERT_TRUE(waitFor(BoostKind::cared));
    const auto& state = quickBoost->state();
    EXPECT_EQ(state.reclaimedBytes, movable);
    // a.bin, b.bin, blob and old.dmg were moved; the unmovable node is not counted.
    EXPECT_EQ(state.fixedItems, 4);
    ASSERT_EQ(state.left.size(), 1u);
    EXPECT_EQ(state.left[0].name, "Trash");
    EXPECT_NE(state.left[0].reason.find("could not be moved to the Trash"), std::string::npos) << state.left[0].reason;
    // The categories after the one that left an item were cleaned.
    for (const char* name : {"a.bin", "b.bin", "blob", "old.dmg"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(platform::exists(env.home() / ".local/share/Trash/files" / name));
    }
    EXPECT_TRUE(platform::exists(env.home() / ".local/share/Trash/files/kept.bin"));
    // What stayed is still junk that was found, not "Nothing to clean"; but it stays
    // unselected, so a clean would take nothing of it and none is offered.
    const auto& junk = finding(QuickBoostFindingKind::junk);
    // The 10 bytes that stayed are still reported as found junk.
    EXPECT_EQ(junk.primaryMetric, "10");
    EXPECT_EQ(junk.detail, "Nothing is selected to clean.");
    EXPECT_FALSE(junk.actionable);
    EXPECT_EQ(junk.severity, QuickBoostSeverity::ok);
    EXPECT_EQ(reliefs, 1);
}

TEST_F(QuickBoostCoordinatorTest, CareAllOnlyFromReady)
{
    // Care-all is asked for from idle, before any scan, and must be ignored.
    quickBoost->careAll();
    EXPECT_EQ(quickBoost->state(), QuickBoostState::idle());
    QTest::qWait(10);  // nothing is to happen: time for a care to start, were one asked for
    EXPECT_EQ(reliefs, 0);
}

TEST_F(QuickBoostCoordinatorTest, ResetKeepsLastScanTime)
{
    scanToReady();
    const auto when = quickBoost->lastScanAt();
    quickBoost->reset();
    EXPECT_EQ(quickBoost->state(), QuickBoostState::idle());
    // Reset clears the findings and returns to idle, but keeps the last scan time.
    EXPECT_TRUE(quickBoost->findings().empty());
    EXPECT_EQ(quickBoost->lastScanAt(), when);
}

TEST_F(QuickBoostCoordinatorTest, CareOfOneFinding)
{
    scanToReady();
    const auto before = quickBoost->findings();

    // A hygiene care is expected to change nothing: the findings stay equal and no memory is
    // freed.
    quickBoost->care(QuickBoostFindingKind::hygiene);
    QTest::qWait(10);  // nothing is to happen: time for a care to start, were one asked for
    EXPECT_EQ(quickBoost->findings(), before);
    EXPECT_EQ(reliefs, 0);

    int rebuilt = 0;
    QObject::connect(quickBoost.get(), &QuickBoostCoordinator::findingsChanged, [&] { ++rebuilt; });
    // The relief runs before care returns. The findings rebuild after the rebuild delay, and the
    // state stays ready throughout.
    quickBoost->care(QuickBoostFindingKind::performance);
    EXPECT_EQ(reliefs, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rebuilt == 1; }, 5000));
    EXPECT_EQ(quickBoost->state(), QuickBoostState::ready());

    // A junk care moves the selected files to the Trash; after the rebuild, the junk metric reads
    // "OK".
    quickBoost->care(QuickBoostFindingKind::junk);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rebuilt == 2; }, 5000));
    EXPECT_EQ(finding(QuickBoostFindingKind::junk).primaryMetric, "OK");
    EXPECT_TRUE(platform::exists(env.home() / ".local/share/Trash/files/a.bin"));
    EXPECT_EQ(quickBoost->state(), QuickBoostState::ready());
}

TEST_F(QuickBoostCoordinatorTest, AFindingsCareIsMarkedWhileItRunsAndBlocksCareAll)
{
    scanToReady();
    const auto selected = deepClean->totalSelectedBytes();
    // The 100 ms pause keeps the junk care running long enough to try a second care while the
    // first is still marked.
    deepClean->setCleanedPause(100ms);  // each clean holds its report this long
    QSignalSpy cleaned(quickBoost.get(), &QuickBoostCoordinator::cleaned);
    QSignalSpy caring(quickBoost.get(), &QuickBoostCoordinator::caringChanged);

    quickBoost->care(QuickBoostFindingKind::junk);
    EXPECT_TRUE(quickBoost->isCaring(QuickBoostFindingKind::junk));
    EXPECT_FALSE(quickBoost->isCaring(QuickBoostFindingKind::performance));
    EXPECT_TRUE(quickBoost->isCleaning());
    // Care-all and a second junk care would clean the same categories at the same time.
    quickBoost->careAll();
    // Care-all is refused while the junk care runs, so the state stays ready; the second junk care
    // is refused too, which the single cleaned signal below shows.
    EXPECT_EQ(quickBoost->state(), QuickBoostState::ready());
    quickBoost->care(QuickBoostFindingKind::junk);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !quickBoost->isCaring(QuickBoostFindingKind::junk); }, 5000));
    EXPECT_FALSE(quickBoost->isCleaning());
    ASSERT_EQ(cleaned.size(), 1);
    EXPECT_EQ(cleaned[0][0].toLongLong(), selected);
    EXPECT_EQ(cleaned[0][1].toInt(), 3);
    // caringChanged fires twice: once when the junk care starts and once when it ends.
    EXPECT_EQ(caring.size(), 2);
    EXPECT_EQ(reliefs, 0);

    quickBoost->care(QuickBoostFindingKind::performance);
    EXPECT_TRUE(quickBoost->isCaring(QuickBoostFindingKind::performance));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !quickBoost->isCaring(QuickBoostFindingKind::performance); }, 5000));
    // A performance care frees memory only, so no new cleaned signal arrives.
    EXPECT_EQ(cleaned.size(), 1);  // freeing memory cleans nothing
}

TEST_F(QuickBoostCoordinatorTest, CareAllSaysWhatItsCleansTook)
{
    scanToReady();
    const auto selected = deepClean->totalSelectedBytes();
    QSignalSpy cleaned(quickBoost.get(), &QuickBoostCoordinator::cleaned);
    quickBoost->careAll();
    ASSERT_TRUE(waitFor(BoostKind::cared));
    EXPECT_FALSE(quickBoost->isCleaning());
    // Care-all reports all of its cleans in one cleaned signal: the selected bytes and the three
    // moved items.
    ASSERT_EQ(cleaned.size(), 1);
    EXPECT_EQ(cleaned[0][0].toLongLong(), selected);
    EXPECT_EQ(cleaned[0][1].toInt(), 3);
}

TEST_F(QuickBoostCoordinatorTest, ReleasedDuringAScanChangesNothingLater)
{
    caches->held = true;
    quickBoost->startScan();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return quickBoost->state() == QuickBoostState::scanning("Scanning junk files\u2026"); }, 10'000));
    // The coordinator is destroyed while its junk scan is held; the scan is then released and left
    // to finish without it.
    quickBoost.reset();
    caches->gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return deepClean->state().is<CleanupState::Ready>(); }, 10'000));
    // This wait gives a pending poll time to arrive after the coordinator is gone; the test
    // expects it to change nothing.
    QTest::qWait(10);  // the scan's next poll comes, finds no coordinator and does nothing
}

}  // namespace
}  // namespace ormelin::system
