/*
 * Tests PerformanceCoordinator against a fixture environment: a fake /proc with memory, CPU and
 * per-process files, a home folder holding launch agent plists, and a fixed clock. Each test
 * builds its machine state through the fixture helpers. It then drives the coordinator through
 * full inspections (startScan), static live refresh ticks, quits, toggles and maintenance runs,
 * and checks the published state, the snapshot and the sample histories. The Readings hook counts
 * every reading the coordinator starts on its worker threads, and it can park one reading on a
 * semaphore, so a test can order a stale background result against a newer one. TearDown destroys
 * the coordinator before it drains the global thread pool.
 */
#include <gtest/gtest.h>

#include <QCoroFuture>
#include <qcoro/qcorotask.h>
#include <QFuture>
#include <QPromise>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include "launch_agent_fixtures.h"
#include "platform/file_system.h"
#include "platform/main_app_login_item.h"
#include "support/byte_units.h"
#include "support/child_process.h"
#include "support/fake_program.h"
#include "support/test_environment.h"
#include "support/wait.h"
#include "system/performance_coordinator.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <map>
#include <mutex>

#include <unistd.h>

namespace ormelin::system {
namespace {

using namespace std::chrono_literals;
using ormelin::test::KiB;
using ormelin::test::TestEnvironment;
using ormelin::test::Text;
using ormelin::test::waitMs;
using Kind = PerformanceState::Kind;

// Counts the readings the coordinator starts, and can hold one named reading back until
// released, on its worker thread.
class Readings {
public:
    // Called on worker threads with the name of each reading. The count goes up under the mutex
    // before any hold, so a parked reading is already counted by the time the test sees it has
    // entered.
    void operator()(std::string_view reading)
    {
        {
            std::lock_guard lock(mutex_);
            ++counts_[std::string(reading)];
        }
        // exchange(false) clears the flag atomically, so only the first matching reading after
        // holdNext parks; later readings of the same name pass straight through.
        if (!held_.empty() && reading == held_ && holding_.exchange(false)) {
            entered_.release();
            // Blocks the worker thread, not the test's thread, until release(). entered_ is
            // released first so that waitUntilHeld can see the worker has arrived.
            release_.acquire();
        }
    }
    // operator[] inserts a name that was never read with 0, so asking for it returns 0 instead of
    // failing.
    int count(const std::string& reading)
    {
        std::lock_guard lock(mutex_);
        return counts_[reading];
    }
    // The next reading of that name waits in its worker until release().
    void holdNext(std::string reading)
    {
        held_ = std::move(reading);
        holding_ = true;
    }
    // Polls entered_ for up to 5000 ms while spinning the Qt event loop. A successful poll
    // consumes the single permit, so each holdNext pairs with exactly one waitUntilHeld. It
    // returns false on timeout.
    bool waitUntilHeld() { return QTest::qWaitFor([this] { return entered_.tryAcquire(); }, 5000); }
    // Lets the parked worker continue. Without this, the pool's waitForDone in TearDown would wait
    // forever.
    void release() { release_.release(); }

private:
    std::mutex mutex_;
    // Reading name to the number of times it started. Worker threads write it, so every access
    // holds mutex_.
    std::map<std::string, int> counts_;
    std::string held_;
    std::atomic<bool> holding_{false};
    // Two semaphores form a handshake: the worker releases entered_ as it parks, and the test
    // releases release_ to let it go on.
    QSemaphore entered_;
    QSemaphore release_;
};

class PerformanceCoordinatorTest : public ::testing::Test {
protected:
    // Baseline machine. 10000 kB total with 6000 kB used gives memory usage 0.6. An all-zero CPU
    // line gives usage 0. Process 7 with 30 pages ranks above process 8 with 10. There is one
    // active agent and one disabled agent.
    void SetUp() override
    {
        // A fixed clock lets a snapshot's capturedAt be compared exactly with env's now.
        env.setNow(std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000)));
        setMemory(10000, 6000);
        setCpu("cpu 0 0 0 0");
        addProcess(7, 30, "big one");
        addProcess(8, 10, "small");
        agents = env.home() / "Library/LaunchAgents";
        test::writeAgent(agents, "com.run.plist", test::agent("com.run", true, "/usr/bin/run"));
        // The .plist.disabled suffix makes com.odd read as disabled; ToggleLaunchAgent relies on
        // that when it asserts isDisabled.
        test::writeAgent(agents, "com.odd.plist.disabled", test::agent("com.odd", false, "/opt/odd"));
        makeCoordinator();
    }

    void TearDown() override
    {
        // The coordinator goes first, then the pool is drained, so a worker still running finishes
        // before env and readings, which its hook uses, are destroyed.
        coordinator.reset();
        QThreadPool::globalInstance()->waitForDone();
    }

    void makeCoordinator()
    {
        coordinator = std::make_unique<PerformanceCoordinator>(env.environment());
        // Every reading the coordinator starts is forwarded to the shared Readings counter.
        coordinator->setReadingHook([this](std::string_view reading) { readings(reading); });
        // A 1 ms delay keeps the refresh that follows a memory relief quick to await in tests.
        coordinator->setReliefRefreshDelay(1ms);
        // The program the login item starts is there, so a registered item shows as on.
        coordinator->setApplicationExecutable(
            ormelin::test::writeFakeProgram(env.base() / "opt/Ormelin", "ormelin", "exit 0"));
        // The default runner returns a fixed message. Tests that run maintenance install their own
        // runner first.
        coordinator->setMaintenanceRunner([](MaintenanceTaskKind) -> QCoro::Task<QString> {
            co_return QStringLiteral("not expected");
        });
    }

