/*
 * Tests ToolkitCoordinator, which runs each ToolItem's housekeeping command away from the caller's
 * thread and keeps a status per tool plus a last summary message. For freeRAM it measures free
 * memory, and for emptying the Trash it measures what gets deleted. Most tests build it from three
 * callables: a FakeRunner that records commands and can hold them behind a gate, a queue of
 * free-memory readings, and a byte formatter. A status only leaves running after the command ends,
 * so tests poll with QTest::qWaitFor, which also processes events while it waits. The last tests
 * wire it to real SystemCommands over a TestEnvironment to see files moved or deleted.
 */
#include <gtest/gtest.h>

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include <QPointer>
#include <QTest>

#include "support/fake_program.h"
#include "platform/trash.h"
#include "support/test_environment.h"
#include "system/toolkit_coordinator.h"

namespace ormelin::system {
namespace {

namespace fs = std::filesystem;
using platform::CommandOutcome;
using platform::HousekeepingCommand;

// Stands in for the platform's commands: records each command, answers from a script of
// outcomes (done when the script is empty), and can hold calls back until the test opens
// the gate.
struct FakeRunner {
    // Guards every field, since run is called from the coordinator's worker threads while the test
    // reads and opens the gate.
    std::mutex mutex;
    // Signalled both when a call arrives and when the gate opens.
    std::condition_variable changed;
    std::vector<HousekeepingCommand> calls;
    std::deque<CommandOutcome> outcomes;
    bool gated = false;
    // Calls currently inside run, whether held at the gate or about to return.
    int waiting = 0;

    CommandOutcome run(HousekeepingCommand command)
    {
        // The call is recorded and counted before the gate wait, so held() sees a gated call
        // arrive.
        std::unique_lock lock(mutex);
        calls.push_back(command);
        ++waiting;
        changed.notify_all();
        changed.wait(lock, [&] { return !gated; });
        --waiting;
        // An empty script means success with the text "output".
        if (outcomes.empty())
            return CommandOutcome::done("output");
        auto outcome = outcomes.front();
        outcomes.pop_front();
        return outcome;
    }
    // Releases every held call at once; calls that arrive later pass straight through.
    void open()
    {
        std::lock_guard lock(mutex);
        gated = false;
        changed.notify_all();
    }
    std::vector<HousekeepingCommand> recorded()
    {
        std::lock_guard lock(mutex);
        return calls;
    }
    int held()
    {
        std::lock_guard lock(mutex);
        return waiting;
    }
};

struct Fixture {
    // Shared pointers are captured by the callables, so the runner and the readings outlive the
    // coordinator while a command is still in flight.
    std::shared_ptr<FakeRunner> runner = std::make_shared<FakeRunner>();
    std::shared_ptr<std::deque<std::int64_t>> memory = std::make_shared<std::deque<std::int64_t>>();
    std::unique_ptr<ToolkitCoordinator> coordinator = std::make_unique<ToolkitCoordinator>(
        [r = runner](HousekeepingCommand command) { return r->run(command); },
        [m = memory]() -> std::int64_t {
            // An empty queue reads as 0, the same as a failed reading.
            if (m->empty())
                return 0;
            auto value = m->front();
            m->pop_front();
            return value;
        },
        [](std::int64_t bytes) { return QStringLiteral("<%1 bytes>").arg(bytes); });

