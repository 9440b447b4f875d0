/*
 * Tests the process scanner against a fixture /proc, plus one run against the real machine. Each
 * fixture process has a statm file, whose second field is its resident page count, and optionally
 * a comm file with its name. The scanner measures each process, sorts the largest first and keeps
 * the first N. It takes names from the injected running-applications source where a pid matches
 * and from comm otherwise. It also marks its own process, and those owned by the environment's
 * user id, going by the status file.
 */
#include <gtest/gtest.h>

#include "platform/proc_readers.h"
#include "support/test_environment.h"
#include "system/process_scanner.h"

#include <unistd.h>

namespace ormelin::system {
namespace {

using ormelin::test::TestEnvironment;
using ormelin::test::Text;

// A fixture /proc with processes given by id, resident pages and name.
void addProcess(TestEnvironment& env, pid_t pid, std::uint64_t residentPages, std::optional<std::string> comm)
{
    // Only the second statm field sets the size, so 50 pages become 50 times the page size in
    // bytes. The first field is filler and the rest are zero.
    env.addProc({std::to_string(pid) + "/statm", Text{"9999 " + std::to_string(residentPages) + " 0 0 0 0 0\n"}});
    if (comm)
        env.addProc({std::to_string(pid) + "/comm", Text{*comm + "\n"}});
}

// The running-applications source is injected; this one lists nothing, so every name comes from
// comm or the fallback.
ProcessScanner::RunningApplicationsSource noApplications()
{
    return [](const platform::Environment&) { return std::vector<platform::RunningApplication>{}; };
}

std::vector<pid_t> ids(const std::vector<ProcessInfoItem>& items)
{
    std::vector<pid_t> out;
    for (const auto& item : items)
        out.push_back(item.id);
    return out;
}

TEST(ProcessScanner, LargestFirstAndLeavesOutWhatCannotBeMeasured)
{
    TestEnvironment env;
    const auto page = platform::pageSize();
    addProcess(env, 10, 5, "small");
    addProcess(env, 11, 50, "Web Content (x) [1]");
    addProcess(env, 12, 0, "kthreadd");             // kernel thread: no resident memory
    addProcess(env, 13, 500, "kernel_task");
    addProcess(env, 14, 20, std::nullopt);          // name unreadable
    env.addProc({"15/comm", Text{"exited\n"}});      // gone before its statm was read
    env.addProc({"16/statm", Text{"garbled\n"}});
    env.addProc({"17/statm", Text{"1"}});           // truncated

    ProcessScanner scanner(QStringLiteral("Processes"), 25, noApplications());
    auto items = scanner.scan(env.environment());
    // Only three remain, largest first. 12 (zero pages), 15 (no statm), 16 (unparsable), 17 (a
    // single field) and 13 are left out, though 13 has the most pages. 14 stays even though its
    // name cannot be read.
    ASSERT_EQ(ids(items), (std::vector<pid_t>{11, 14, 10}));
    EXPECT_EQ(items[0].name, "Web Content (x) [1]");
    EXPECT_EQ(items[0].rssBytes, 50 * page);
    // With no comm file the name falls back to "pid" and the id.
    EXPECT_EQ(items[1].name, "pid 14");
    // The fixture gives no stat file, so there is no start time to record.
    EXPECT_EQ(items[0].startTime, std::nullopt) << "no stat file: no start time";
    for (const auto& item : items) {
        EXPECT_FALSE(item.cpuPercent);
        EXPECT_FALSE(item.bundleIdentifier);
        EXPECT_FALSE(item.iconPath);
        EXPECT_FALSE(item.isCurrentApp);
    }
}

TEST(ProcessScanner, CutsAtTopNKeepingListingOrderForTies)
{
    TestEnvironment env;
    for (pid_t pid = 100; pid < 130; ++pid)
        addProcess(env, pid, pid < 110 ? 7 : 1000 + std::uint64_t(pid), "p");
    addProcess(env, 99, 7, "p");

    auto items = ProcessScanner(QStringLiteral("Processes"), 25, noApplications()).scan(env.environment());
    ASSERT_EQ(items.size(), 25u);
    EXPECT_EQ(items.front().id, 129);
    // The twenty large ones run from 129 down to 110. The ties that follow are in ascending id
    // order, 99 first, even though 99 was added after the others.
    EXPECT_EQ(items[19].id, 110);
    // Twenty larger ones, then the first five of the equal ones in id order.
    EXPECT_EQ((std::vector<pid_t>{items[20].id, items[21].id, items[22].id, items[23].id, items[24].id}),
              (std::vector<pid_t>{99, 100, 101, 102, 103}));
}

TEST(ProcessScanner, NamesRunningApplicationsAndMarksItself)
{
    TestEnvironment env;
    const pid_t own = ::getpid();
    addProcess(env, own, 3, "ormelin");
    addProcess(env, 40, 9, "firefox-bin");
    addProcess(env, 41, 8, "helper");

    // Pid 40 and pid 41 match applications and take the application's name. The bundle path
    // becomes the icon path, and 41's empty identifier is reported as no identifier at all.
    auto applications = [](const platform::Environment&) {
        return std::vector<platform::RunningApplication>{
            {.pid = 40, .bundlePath = "/Applications/Fox.app", .bundleIdentifier = "org.fox", .name = "Fox"},
            {.pid = 41, .bundlePath = "/Applications/Bare.app", .bundleIdentifier = "", .name = "Bare"},
        };
    };
    auto items = ProcessScanner(QStringLiteral("Processes"), 25, applications).scan(env.environment());
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].name, "Fox");
    EXPECT_EQ(items[0].bundleIdentifier, QStringLiteral("org.fox"));
    EXPECT_EQ(items[0].iconPath, std::filesystem::path("/Applications/Fox.app"));
    EXPECT_EQ(items[1].name, "Bare");
    EXPECT_FALSE(items[1].bundleIdentifier) << "an application without an identifier";
    // The scanner's own pid has the fewest pages, so it comes last. It is the only process marked
    // as the current app.
    EXPECT_EQ(items[2].id, own);
    EXPECT_TRUE(items[2].isCurrentApp);
    EXPECT_FALSE(items[0].isCurrentApp);
}