    void setMemory(std::uint64_t totalKb, std::uint64_t usedKb)
    {
        // MemAvailable is written as total minus used, so used comes back as total minus
        // available. For example, setMemory(10000, 9000) writes 1000 kB available, and usage is
        // 0.9. The subtraction is unsigned, so usedKb must not exceed totalKb.
        env.addProc({"meminfo", Text{"MemTotal: " + std::to_string(totalKb) + " kB\nMemFree: 100 kB\nMemAvailable: " +
                                     std::to_string(totalKb - usedKb) + " kB\n"}});
    }
    // Replaces /proc/stat with the given aggregate line plus one per-CPU line. Usage comes from
    // the change between two samples, so "cpu 50 0 0 50" after an all-zero line reads as 50 busy
    // out of 100, which is 0.5.
    void setCpu(const std::string& line) { env.addProc({"stat", Text{line + "\ncpu0 0 0 0 0\n"}}); }
    void addProcess(pid_t pid, std::uint64_t pages, const std::string& name)
    {
        // The tests rank processes by statm's second field: 700 beats 30, and 30 beats 10.
        env.addProc({std::to_string(pid) + "/statm", Text{"1 " + std::to_string(pages) + "\n"}});
        env.addProc({std::to_string(pid) + "/comm", Text{name + "\n"}});
    }
    // The stat line of a process in the fixture /proc, with its start time (field 22).
    void setStartTime(pid_t pid, std::uint64_t startTime)
    {
        // The state letter S and the eighteen filler numbers occupy fields 3 to 21, so the start
        // time lands in field 22.
        env.addProc({std::to_string(pid) + "/stat",
                     Text{std::to_string(pid) + " (x) S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 " +
                          std::to_string(startTime) + " 0\n"}});
    }

    void inspect()
    {
        coordinator->startScan();
        // ASSERT inside a void helper only returns from the helper, so the calling test carries on
        // after a timeout.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !coordinator->isInspecting(); }, 5000));
    }
    // Waits until the state has been written `n` more times.
    bool waitForWrites(QSignalSpy& spy, int n) { return QTest::qWaitFor([&] { return spy.count() >= n; }, 5000); }
    // Dereferences the state's snapshot without a check, so call it only after an inspection has
    // produced one.
    const PerformanceSnapshot& shown() const { return *coordinator->state().snapshot(); }

    TestEnvironment env;
    std::filesystem::path agents;
    Readings readings;
    std::unique_ptr<PerformanceCoordinator> coordinator;
};

TEST_F(PerformanceCoordinatorTest, StartsIdleWithNothingRecorded)
{
    EXPECT_EQ(coordinator->state(), PerformanceState::idle());
    EXPECT_FALSE(coordinator->snapshot());
    EXPECT_TRUE(coordinator->memoryHistory().empty());
    EXPECT_TRUE(coordinator->maintenanceStatus().empty());
    EXPECT_FALSE(coordinator->selectedSection());
    // 30 is the length every history is trimmed to; HistoriesKeepTheLastThirtySamples checks this.
    EXPECT_EQ(coordinator->historyCapacity(), 30);
}

TEST_F(PerformanceCoordinatorTest, AnInspectionReportsProgressThenTheSnapshot)
{
    std::vector<std::pair<Kind, QString>> seen;
    // Records kind and progress text at each emission, which gives the exact sequence of states in
    // the order they were published.
    QObject::connect(coordinator.get(), &PerformanceCoordinator::stateChanged, [&] {
        seen.emplace_back(coordinator->state().kind(), coordinator->progressStage());
    });
    // The memory reading waits until the second start, so that start finds the inspection
    // running (readings all done at once would end it within the first start).
    readings.holdNext("memory");
    coordinator->startScan();
    // Read right after the first start, while the memory reading is still parked, so the
    // inspection cannot have ended yet.
    const bool running = coordinator->isInspecting();
    coordinator->startScan();  // ignored while one runs
    ASSERT_TRUE(readings.waitUntilHeld());
    readings.release();
    EXPECT_TRUE(running);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !coordinator->isInspecting(); }, 5000));

    // The ignored second start adds no entry. The run ends in ready with an empty stage.
    EXPECT_EQ(seen, (std::vector<std::pair<Kind, QString>>{
                        {Kind::scanning, QStringLiteral("Starting…")},
                        {Kind::scanning, QStringLiteral("Reading memory…")},
                        {Kind::ready, QString()}}));
    // A count of 1 shows the second startScan started no second inspection.
    EXPECT_EQ(readings.count("memory"), 1) << "one inspection ran";
    for (auto reading : {"cpu", "disk", "processes", "loginItems", "launchAgents"})
        EXPECT_EQ(readings.count(reading), 1) << reading;

    auto snapshot = coordinator->snapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->memory.totalBytes, 10000 * KiB);
    EXPECT_EQ(snapshot->memory.usedBytes, 6000 * KiB);
    EXPECT_EQ(snapshot->cpu.usage, 0) << "the first CPU sample has no interval";
    EXPECT_GT(snapshot->disk.totalBytes, 0u);
    ASSERT_EQ(snapshot->topProcesses.size(), 2u);
    EXPECT_EQ(snapshot->topProcesses[0].name, "big one");
    // Both agents are listed, the disabled one included.
    EXPECT_EQ(snapshot->launchAgents.size(), 2u);
    EXPECT_EQ(snapshot->suspiciousLaunchAgentCount(), 1);
    EXPECT_EQ(snapshot->loginItems.size(), 2u) << "the application and com.run";
    EXPECT_EQ(snapshot->capturedAt, env.environment().now());
    // 6000 of 10000 used gives the first memory sample 0.6.
    EXPECT_EQ(coordinator->memoryHistory(), std::vector<double>{0.6});
    EXPECT_EQ(coordinator->cpuHistory(), std::vector<double>{0.0});
    ASSERT_EQ(coordinator->diskHistory().size(), 1u);
}