    // True once the tool has a status that is no longer running; false after 5 s, which the
    // callers turn into a failed ASSERT.
    bool finished(ToolItem tool)
    {
        return QTest::qWaitFor(
            [&] {
                auto it = coordinator->status().find(tool);
                return it != coordinator->status().end() && it->second.kind != ToolStatus::Kind::running;
            },
            5000);
    }
};

TEST(ToolkitCoordinator, StartsEmpty)
{
    Fixture f;
    EXPECT_TRUE(f.coordinator->status().empty());
    EXPECT_EQ(f.coordinator->lastMessage(), std::nullopt);
}

TEST(ToolkitCoordinator, EachToolRunsItsCommandAndReportsItsText)
{
    struct Case {
        ToolItem tool;
        HousekeepingCommand command;
        QString message;
    };
    // run sets running at once; after the command the tool has one success entry, and the last
    // message is "<title>: <message>".
    const Case cases[] = {
        {ToolItem::freeRAM, HousekeepingCommand::dropFileCaches, "The system's file caches were dropped."},
        {ToolItem::flushDNS, HousekeepingCommand::flushDnsCache, "DNS cache flushed."},
        {ToolItem::reindexSpotlight, HousekeepingCommand::rebuildFileIndex, "The file index was rebuilt."},
        {ToolItem::emptyAllTrashes, HousekeepingCommand::emptyTrashFolders, "All trashes emptied."},
        {ToolItem::clearQuickLookCache, HousekeepingCommand::clearThumbnailCache,
         "The thumbnail cache was moved to the Trash. New thumbnails will be made as files are shown."},
        {ToolItem::runMaintenance, HousekeepingCommand::runPeriodicScripts, "Maintenance scripts completed."},
    };
    ASSERT_EQ(std::size(cases), allToolItems.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.tool));
        Fixture f;
        f.coordinator->run(c.tool);
        EXPECT_EQ(f.coordinator->status().at(c.tool), ToolStatus::running());
        ASSERT_TRUE(f.finished(c.tool));
        EXPECT_EQ(f.runner->recorded(), std::vector{c.command});
        EXPECT_EQ(f.coordinator->status().at(c.tool), ToolStatus::success(c.message));
        EXPECT_EQ(f.coordinator->lastMessage(), title(c.tool) + ": " + c.message);
        EXPECT_EQ(f.coordinator->status().size(), 1u);
    }
}

