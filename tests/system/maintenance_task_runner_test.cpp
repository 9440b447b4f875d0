/*
 * Tests MaintenanceTaskRunner and the tables behind the maintenance task kinds, using fake
 * programs in a bin folder that the runner's SystemCommands searches. pkexec is faked either by a
 * recording program, which writes its arguments and call count, or by scripts, so tests can check
 * the arguments passed to the administrator helper, how exit status and output become
 * PlatformError codes and messages, and how tasks waiting on a prompt use the global thread pool.
 * The fixture builds the runner with bin as its search path and bin/ormelin-admin-helper as the
 * helper, and SetUp writes that fake helper before each test. failure() turns an expected
 * PlatformError into a value to inspect.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include <QTest>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorotask.h>

#include "support/fake_program.h"
#include "platform/platform_error.h"
#include "support/test_environment.h"
#include "system/maintenance_task_runner.h"
#include "system/maintenance_task_status.h"

namespace ormelin::system {
namespace {

namespace fs = std::filesystem;
using platform::PlatformError;
using ormelin::test::callCount;
using ormelin::test::readText;
using ormelin::test::writeFakeAdministratorHelper;
using ormelin::test::writeFakeProgram;
using ormelin::test::writeRecordingProgram;

class MaintenanceTaskRunnerTest : public ::testing::Test {
protected:
    // Declaration order matters here: members initialise in this order, bin is built from env, and
    // runner is built from both.
    ormelin::test::TestEnvironment env;
    fs::path bin = env.base() / "bin";
    MaintenanceTaskRunner runner{platform::SystemCommands(env.environment(), {bin}, {}, bin / "ormelin-admin-helper")};

    // Runs the call and returns the PlatformError it throws. If nothing is thrown, it records a
    // non-fatal failure and returns an empty error so the remaining checks still run.
    template <typename Call>
    PlatformError failure(Call call)
    {
        try {
            call();
        } catch (const PlatformError& error) {
            return error;
        }
        ADD_FAILURE() << "expected a failure";
        return PlatformError("", 0, "");
    }
    // The recording pkexec writes one argument per line into pkexec.args, as the expected text
    // further down shows.
    std::string pkexecLine() { return readText(bin / "pkexec.args"); }
    void SetUp() override { writeFakeAdministratorHelper(bin); }
};

// allMaintenanceTaskKinds must follow exactly this order. Parsing rejects the empty string, case
// changes and trailing spaces.
TEST(MaintenanceTaskKind, RawValuesRoundTripExactly)
{
    const char* expected[] = {"freeUpRAM", "flushDNSCache", "reindexSpotlight", "verifyDisk", "runPeriodicScripts"};
    for (std::size_t i = 0; i < allMaintenanceTaskKinds.size(); ++i) {
        EXPECT_EQ(rawValue(allMaintenanceTaskKinds[i]), expected[i]);
        EXPECT_EQ(maintenanceTaskKindFromRawValue(expected[i]), allMaintenanceTaskKinds[i]);
    }
    for (const char* bad : {"", "FreeUpRAM", "freeupram", "verifyDisk "})
        EXPECT_EQ(maintenanceTaskKindFromRawValue(bad), std::nullopt) << bad;
}

// Results compare by both kind and message, so success("a") differs from failure("a"). Running
// equals running, and idle differs from running.
TEST(MaintenanceTaskStatus, ComparesMessagesOfResultsOnly)
{
    using S = MaintenanceTaskStatus;
    EXPECT_EQ(S::success("a"), S::success("a"));
    EXPECT_NE(S::success("a"), S::success("b"));
    EXPECT_NE(S::success("a"), S::failure("a"));
    EXPECT_EQ(S::failure("x"), S::failure("x"));
    EXPECT_EQ(S::running(), S::running());
    EXPECT_NE(S::idle(), S::running());
}

// The summary is the last non-blank line with its surrounding whitespace trimmed, and "\r" is
// removed too ("a\r\nb\r\n" gives "b"). Empty or whitespace-only output falls back to "Volume
// verified.".
TEST(MaintenanceTaskRunnerText, VerifyDiskSummaryIsTheLastNonBlankLine)
{
    struct Case {
        std::string output;
        QString summary;
    };
    const Case cases[] = {
        {"Started\nChecking\nThe volume appears to be OK.\n\n\n", "The volume appears to be OK."},
        {"", "Volume verified."},
        {" \n\t\n", "Volume verified."},
        {"one line", "one line"},
        {"  padded  \n", "padded"},
        {"a\r\nb\r\n", "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        EXPECT_EQ(MaintenanceTaskRunner::verifyDiskSummary(c.output), c.summary);
    }
}

TEST(MaintenanceTaskKind, OnlyThreeTasksAskForThePassword)
{
    struct Case {
        MaintenanceTaskKind kind;
        platform::HousekeepingCommand command;
        bool password;
    };
    using Command = platform::HousekeepingCommand;
    const Case cases[] = {
        {MaintenanceTaskKind::freeUpRAM, Command::returnUnusedMemory, false},
        {MaintenanceTaskKind::flushDNSCache, Command::flushDnsCache, true},
        {MaintenanceTaskKind::reindexSpotlight, Command::rebuildFileIndex, true},
        {MaintenanceTaskKind::verifyDisk, Command::verifyStartupVolume, false},
        {MaintenanceTaskKind::runPeriodicScripts, Command::runPeriodicScripts, true},
    };
    // Ensures the table covers every kind, so a newly added kind cannot slip past the password
    // check.
    ASSERT_EQ(std::size(cases), allMaintenanceTaskKinds.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.kind));
        EXPECT_EQ(describe(c.kind).command, c.command);
        EXPECT_EQ(needsAdministrator(c.kind), c.password);
    }
}

// freeUpRAM runs without the administrator path, so pkexec must never be called.
TEST_F(MaintenanceTaskRunnerTest, FreeUpRamAsksForNoPassword)
{
    writeRecordingProgram(bin, "pkexec");
    EXPECT_EQ(runner.run(MaintenanceTaskKind::freeUpRAM),
              "Returned Ormelin's unused memory to the system. To drop the system's file caches too, use Free RAM in the Toolkit.");
    EXPECT_EQ(callCount(bin, "pkexec"), 0);
}

TEST_F(MaintenanceTaskRunnerTest, AdministratorTasksRunTheirCommandsAfterThePrompt)
{
    // Each administrator task needs its tool on the search path before any prompt is shown.
    for (const char* name : {"resolvectl", "updatedb", "run-parts"})
        writeFakeProgram(bin, name, "exit 0");
    // run-parts is given an existing cron.daily folder under the system root.
    fs::create_directories(env.systemRoot() / "etc/cron.daily");
    struct Case {
        MaintenanceTaskKind kind;
        std::string action;
        QString text;
    };
    const Case cases[] = {
        {MaintenanceTaskKind::flushDNSCache, "flush-dns", "DNS cache flushed."},
        {MaintenanceTaskKind::reindexSpotlight, "search-index", "The file index was rebuilt."},
        {MaintenanceTaskKind::runPeriodicScripts, "maintenance",
         "Daily, weekly, and monthly maintenance scripts completed."},
    };
    // It records what it was asked and answers as the helper does once it started.
    writeRecordingProgram(bin, "pkexec", 0, std::string(platform::administratorStartedLine) + "\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.kind));
        EXPECT_EQ(runner.run(c.kind), c.text);
        // pkexec receives --disable-internal-agent, then the helper path, then the action name,
        // each on its own line.
        EXPECT_EQ(pkexecLine(), "--disable-internal-agent\n" + (bin / "ormelin-admin-helper").native() + "\n" + c.action + "\n");
    }
    // One prompt per task, three tasks, three calls.
    EXPECT_EQ(callCount(bin, "pkexec"), 3);
}

TEST_F(MaintenanceTaskRunnerTest, AdministratorFailures)
{
    writeFakeProgram(bin, "resolvectl", "exit 0");
    struct Case {
        const char* name;
        int pkexecStatus;
        std::string output;
        int code;
        std::string message;
    };
    // pkexec status 126 maps to code -128 "Cancelled.". Status 127 gives a generic rights message,
    // unless the output names the missing authentication agent. After the started line, the
    // command's own status becomes the code, and the output after that line becomes the message,
    // or a generic text when that output is empty.
    const Case cases[] = {
        {"cancelled prompt", 126, "", -128, "Cancelled."},
        {"rights refused", 127, "", 127, "Administrator rights could not be obtained."},
        {"no authentication agent", 127, "Error executing command as another user: No authentication agent found.\n",
         127, platform::noAuthenticationAgentText},
        // The helper started the command, which failed.
        {"command failed", 1, std::string(platform::administratorStartedLine) + "\nFailed to flush caches: Access denied\n",
         1, "Failed to flush caches: Access denied"},
        {"command failed silently", 3, std::string(platform::administratorStartedLine) + "\n", 3,
         "The command exited with a non-zero status."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeRecordingProgram(bin, "pkexec", c.pkexecStatus, c.output);
        const auto error = failure([&] { runner.run(MaintenanceTaskKind::flushDNSCache); });
        EXPECT_EQ(error.domain(), "MaintenanceTaskRunner");
        EXPECT_EQ(error.code(), c.code);
        EXPECT_EQ(std::string(error.what()), c.message);
    }
}

TEST_F(MaintenanceTaskRunnerTest, MissingPieces)
{
    // No pkexec at all.
    writeFakeProgram(bin, "resolvectl", "exit 0");
    // Without pkexec, the error has code -1 and names pkexec.
    auto error = failure([&] { runner.run(MaintenanceTaskKind::flushDNSCache); });
    EXPECT_EQ(error.domain(), "MaintenanceTaskRunner");
    EXPECT_EQ(error.code(), -1);
    EXPECT_NE(std::string(error.what()).find("pkexec"), std::string::npos);

    // pkexec, but no tool to rebuild the file index: no prompt is shown.
    writeRecordingProgram(bin, "pkexec");
    // A missing updatedb is reported before pkexec runs, so the user never sees a prompt for a
    // task that cannot run.
    error = failure([&] { runner.run(MaintenanceTaskKind::reindexSpotlight); });
    EXPECT_NE(std::string(error.what()).find("updatedb"), std::string::npos);
    EXPECT_EQ(callCount(bin, "pkexec"), 0);

    // No way to verify a mounted volume here.
    error = failure([&] { runner.run(MaintenanceTaskKind::verifyDisk); });
    EXPECT_NE(std::string(error.what()).find("diskutil"), std::string::npos);
}

TEST_F(MaintenanceTaskRunnerTest, TasksWaitingOnAPromptLeaveTheSharedPoolFree)
{
    // As many tasks as the shared pool has threads wait on an authentication prompt nobody
    // answers (the fake prompt waits for a file): work on the shared pool still runs.
    const auto release = env.base() / "answered";
    // The fake pkexec records each call, then polls for the "answered" file before printing the
    // started line.
    writeFakeProgram(bin, "pkexec",
                     "echo call >> '" + (bin / "pkexec.calls").native() + "'\nwhile [ ! -e '" + release.native()
                         + "' ]; do sleep 0.05; done\necho '" + platform::administratorStartedLine + "'\nexit 0");
    writeFakeProgram(bin, "resolvectl", "exit 0");
    // Starts one waiting task per global pool thread. If each wait held a pool thread, the
    // QtConcurrent::run below would never finish.
    const int threads = QThreadPool::globalInstance()->maxThreadCount();
    int finished = 0;
    std::vector<QCoro::Task<>> tasks;
    for (int i = 0; i < threads; ++i) {
        // The coroutine takes a copy of the runner and the counter by reference, and is invoked at
        // once. The vector keeps every task alive until it completes.
        tasks.push_back([](MaintenanceTaskRunner runner, int& done) -> QCoro::Task<> {
            auto task = MaintenanceTaskRunner::runAsync(runner, MaintenanceTaskKind::flushDNSCache);
            co_await task;
            ++done;
        }(runner, finished));
    }
    // qWaitFor spins the event loop while it polls, so the coroutines can progress. Waiting for
    // every call proves all tasks are blocked in the prompt.
    ASSERT_TRUE(QTest::qWaitFor([&] { return callCount(bin, "pkexec") == threads; }, 20000));
    auto reading = QtConcurrent::run([] { return 42; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return reading.isFinished(); }, 10000));
    // Creating the file releases every fake prompt, and each task then counts itself finished.
    ormelin::test::writeFixtureEntry(env.base(), {"answered", ormelin::test::Text{""}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished == threads; }, 20000));
}

TEST_F(MaintenanceTaskRunnerTest, RunAsyncDeliversResultsAndErrorsOnTheCallingThread)
{
    // Status 126 makes the administrator task fail as a cancellation, while freeUpRAM never
    // prompts.
    writeRecordingProgram(bin, "pkexec", 126);
    writeFakeProgram(bin, "resolvectl", "exit 0");
    std::optional<QString> text;
    std::optional<std::string> error;
    auto runBoth = [&]() -> QCoro::Task<> {
        text = co_await MaintenanceTaskRunner::runAsync(runner, MaintenanceTaskKind::freeUpRAM);
        try {
            co_await MaintenanceTaskRunner::runAsync(runner, MaintenanceTaskKind::flushDNSCache);
        } catch (const PlatformError& e) {
            error = e.what();
        }
    };
    auto task = runBoth();
    // runAsync must not complete inside the starting call, so text is still empty right after
    // runBoth() returns.
    EXPECT_FALSE(text.has_value());  // never inside the starting call
    ASSERT_TRUE(QTest::qWaitFor([&] { return error.has_value(); }, 5000));
    EXPECT_TRUE(text && text->startsWith("Returned Ormelin's unused memory"));
    // The PlatformError from the worker is rethrown at the co_await, so the coroutine's own
    // try/catch sees it.
    EXPECT_EQ(*error, "Cancelled.");
}

}  // namespace
}  // namespace ormelin::system