TEST_F(PerformanceCoordinatorTest, AFailedReadingFailsTheInspectionWithTheFirstErrorInOrder)
{
    struct Case {
        const char* name;
        bool breakCpu, breakDisk;
        QString message;
    };
    // The expected message comes from the failing reading. A missing home gives ENOENT's text.
    // When the CPU reading also fails, its message wins, so errors are taken in a fixed order
    // rather than by which reading finishes first.
    const Case cases[] = {
        {"disk", false, true, QString::fromUtf8(std::strerror(ENOENT))},
        {"cpu and disk: cpu comes first", true, true, QStringLiteral("host_statistics failed: 22")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = env.environment();
        if (c.breakDisk)
            e.home = env.base() / "no-such-home";  // the disk reading is of the home folder's volume
        if (c.breakCpu)
            setCpu("cpu broken");
        // A separate coordinator on the altered environment, without the readings hook.
        PerformanceCoordinator failing(e);
        failing.startScan();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !failing.isInspecting(); }, 5000));
        EXPECT_EQ(failing.state(), PerformanceState::error(c.message));
        EXPECT_TRUE(failing.memoryHistory().empty()) << "no sample from a failed inspection";
        // The fixture /proc is shared across cases, so the CPU line is restored before the retry
        // and before the next case.
        setCpu("cpu 0 0 0 0");

        // A new inspection leads out of the error.
        if (!c.breakDisk) {
            failing.startScan();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !failing.isInspecting(); }, 5000));
            EXPECT_TRUE(failing.state().isReady());
        }
    }
}

TEST_F(PerformanceCoordinatorTest, LiveRefreshReadsOnlyWhileASnapshotIsShown)
{
    PerformanceCoordinator::liveRefreshTick(coordinator.get());
    QTest::qWait(20);  // nothing is to happen: time for a reading to start, were one asked for
    EXPECT_EQ(readings.count("memory"), 0) << "idle: nothing is read";
    EXPECT_TRUE(coordinator->memoryHistory().empty());

    inspect();
    // Copied, because shown() refers into state that the refresh replaces.
    const auto before = shown();
    // 9000 of 10000 is 0.9, which is expected to read as critical pressure. The CPU line's change
    // from all zeros gives 0.5.
    setMemory(10000, 9000);
    setCpu("cpu 50 0 0 50");
    QSignalSpy writes(coordinator.get(), &PerformanceCoordinator::stateChanged);
    PerformanceCoordinator::liveRefreshTick(coordinator.get());
    ASSERT_TRUE(waitForWrites(writes, 1));

    EXPECT_EQ(shown().memory.usedBytes, 9000 * KiB);
    EXPECT_EQ(shown().memory.pressure, MemoryPressure::critical);
    EXPECT_DOUBLE_EQ(shown().cpu.usage, 0.5);
    // A live refresh updates the figures and the process list but keeps the inspection's capture
    // time and its other lists.
    EXPECT_EQ(shown().capturedAt, before.capturedAt);
    EXPECT_EQ(shown().topProcesses, before.topProcesses);
    EXPECT_EQ(shown().loginItems, before.loginItems);
    EXPECT_EQ(shown().launchAgents, before.launchAgents);
    // Each successful tick appends one sample to every history.
    EXPECT_EQ(coordinator->memoryHistory(), (std::vector<double>{0.6, 0.9}));
    EXPECT_EQ(coordinator->cpuHistory(), (std::vector<double>{0.0, 0.5}));
    EXPECT_EQ(readings.count("processes"), 2) << "the process list is read with the figures";
    EXPECT_EQ(readings.count("loginItems"), 1) << "the other lists are not re-read";
    EXPECT_EQ(readings.count("launchAgents"), 1);
}

// While it is shown, the process list follows the machine: a process that ended leaves it,
// a new heavy one enters it, each with its whole name.
TEST_F(PerformanceCoordinatorTest, TheProcessListStaysCurrentWhileShown)
{
    inspect();
    ASSERT_EQ(shown().topProcesses.size(), 2u);
    // Removing the directory makes process 8 vanish from the fixture /proc.
    std::filesystem::remove_all(env.procRoot() / "8");
    addProcess(9, 700, "gnome-software-");  // cut by the kernel at 15 bytes
    // The explicit length keeps the embedded NUL separators. 55 covers both arguments together
    // with their terminating NULs.
    env.addProc({"9/cmdline", Text{std::string("/usr/bin/gnome-software-service\0--gapplication-service\0", 55)}});
    QSignalSpy writes(coordinator.get(), &PerformanceCoordinator::stateChanged);
    PerformanceCoordinator::liveRefreshTick(coordinator.get());
    ASSERT_TRUE(waitForWrites(writes, 1));
    ASSERT_EQ(shown().topProcesses.size(), 2u);
    // 700 pages ranks above process 7's 30, and process 8 is gone, so the list is 9 then 7.
    EXPECT_EQ(shown().topProcesses[0].id, 9);
    // The name is the last path part of cmdline's first argument, not the truncated comm value.
    EXPECT_EQ(shown().topProcesses[0].name, "gnome-software-service");
    EXPECT_EQ(shown().topProcesses[1].id, 7);
    // The tick re-reads the process list together with the figures, yet publishes a single write.
    EXPECT_EQ(writes.count(), 1) << "one write a tick";
}