TEST(ToolkitCoordinator, AFailureKeepsHowTheCommandEndedAndSaysItInTheSummary)
{
    struct Case {
        const char* name;
        CommandOutcome outcome;
        QString summary;
    };
    // A failure keeps the whole outcome as its reason; the summary is "<title> failed: " plus the
    // outcome's text, with "Cancelled." for a dismissed prompt.
    const Case cases[] = {
        {"a dismissed prompt", CommandOutcome::dismissed(), "Rebuild File Index failed: Cancelled."},
        {"a missing tool",
         CommandOutcome::toolMissing("updatedb", "Rebuilding the file index needs updatedb (plocate or mlocate), "
                                                 "which this system does not have."),
         "Rebuild File Index failed: Rebuilding the file index needs updatedb (plocate or mlocate), which this "
         "system does not have."},
        {"the command's own words", CommandOutcome::failed(1, "updatedb: cannot open a temporary file"),
         "Rebuild File Index failed: updatedb: cannot open a temporary file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.runner->outcomes = {c.outcome};
        f.coordinator->run(ToolItem::reindexSpotlight);
        ASSERT_TRUE(f.finished(ToolItem::reindexSpotlight));
        const auto& status = f.coordinator->status().at(ToolItem::reindexSpotlight);
        EXPECT_EQ(status, ToolStatus::failure(c.outcome));
        EXPECT_EQ(status.reason, c.outcome);
        EXPECT_EQ(f.coordinator->lastMessage(), c.summary);
    }
}

TEST(ToolkitCoordinator, FreeRamMeasuresBeforeAndAfter)
{
    struct Case {
        const char* name;
        std::int64_t before;
        std::int64_t after;
        QString message;
    };
    const Case cases[] = {
        {"no growth", 5'000'000, 5'000'000, "The system's file caches were dropped."},
        {"less free memory", 5'000'000, 1'000'000, "The system's file caches were dropped."},
        {"reading failed", 0, 0, "The system's file caches were dropped."},
        {"one gibibyte freed", 1'000'000, 1'000'000 + 1'073'741'824, "Freed <1073741824 bytes> of memory."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        *f.memory = {c.before, c.after};
        f.coordinator->run(ToolItem::freeRAM);
        ASSERT_TRUE(f.finished(ToolItem::freeRAM));
        EXPECT_EQ(f.coordinator->status().at(ToolItem::freeRAM), ToolStatus::success(c.message));
    }
}

TEST(ToolkitCoordinator, FailedPurgeShowsNoFigure)
{
    Fixture f;
    *f.memory = {1'000'000, 9'000'000};
    // A failure shows no figure even though memory grew; an exit status of 1 with empty text is
    // described as a non-zero status.
    f.runner->outcomes = {CommandOutcome::failed(1, "")};
    f.coordinator->run(ToolItem::freeRAM);
    ASSERT_TRUE(f.finished(ToolItem::freeRAM));
    EXPECT_EQ(f.coordinator->lastMessage(), QString("Free RAM failed: The command exited with a non-zero status."));
}

TEST(ToolkitCoordinator, RunningToolIsNotStartedTwiceButOthersRunAlongside)
{
    Fixture f;
    f.runner->gated = true;
    f.coordinator->run(ToolItem::freeRAM);
    f.coordinator->run(ToolItem::freeRAM);
    f.coordinator->run(ToolItem::flushDNS);
    // Two held calls, freeRAM and flushDNS, show that the second freeRAM run was dropped rather
    // than queued.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.runner->held() == 2; }, 5000));
    EXPECT_EQ(f.coordinator->status().at(ToolItem::freeRAM), ToolStatus::running());
    EXPECT_EQ(f.coordinator->status().at(ToolItem::flushDNS), ToolStatus::running());
    f.runner->open();
    ASSERT_TRUE(f.finished(ToolItem::freeRAM));
    ASSERT_TRUE(f.finished(ToolItem::flushDNS));
    EXPECT_EQ(f.runner->recorded().size(), 2u);

    // Once finished, the same tool starts again.
    f.coordinator->run(ToolItem::freeRAM);
    ASSERT_TRUE(f.finished(ToolItem::freeRAM));
    EXPECT_EQ(f.runner->recorded().size(), 3u);
}

TEST(ToolkitCoordinator, ReleasedWhileAToolRunsTheToolStillEnds)
{
    Fixture f;
    f.runner->gated = true;
    f.coordinator->run(ToolItem::flushDNS);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.runner->held() == 1; }, 5000));
    // Destroying the coordinator while the command is held must not stop the command; the shared
    // runner stays alive for it.
    f.coordinator.reset();
    f.runner->open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.runner->held() == 0; }, 5000));
    // The short wait gives the finished command's continuation time to run against the gone
    // coordinator.
    QTest::qWait(20);  // the continuation finds no coordinator and does nothing
    EXPECT_EQ(f.runner->recorded().size(), 1u);
}

TEST(ToolkitCoordinator, ToolsWaitingOnAPromptLeaveTheSharedPoolFree)
{
    // As many tools as the shared pool has threads wait on their command, as on a password
    // prompt nobody answers: work on the shared pool (readings, scans) still runs.
    const int threads = QThreadPool::globalInstance()->maxThreadCount();
    std::vector<std::unique_ptr<Fixture>> waiting;
    for (int i = 0; i < threads; ++i) {
        waiting.push_back(std::make_unique<Fixture>());
        waiting.back()->runner->gated = true;
        waiting.back()->coordinator->run(ToolItem::flushDNS);
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::all_of(waiting.begin(), waiting.end(), [](const auto& f) { return f->runner->held() == 1; }); },
        10000));
    auto reading = QtConcurrent::run([] { return 42; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return reading.isFinished(); }, 10000));
    for (auto& f : waiting)
        f->runner->open();
    for (auto& f : waiting)
        EXPECT_TRUE(f->finished(ToolItem::flushDNS));
}