TEST(ProcessScanner, RecordsEachProcessStartTime)
{
    TestEnvironment env;
    addProcess(env, 10, 5, "small");
    // The start time is the 22nd field of the stat line, counting pid and the parenthesised name.
    // The fields before it are filler, so the expected value is 4242.
    env.addProc({"10/stat", Text{"10 (small) S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 4242 0\n"}});
    auto items = ProcessScanner(QStringLiteral("Processes"), 25, noApplications()).scan(env.environment());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].startTime, 4242u);
}

// Whether the user may quit a process: theirs by its real or saved user id.
TEST(ProcessScanner, MarksTheProcessesThatAreNotTheUsers)
{
    TestEnvironment env;
    addProcess(env, 1, 50, "systemd");
    // The Uid line lists the real, effective, saved and filesystem ids. Ownership is judged on the
    // real or saved id.
    env.addProc({"1/status", Text{"Uid:\t0\t0\t0\t0\n"}});
    addProcess(env, 10, 40, "Xorg");
    env.addProc({"10/status", Text{"Uid:\t0\t0\t0\t0\n"}});
    addProcess(env, 11, 30, "firefox");
    env.addProc({"11/status", Text{"Uid:\t1000\t1000\t1000\t1000\n"}});
    addProcess(env, 12, 20, "postgres");
    env.addProc({"12/status", Text{"Uid:\t105\t105\t105\t105\n"}});
    auto user = env.environment();
    // The user id is fixed at 1000, so the result does not depend on who runs the test; only pid
    // 11 matches it.
    user.userId = 1000;
    auto items = ProcessScanner(QStringLiteral("Processes"), 25, noApplications()).scan(user);
    ASSERT_EQ(ids(items), (std::vector<pid_t>{1, 10, 11, 12}));
    EXPECT_EQ((std::vector<bool>{items[0].belongsToUser, items[1].belongsToUser, items[2].belongsToUser,
                                 items[3].belongsToUser}),
              (std::vector<bool>{false, false, true, false}));
}

TEST(ProcessScanner, NoProcFolderGivesAnEmptyList)
{
    TestEnvironment env;
    auto e = env.environment();
    // The proc root is pointed at a folder that does not exist.
    e.procRoot = env.base() / "missing";
    EXPECT_TRUE(ProcessScanner(QStringLiteral("Processes"), 25, noApplications()).scan(e).empty());
}

TEST(ProcessScanner, ReadsThisMachine)
{
    auto e = platform::Environment::fromProcess();
    auto items = ProcessScanner(QStringLiteral("Processes"), 25, noApplications()).scan(e);
    ASSERT_FALSE(items.empty());
    EXPECT_LE(items.size(), 25u);
    for (std::size_t i = 1; i < items.size(); ++i)
        EXPECT_GE(items[i - 1].rssBytes, items[i].rssBytes);
    for (const auto& item : items)
        EXPECT_TRUE(item.startTime || !platform::readResidentBytes(e, item.id)) << item.id;
}

}  // namespace
}  // namespace ormelin::system