TEST_F(PerformanceCoordinatorTest, AFailedLiveReadingKeepsItsFigureAndRepeatsItsSample)
{
    inspect();
    setCpu("cpu 50 0 0 50");
    QSignalSpy writes(coordinator.get(), &PerformanceCoordinator::stateChanged);
    PerformanceCoordinator::liveRefreshTick(coordinator.get());
    ASSERT_TRUE(waitForWrites(writes, 1));
    const auto cpu = shown().cpu;

    // The garbled CPU line makes only the CPU reading fail; memory still succeeds.
    setCpu("cpu garbled");
    setMemory(10000, 1000);
    PerformanceCoordinator::liveRefreshTick(coordinator.get());
    ASSERT_TRUE(waitForWrites(writes, 2));
    // The failed figure keeps its previous value.
    EXPECT_EQ(shown().cpu, cpu);
    EXPECT_EQ(shown().memory.usedBytes, 1000 * KiB);
    // Each history still gains an entry on the failed tick. CPU repeats its last sample, 0.5.
    // Memory records 0.6 from the first tick, when it was unchanged, then 0.1 from 1000 of 10000.
    EXPECT_EQ(coordinator->cpuHistory(), (std::vector<double>{0.0, 0.5, 0.5}));
    EXPECT_EQ(coordinator->memoryHistory(), (std::vector<double>{0.6, 0.6, 0.1}));
}

TEST_F(PerformanceCoordinatorTest, HistoriesKeepTheLastThirtySamples)
{
    setMemory(0, 0);  // a total of 0 gives the sample 0
    inspect();
    EXPECT_EQ(coordinator->memoryHistory(), std::vector<double>{0.0});
    // 5000 of 10000 gives 0.5 on each of the 30 ticks.
    setMemory(10000, 5000);
    QSignalSpy writes(coordinator.get(), &PerformanceCoordinator::stateChanged);
    for (int i = 1; i <= 30; ++i) {
        PerformanceCoordinator::liveRefreshTick(coordinator.get());
        // Waits for each tick's write before starting the next, so no tick is dropped as stale.
        ASSERT_TRUE(waitForWrites(writes, i));
    }
    EXPECT_EQ(coordinator->memoryHistory(), std::vector<double>(30, 0.5)) << "the first sample is gone";
    // Every history shares the cap: the inspection's sample plus 30 ticks leaves 30.
    EXPECT_EQ(coordinator->cpuHistory().size(), 30u);
    EXPECT_EQ(coordinator->diskHistory().size(), 30u);
}

TEST_F(PerformanceCoordinatorTest, ALiveRefreshOvertakenByAnInspectionIsDropped)
{
    inspect();
    readings.holdNext("memory");
    PerformanceCoordinator::liveRefreshTick(coordinator.get());
    // A count of 2 means the tick's memory reading has started; the inspection made the first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return readings.count("memory") == 2; }, 5000));
    ASSERT_TRUE(readings.waitUntilHeld());

    setMemory(10000, 7000);
    // A full inspection runs to completion while the tick is still parked.
    inspect();
    ASSERT_TRUE(coordinator->state().isReady());
    const auto inspected = shown();
    EXPECT_EQ(inspected.memory.usedBytes, 7000 * KiB);

    setMemory(10000, 2000);
    // The parked tick now finishes. Its result predates the inspection and must be discarded.
    readings.release();
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(20);  // the stale result arrives; nothing is to come of it
    EXPECT_EQ(shown(), inspected) << "the stale refresh does not write over the new inspection";
    // Only the inspection's 0.7 follows the first 0.6; the stale tick adds no sample.
    EXPECT_EQ(coordinator->memoryHistory(), (std::vector<double>{0.6, 0.7}));
}

TEST_F(PerformanceCoordinatorTest, AnOlderRefreshLandingAfterANewerOneIsDropped)
{
    inspect();
    QSignalSpy writes(coordinator.get(), &PerformanceCoordinator::stateChanged);
    readings.holdNext("memory");
    PerformanceCoordinator::liveRefreshTick(coordinator.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return readings.count("memory") == 2; }, 5000));
    ASSERT_TRUE(readings.waitUntilHeld());

    setMemory(10000, 8000);
    // A second, unheld tick starts and writes while the first is still parked.
    PerformanceCoordinator::liveRefreshTick(coordinator.get());
    ASSERT_TRUE(waitForWrites(writes, 1));
    EXPECT_EQ(shown().memory.usedBytes, 8000 * KiB);

    setMemory(10000, 1000);
    // The older tick's 1000 kB must not replace the newer 8000 kB.
    readings.release();
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(20);  // the stale result arrives; nothing is to come of it
    EXPECT_EQ(shown().memory.usedBytes, 8000 * KiB);
    EXPECT_EQ(writes.count(), 1);
    // The older tick adds no sample, and it adds no write (writes stay at 1).
    EXPECT_EQ(coordinator->memoryHistory(), (std::vector<double>{0.6, 0.8}));
}