TEST(ToolkitCoordinator, AFailureIsRecordedForItsToolAlone)
{
    Fixture f;
    // The outcome's text becomes the status message, and no other tool gets a status.
    f.runner->outcomes = {CommandOutcome::failed(-1, "nope")};
    f.coordinator->run(ToolItem::emptyAllTrashes);
    ASSERT_TRUE(f.finished(ToolItem::emptyAllTrashes));
    const auto& status = f.coordinator->status().at(ToolItem::emptyAllTrashes);
    EXPECT_EQ(status.kind, ToolStatus::Kind::failure);
    EXPECT_EQ(status.message, "nope");
    EXPECT_FALSE(f.coordinator->status().contains(ToolItem::flushDNS));
    EXPECT_EQ(f.coordinator->lastMessage(), QString("Empty All Trashes failed: nope"));
}

TEST(ToolkitCoordinator, FreeMemoryIsFreePlusInactiveFromProc)
{
    struct Case {
        const char* name;
        std::optional<std::string> meminfo;
        std::int64_t bytes;
    };
    // Free memory is (MemFree + Inactive) kB × 1024: 2 + 3 = 5 kB gives 5120, and Active is
    // ignored. A missing line, a garbled figure or a missing file gives 0.
    const Case cases[] = {
        {"both present", "MemTotal: 100 kB\nMemFree:  2 kB\nActive: 5 kB\nInactive: 3 kB\n", 5 * 1024},
        {"no inactive line", "MemFree: 2 kB\n", 0},
        {"garbled", "MemFree two\nInactive:\n", 0},
        {"missing file", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ormelin::test::TestEnvironment env;
        if (c.meminfo)
            env.addProc({"meminfo", ormelin::test::Text{*c.meminfo}});
        EXPECT_EQ(ToolkitCoordinator::freeMemoryBytes(env.environment()), c.bytes);
    }
}

TEST(ToolkitCoordinator, WiredToTheSystemCommands)
{
    // The whole path: the tool's command empties the Trash folders here, without a prompt.
    ormelin::test::TestEnvironment env;
    const auto bin = env.base() / "bin";
    // A recording pkexec lets the call count prove that emptying the home Trash needs no prompt.
    ormelin::test::writeRecordingProgram(bin, "pkexec");
    env.addHome({".local/share/Trash/files/a.txt", ormelin::test::Text{"a"}});
    env.addHome({".local/share/Trash/info/a.txt.trashinfo", ormelin::test::Text{"[Trash Info]\n"}});
    ToolkitCoordinator coordinator(platform::SystemCommands(env.environment(), {bin}),
                                   [](std::int64_t) { return QString(); });
    // Measured before the run, so deletedBytes can be compared with what was there.
    const auto measured = ToolkitCoordinator::allTrashesSize(env.environment());
    coordinator.run(ToolItem::emptyAllTrashes);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return coordinator.status().at(ToolItem::emptyAllTrashes).kind != ToolStatus::Kind::running; }, 5000));
    EXPECT_EQ(coordinator.status().at(ToolItem::emptyAllTrashes), ToolStatus::success("All trashes emptied."));
    EXPECT_EQ(coordinator.status().at(ToolItem::emptyAllTrashes).deletedBytes, measured);
    EXPECT_FALSE(fs::exists(env.home() / ".local/share/Trash/files/a.txt"));
    EXPECT_EQ(ormelin::test::callCount(bin, "pkexec"), 0);

    // Every Trash empty now: nothing to do, and it says so (no "emptied").
    coordinator.run(ToolItem::emptyAllTrashes);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return coordinator.status().at(ToolItem::emptyAllTrashes).kind != ToolStatus::Kind::running; }, 5000));
    const auto again = coordinator.status().at(ToolItem::emptyAllTrashes);
    EXPECT_EQ(again, ToolStatus::success("Every Trash was empty already: nothing was deleted."));
    EXPECT_TRUE(again.nothingToDo);
    EXPECT_EQ(again.deletedBytes, 0);
}