TEST_F(PerformanceCoordinatorTest, ALiveRefreshKeepsAListThatChangedMeanwhile)
{
    inspect();
    QSignalSpy writes(coordinator.get(), &PerformanceCoordinator::stateChanged);
    readings.holdNext("memory");
    PerformanceCoordinator::liveRefreshTick(coordinator.get());
    ASSERT_TRUE(readings.waitUntilHeld());

    auto odd = std::find_if(shown().launchAgents.begin(), shown().launchAgents.end(),
                            [](auto& a) { return a.label == "com.odd"; });
    // The toggle renames the file and re-reads the agents while the tick is parked, which gives
    // the first write.
    QCoro::waitFor(coordinator->toggleLaunchAgent(*odd));
    ASSERT_TRUE(waitForWrites(writes, 1));
    readings.release();
    // The parked tick's write comes second. Its agent list must not undo the toggle, so the lists
    // it publishes are the ones read in the meantime.
    ASSERT_TRUE(waitForWrites(writes, 2));
    for (const auto& agent : shown().launchAgents)
        EXPECT_FALSE(agent.isDisabled) << agent.label.toStdString() << ": the toggle stays";
}

TEST_F(PerformanceCoordinatorTest, TheCoordinatorMayGoAwayWhileAReadingRuns)
{
    readings.holdNext("disk");
    coordinator->startScan();
    ASSERT_TRUE(readings.waitUntilHeld());
    // The coordinator is destroyed while a worker is parked in the disk reading; releasing it lets
    // that worker finish with no owner.
    coordinator.reset();
    readings.release();
    // The test passes if draining the pool and running the continuation cause no crash.
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(20);  // the inspection's continuation runs, finds no coordinator and does nothing
}

using ormelin::test::signalThatEnded;
using ormelin::test::startChild;

TEST_F(PerformanceCoordinatorTest, QuitProcessRefreshesOnlyTheProcessList)
{
    inspect();
    const auto before = shown();
    // Process 9 with 99 pages appears only after the inspection, so seeing it at the top shows the
    // list was re-read.
    addProcess(9, 99, "newcomer");
    // A real child process, so the default sender actually signals it.
    pid_t child = startChild();
    QSignalSpy writes(coordinator.get(), &PerformanceCoordinator::stateChanged);
    // false sends SIGTERM; AFailedQuitGivesItsMessageAndKeepsTheList shows that true sends
    // SIGKILL.
    coordinator->quitProcess(child, false);
    EXPECT_EQ(signalThatEnded(child), SIGTERM);
    ASSERT_TRUE(waitForWrites(writes, 1));
    EXPECT_EQ(shown().topProcesses.front().name, "newcomer");
    EXPECT_EQ(shown().memory, before.memory);
    EXPECT_EQ(shown().launchAgents, before.launchAgents);
    EXPECT_EQ(shown().capturedAt, before.capturedAt);
    EXPECT_EQ(coordinator->memoryHistory().size(), 1u) << "no sample from a list refresh";
}

TEST_F(PerformanceCoordinatorTest, AFailedQuitIsSilentWithASnapshotAndAnErrorWithout)
{
    pid_t gone = startChild();
    ::kill(gone, SIGKILL);
    // Killed and waited for, so the id no longer names a running process.
    signalThatEnded(gone);

    coordinator->quitProcess(gone, true);
    // With no snapshot yet, the failure becomes the coordinator's error state.
    EXPECT_EQ(coordinator->state(), PerformanceState::error(QStringLiteral("Process no longer running.")));

    inspect();
    QSignalSpy writes(coordinator.get(), &PerformanceCoordinator::stateChanged);
    coordinator->quitProcess(gone, false);
    coordinator->quitProcess(0, true);
    QTest::qWait(20);  // nothing is to happen: time for a refresh to start, were one asked for
    // Once a snapshot exists, failed quits write no state.
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(readings.count("processes"), 1) << "no refresh after a failed quit";
}

// Records the signals a quit would send instead of sending them.
std::vector<std::pair<pid_t, int>> sentSignals;
// The errno the recorder reports. 0 means the send succeeds. It is global, so each test that uses
// it sets it first.
int failWith = 0;
// Follows kill's contract: returns 0 on success, or -1 with errno set to failWith. Every call is
// recorded, including failed ones.
int recordSignal(pid_t pid, int signal)
{
    sentSignals.emplace_back(pid, signal);
    if (failWith == 0)
        return 0;
    errno = failWith;
    return -1;
}

TEST_F(PerformanceCoordinatorTest, QuitSignalsOnlyTheProcessThatWasListed)
{
    sentSignals.clear();
    failWith = 0;
    coordinator->setSignalSender(&recordSignal);
    setStartTime(7, 500);
    inspect();
    // The start time was written before the inspection, so the listed process carries 500.
    ASSERT_EQ(shown().topProcesses.front().startTime, 500u);

    // Still the same process: the signal goes out and the list is re-read.
    EXPECT_EQ(QCoro::waitFor(coordinator->quitProcess(7, false)), std::nullopt);
    EXPECT_EQ(sentSignals, (std::vector<std::pair<pid_t, int>>{{7, SIGTERM}}));
    // The inspection read processes once, and the successful quit read them once more.
    EXPECT_EQ(readings.count("processes"), 2);

    // The id now belongs to a process that started later: nothing is sent, the list is re-read.
    setStartTime(7, 900);
    addProcess(9, 99, "newcomer");
    // The listed start time, 500, differs from the current one, 900, so no signal is sent.
    auto failure = QCoro::waitFor(coordinator->quitProcess(7, true));
    EXPECT_EQ(failure, QStringLiteral("Process no longer running."));
    EXPECT_EQ(sentSignals.size(), 1u) << "no signal for a process that is not the one listed";
    // The list is re-read even though nothing was sent.
    EXPECT_EQ(readings.count("processes"), 3);
    EXPECT_EQ(shown().topProcesses.front().name, "newcomer");
    EXPECT_TRUE(coordinator->state().isReady());

    // Gone since the list was read: the same.
    setStartTime(8, 42);
    inspect();
    // Process 8's start time was recorded by the inspection, then its /proc entry vanished, so the
    // quit is refused without a signal.
    std::filesystem::remove_all(env.procRoot() / "8");
    EXPECT_EQ(QCoro::waitFor(coordinator->quitProcess(8, false)), QStringLiteral("Process no longer running."));
    EXPECT_EQ(sentSignals.size(), 1u);
}

TEST_F(PerformanceCoordinatorTest, AFailedQuitGivesItsMessageAndKeepsTheList)
{
    sentSignals.clear();
    // Every send fails with EPERM.
    failWith = EPERM;
    coordinator->setSignalSender(&recordSignal);
    inspect();
    const auto before = shown();
    QSignalSpy writes(coordinator.get(), &PerformanceCoordinator::stateChanged);
    // EPERM maps to this message, and the quit with true asked for SIGKILL.
    EXPECT_EQ(QCoro::waitFor(coordinator->quitProcess(7, true)), QStringLiteral("Not your process."));
    EXPECT_EQ(sentSignals, (std::vector<std::pair<pid_t, int>>{{7, SIGKILL}}));
    // A failed send writes no state and leaves the shown snapshot untouched.
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(shown(), before);
    // Reset, because failWith is global and outlives this test.
    failWith = 0;
}

TEST_F(PerformanceCoordinatorTest, ToggleLaunchAgentRenamesAndRereadsTheAgentsOnly)
{
    inspect();
    QSignalSpy writes(coordinator.get(), &PerformanceCoordinator::stateChanged);
    auto odd = *std::find_if(shown().launchAgents.begin(), shown().launchAgents.end(),
                             [](auto& a) { return a.label == "com.odd"; });
    ASSERT_TRUE(odd.isDisabled);
    EXPECT_EQ(QCoro::waitFor(coordinator->toggleLaunchAgent(odd)), std::nullopt);
    EXPECT_TRUE(platform::exists(agents / "com.odd.plist")) << "renamed before it returns";
    ASSERT_TRUE(waitForWrites(writes, 1));
    // Only the agents are re-read: their count goes from 1 to 2 while login items stay at 1.
    EXPECT_EQ(readings.count("launchAgents"), 2);
    EXPECT_EQ(readings.count("loginItems"), 1);

    // A failed toggle (the file is gone) gives its message and still re-reads the list.
    odd.plistURL = agents / "gone.plist";
    EXPECT_EQ(QCoro::waitFor(coordinator->toggleLaunchAgent(odd)), QStringLiteral("Launch agent plist not found."));
    ASSERT_TRUE(waitForWrites(writes, 2));
    EXPECT_EQ(readings.count("launchAgents"), 3);
}

TEST_F(PerformanceCoordinatorTest, ToggleLoginItemByKind)
{
    inspect();
    QSignalSpy writes(coordinator.get(), &PerformanceCoordinator::stateChanged);
    // A separate handle on the same environment, used to read the registration status directly.
    platform::MainAppLoginItem service(env.environment());

    auto app = *std::find_if(shown().loginItems.begin(), shown().loginItems.end(),
                             [](auto& i) { return i.kind == LoginItem::Kind::app; });
    ASSERT_FALSE(app.isEnabled);
    coordinator->toggleLoginItem(app);
    EXPECT_EQ(service.status(), platform::MainAppLoginItem::Status::enabled);
    ASSERT_TRUE(waitForWrites(writes, 1));
    EXPECT_EQ(readings.count("loginItems"), 2);
    EXPECT_EQ(readings.count("launchAgents"), 1);

    // After the first toggle the copy still says disabled. Flipping the flag on it asks for
    // removal, since the toggle acts on the flag the caller passes.
    app.isEnabled = true;
    coordinator->toggleLoginItem(app);
    EXPECT_EQ(service.status(), platform::MainAppLoginItem::Status::notRegistered);
    ASSERT_TRUE(waitForWrites(writes, 2));

    // Nothing happens for other applications, helpers, or agents without a file.
    auto other = app;
    other.id = QStringLiteral("com.other");
    auto helper = app;
    helper.kind = LoginItem::Kind::helper;
    auto noSource = LoginItem{.id = QStringLiteral("x"), .name = QStringLiteral("x"), .kind = LoginItem::Kind::launchAgent, .isEnabled = true, .source = std::nullopt};
    for (const auto& item : {other, helper, noSource})
        coordinator->toggleLoginItem(item);
    QTest::qWait(20);  // nothing is to happen: time for a toggle to start, were one asked for
    EXPECT_EQ(writes.count(), 2);
    // Login items were read three times: by the inspection and by the two app toggles. The three
    // toggles that change nothing add no reading.
    EXPECT_EQ(readings.count("loginItems"), 3);

    auto run = *std::find_if(shown().loginItems.begin(), shown().loginItems.end(),
                             [](auto& i) { return i.id == "com.run"; });
    // com.run is an agent with a file, so its toggle renames the plist to .disabled.
    coordinator->toggleLoginItem(run);
    EXPECT_TRUE(platform::exists(agents / "com.run.plist.disabled"));
    // The agent toggle brings two writes, since both the login items and the agents are re-read
    // (counts 4 and 2).
    ASSERT_TRUE(waitForWrites(writes, 4));
    EXPECT_EQ(readings.count("loginItems"), 4);
    EXPECT_EQ(readings.count("launchAgents"), 2);
    auto updated = std::find_if(shown().loginItems.begin(), shown().loginItems.end(),
                                [](auto& i) { return i.id == "com.run"; });
    ASSERT_NE(updated, shown().loginItems.end());
    EXPECT_FALSE(updated->isEnabled);
}