// Clearing the thumbnail cache says what it did: moved the cache to the Trash, or found none
// to clear (never that it moved a folder that was not there).
TEST(ToolkitCoordinator, ClearingTheThumbnailCacheSaysWhetherThereWasOne)
{
    ormelin::test::TestEnvironment env;
    ToolkitCoordinator coordinator(platform::SystemCommands(env.environment(), {env.base() / "bin"}),
                                   [](std::int64_t) { return QString(); });
    // Runs the tool, waits up to 5 s for it to end and returns its status.
    const auto clear = [&] {
        coordinator.run(ToolItem::clearQuickLookCache);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return coordinator.status().at(ToolItem::clearQuickLookCache).kind != ToolStatus::Kind::running; },
            5000));
        return coordinator.status().at(ToolItem::clearQuickLookCache);
    };
    EXPECT_EQ(clear(), ToolStatus::success("There was no thumbnail cache to clear."));
    EXPECT_TRUE(coordinator.status().at(ToolItem::clearQuickLookCache).nothingToDo);

    // A thumbnail file makes a cache to clear; it is moved whole into the home Trash, keeping its
    // inner path.
    env.addHome({".cache/thumbnails/normal/a.png", ormelin::test::Text{"png"}});
    EXPECT_EQ(clear(), ToolStatus::success("The thumbnail cache was moved to the Trash. New thumbnails will be made "
                                           "as files are shown."));
    EXPECT_TRUE(fs::exists(env.home() / ".local/share/Trash/files/thumbnails/normal/a.png"));
    EXPECT_EQ(clear(), ToolStatus::success("There was no thumbnail cache to clear."));
}

}  // namespace
}  // namespace ormelin::system

namespace ormelin::system {
namespace {

TEST(ToolkitCoordinator, MeasuresWhatEmptyingTheTrashWouldDelete)
{
    ormelin::test::TestEnvironment env;
    // The info file adds to the size, hence the ≥ check, but the item count stays 1 because it
    // counts trashed entries.
    const auto file = env.addHome({".local/share/Trash/files/a.bin", 64 * ormelin::test::KiB});
    const auto info = env.addHome({".local/share/Trash/info/a.bin.trashinfo", ormelin::test::Text{"[Trash Info]\nPath=/a.bin\n"}});
    ToolkitCoordinator coordinator(platform::SystemCommands(env.environment(), {env.base() / "bin"}),
                                   [](std::int64_t) { return QString(); });
    auto measuring = coordinator.measureTrashSize();
    ASSERT_TRUE(QTest::qWaitFor([&] { return measuring.isFinished(); }, 5000));
    // The expected size comes from platform::Trash's own reading of the same folder.
    const auto expected = platform::Trash(env.environment()).contents(env.home() / ".local/share/Trash").sizeBytes();
    EXPECT_GE(expected, 64 * ormelin::test::KiB);
    EXPECT_EQ(measuring.result(), (ToolkitCoordinator::TrashAmount{.bytes = expected, .items = 1}));
    EXPECT_EQ(ToolkitCoordinator::allTrashesSize(env.environment()), expected);
    // Measuring removes nothing.
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(fs::exists(info));

    // A reading that fails says it does not know.
    coordinator.setTrashSizeReading([]() -> ToolkitCoordinator::TrashAmount { throw std::runtime_error("unreadable"); });
    auto failed = coordinator.measureTrashSize();
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.isFinished(); }, 5000));
    EXPECT_FALSE(failed.result().known());
}

TEST(ToolkitCoordinator, ARunnerSetLaterRunsTheNextTools)
{
    Fixture f;
    auto other = std::make_shared<FakeRunner>();
    // A runner set later is used by every run after it; the first runner records nothing.
    f.coordinator->setRunner([other](HousekeepingCommand command) { return other->run(command); });
    f.coordinator->run(ToolItem::flushDNS);
    ASSERT_TRUE(f.finished(ToolItem::flushDNS));
    EXPECT_TRUE(f.runner->recorded().empty());
    EXPECT_EQ(other->recorded().size(), 1u);
}

}  // namespace
}  // namespace ormelin::system