TEST_F(PerformanceCoordinatorTest, ToggleAutostartEntryWritesTheUsersEntryAndRereadsTheLoginItems)
{
    const std::string text = "[Desktop Entry]\nType=Application\nName=Tray Tool\nExec=/usr/bin/tray\n";
    // The entry lives in the system autostart folder; the user's folder has no copy yet.
    auto system = env.addSystem({"etc/xdg/autostart/tray.desktop", Text{text}});
    const auto user = env.home() / ".config/autostart/tray.desktop";
    inspect();
    QSignalSpy writes(coordinator.get(), &PerformanceCoordinator::stateChanged);
    auto tray = [&] {
        return *std::find_if(shown().loginItems.begin(), shown().loginItems.end(), [](auto& i) { return i.id == "tray"; });
    };
    ASSERT_TRUE(tray().isEnabled);
    ASSERT_TRUE(tray().isAutostartEntry);

    coordinator->toggleLoginItem(tray());
    // Disabling copies the system entry into the user folder with Hidden=true appended.
    EXPECT_EQ(platform::readFile(user), text + "Hidden=true\n") << "written before it returns";
    ASSERT_TRUE(waitForWrites(writes, 1));
    EXPECT_EQ(readings.count("loginItems"), 2);
    EXPECT_EQ(readings.count("launchAgents"), 1);
    EXPECT_FALSE(tray().isEnabled);
    // From now on the item's source is the user file, which takes precedence over the system one.
    EXPECT_EQ(tray().source, user);

    // Toggling again re-enables the item through the user file, which the following checks show is
    // kept.
    coordinator->toggleLoginItem(tray());
    ASSERT_TRUE(waitForWrites(writes, 2));
    EXPECT_TRUE(tray().isEnabled);
    EXPECT_EQ(platform::readFile(system), text) << "the system's entry is never changed";
    EXPECT_TRUE(platform::exists(user)) << "nothing is deleted";
}

TEST_F(PerformanceCoordinatorTest, CanToggleLoginItemNamesExactlyTheItemsAToggleChanges)
{
    inspect();
    const auto own = *std::find_if(shown().loginItems.begin(), shown().loginItems.end(),
                                   [](auto& i) { return i.kind == LoginItem::Kind::app; });
    auto item = [&](LoginItem::Kind kind, QString id, std::optional<std::filesystem::path> source) {
        return LoginItem{.id = std::move(id), .name = QStringLiteral("x"), .kind = kind, .isEnabled = true, .source = std::move(source)};
    };
    auto autostart = [&](std::optional<std::filesystem::path> source) {
        auto entry = item(LoginItem::Kind::app, QStringLiteral("tray"), std::move(source));
        entry.isAutostartEntry = true;
        return entry;
    };
    struct Case {
        const char* name;
        LoginItem item;
        bool toggles;
    } cases[] = {
        {"this application", own, true},
        {"another application", item(LoginItem::Kind::app, QStringLiteral("com.other"), "/Applications/O.app"), false},
        {"an agent with its file", item(LoginItem::Kind::launchAgent, QStringLiteral("com.run"), agents / "com.run.plist"), true},
        {"an agent without a file", item(LoginItem::Kind::launchAgent, QStringLiteral("com.run"), std::nullopt), false},
        {"a helper", item(LoginItem::Kind::helper, own.id, own.source), false},
        {"a daemon", item(LoginItem::Kind::daemon, QStringLiteral("d"), agents / "com.run.plist"), false},
        {"an autostart entry", autostart(env.home() / ".config/autostart/tray.desktop"), true},
        {"an autostart entry without a file", autostart(std::nullopt), false},
    };
    // Checks case by case that canToggleLoginItem and toggleLoginItem agree: an item that can be
    // toggled triggers a re-read of the login items, and the others do not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(coordinator->canToggleLoginItem(c.item), c.toggles);
        // A toggle that may change something re-reads the login items; one that may not, does not.
        const int before = readings.count("loginItems");
        coordinator->toggleLoginItem(c.item);
        if (c.toggles) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return readings.count("loginItems") > before; }, waitMs));
        } else {
            // Drains the workers, so that a re-read, had one started, would already be counted.
            QThreadPool::globalInstance()->waitForDone();
            QTest::qWait(20);  // nothing is to happen: time for a re-reading to start, were one asked for
            EXPECT_EQ(readings.count("loginItems"), before);
        }
    }
}

TEST_F(PerformanceCoordinatorTest, MaintenanceStatusFollowsEachRun)
{
    // One promise per task kind. The runner waits on its future, so the test decides when each run
    // ends.
    std::map<MaintenanceTaskKind, QPromise<QString>> pending;
    coordinator->setMaintenanceRunner([&pending](MaintenanceTaskKind kind) -> QCoro::Task<QString> {
        // operator[] creates the promise on first use. The future is taken before start().
        auto future = pending[kind].future();
        pending[kind].start();
        co_return co_await future;
    });
    inspect();

    coordinator->runMaintenance(MaintenanceTaskKind::verifyDisk);
    // running is published as soon as runMaintenance returns, before the runner has finished.
    EXPECT_EQ(coordinator->maintenanceStatus().at(MaintenanceTaskKind::verifyDisk), MaintenanceTaskStatus::running());
    pending[MaintenanceTaskKind::verifyDisk].addResult(QStringLiteral("Volume verified."));
    pending[MaintenanceTaskKind::verifyDisk].finish();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return coordinator->maintenanceStatus().at(MaintenanceTaskKind::verifyDisk).kind != MaintenanceTaskStatus::Kind::running;
    }, 5000));
    EXPECT_EQ(coordinator->maintenanceStatus().at(MaintenanceTaskKind::verifyDisk),
              MaintenanceTaskStatus::success(QStringLiteral("Volume verified.")));
    QTest::qWait(20);  // nothing is to happen: time for a refresh to start, were one asked for
    // Memory was read once, by the inspection, so the disk check triggered no live refresh.
    EXPECT_EQ(readings.count("memory"), 1) << "no live refresh after a disk check";

    coordinator->runMaintenance(MaintenanceTaskKind::freeUpRAM);
    pending[MaintenanceTaskKind::freeUpRAM].addResult(QStringLiteral("Released cached memory."));
    pending[MaintenanceTaskKind::freeUpRAM].finish();
    // freeUpRAM is followed by a delayed live refresh, which adds the second memory sample.
    ASSERT_TRUE(QTest::qWaitFor([&] { return coordinator->memoryHistory().size() == 2; }, 5000))
        << "a live refresh follows a memory relief";
    EXPECT_EQ(coordinator->maintenanceStatus().at(MaintenanceTaskKind::freeUpRAM).message, "Released cached memory.");
}

TEST_F(PerformanceCoordinatorTest, AFailedTaskAndTwoRunsOfOneKind)
{
    int calls = 0;
    std::vector<std::unique_ptr<QPromise<QString>>> runs;
    // Each call makes its own promise, so two runs of one kind can end in either order.
    coordinator->setMaintenanceRunner([&](MaintenanceTaskKind) -> QCoro::Task<QString> {
        ++calls;
        runs.push_back(std::make_unique<QPromise<QString>>());
        auto future = runs.back()->future();
        runs.back()->start();
        co_return co_await future;
    });
    coordinator->runMaintenance(MaintenanceTaskKind::flushDNSCache);
    // The second run starts while the first is still pending, and the runner is called twice.
    coordinator->runMaintenance(MaintenanceTaskKind::flushDNSCache);
    EXPECT_EQ(calls, 2);

    runs[1]->addResult(QStringLiteral("second"));
    runs[1]->finish();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return coordinator->maintenanceStatus().at(MaintenanceTaskKind::flushDNSCache) ==
               MaintenanceTaskStatus::success(QStringLiteral("second"));
    }, 5000));
    // The first run ends later, and its result overwrites the second run's.
    runs[0]->addResult(QStringLiteral("first"));
    runs[0]->finish();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return coordinator->maintenanceStatus().at(MaintenanceTaskKind::flushDNSCache) ==
               MaintenanceTaskStatus::success(QStringLiteral("first"));
    }, 5000)) << "the run that ended last wins";

    // A throwing runner: the exception's text becomes the failure message.
    coordinator->setMaintenanceRunner([](MaintenanceTaskKind) -> QCoro::Task<QString> {
        throw std::runtime_error("Cancelled.");
        co_return QString();
    });
    coordinator->runMaintenance(MaintenanceTaskKind::freeUpRAM);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return coordinator->maintenanceStatus().at(MaintenanceTaskKind::freeUpRAM).kind == MaintenanceTaskStatus::Kind::failure;
    }, 5000));
    EXPECT_EQ(coordinator->maintenanceStatus().at(MaintenanceTaskKind::freeUpRAM).message, "Cancelled.");
    // No inspection ran and the failure triggers no refresh, so memory was never read.
    EXPECT_EQ(readings.count("memory"), 0) << "no refresh after a failure";
}

TEST_F(PerformanceCoordinatorTest, RefreshAfterAMemoryReliefWaitsThenRefreshes)
{
    // A null coordinator is accepted and nothing happens.
    PerformanceCoordinator::refreshLiveStatsAfterDelay(nullptr);
    inspect();
    PerformanceCoordinator::refreshLiveStatsAfterDelay(coordinator.get());
    // Checked right after the call: the refresh waits out the delay, 1 ms here, before it reads.
    EXPECT_EQ(coordinator->memoryHistory().size(), 1u) << "not before the pause";
    ASSERT_TRUE(QTest::qWaitFor([&] { return coordinator->memoryHistory().size() == 2; }, 5000));

    PerformanceCoordinator::refreshLiveStatsAfterDelay(coordinator.get());
    coordinator.reset();  // gone before the pause ends: nothing happens
    QTest::qWait(20);  // the pause's end comes, finds no coordinator and does nothing
}

TEST_F(PerformanceCoordinatorTest, SelectedSectionIsStoredAndAnnounced)
{
    QSignalSpy changes(coordinator.get(), &PerformanceCoordinator::selectedSectionChanged);
    coordinator->setSelectedSection(PerformanceCoordinator::PerformanceSection::launchAgents);
    // Setting the same section twice emits only once.
    coordinator->setSelectedSection(PerformanceCoordinator::PerformanceSection::launchAgents);
    // launchAgents is at index 2.
    EXPECT_EQ(coordinator->selectedSectionIndex(), 2);
    // -1 clears the selection.
    coordinator->setSelectedSectionIndex(-1);
    EXPECT_FALSE(coordinator->selectedSection());
    // One emission for the first set and one for the clear.
    EXPECT_EQ(changes.count(), 2);
}

}  // namespace
}  // namespace ormelin::system
