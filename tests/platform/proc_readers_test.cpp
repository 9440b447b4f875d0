/*
 * Tests the parsers that turn /proc text into values, and the readers that find that text through
 * a TestEnvironment. Each parser takes a string and returns an optional value or a map, so
 * malformed text gives nothing instead of an error. Each reader takes an environment whose
 * procRoot and userId the tests change: pointing procRoot at the real /proc checks this test
 * process, and changing userId checks the ownership rules. Every process is named by its numeric
 * folder under procRoot.
 */
#include <gtest/gtest.h>

#include "platform/proc_readers.h"
#include "support/test_environment.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "platform/file_system.h"

namespace ormelin::platform {
namespace {

using test::TestEnvironment;
using test::Text;

TEST(ParseMeminfo, ReadsLabelsInKilobytesAndSkipsWhatDoesNotParse)
{
    auto values = parseMeminfo("MemTotal:       16000000 kB\n"
                               "MemFree:          100 kB\n"
                               "HugePages_Total:       7\n"
                               "Garbled line without colon\n"
                               "Broken:      12x kB\n"
                               "Odd:          5 MB\n"
                               ":          5 kB\n"
                               "Huge:  18446744073709551615 kB\n"
                               "Truncated:");
    // Values marked kB are multiplied by 1024, so 16000000 kB becomes 16384000000 bytes; a line
    // with no unit, like HugePages_Total, keeps its number as is.
    EXPECT_EQ(values.at("MemTotal"), 16000000ull * 1024);
    EXPECT_EQ(values.at("MemFree"), 100ull * 1024);
    EXPECT_EQ(values.at("HugePages_Total"), 7u);
    // Broken has a bad digit, Odd uses a unit other than kB, and Huge holds the largest 64-bit
    // value, which would overflow when multiplied by 1024. Truncated has no value and the empty
    // label is refused.
    for (auto missing : {"Broken", "Odd", "Huge", "Truncated", ""})
        EXPECT_FALSE(values.contains(missing)) << missing;
    EXPECT_TRUE(parseMeminfo("").empty());
}

TEST(ParseProcStat, FoldsTheAggregateLineAndCountsProcessors)
{
    struct Case {
        const char* name;
        const char* text;
        std::optional<CpuTicks> ticks;
        int processors;
    };
    // In "full line" the iowait field (5) is added to idle (400 → 405), and irq plus softirq (6,
    // 7) are added to system (30 → 43); steal and the guest fields count nowhere. Only cpu lines
    // followed by a number count as processors, so cpufreq is skipped. Four fields is the least
    // accepted.
    const Case cases[] = {
        {"full line", "cpu  10 2 30 400 5 6 7 8 0 0\ncpu0 1 1 1 1\ncpu1 1 1 1 1\nintr 5\n",
         CpuTicks{.user = 10, .nice = 2, .system = 43, .idle = 405}, 2},
        {"old kernel, four fields", "cpu 1 2 3 4\n", CpuTicks{.user = 1, .nice = 2, .system = 3, .idle = 4}, 0},
        {"three fields", "cpu 1 2 3\n", std::nullopt, 0},
        {"garbled number", "cpu 1 2 x 4\n", std::nullopt, 0},
        {"first line not cpu", "intr 1 2 3 4\ncpu 1 2 3 4\n", std::nullopt, 0},
        {"empty", "", std::nullopt, 0},
        {"cpuN lines only count with a number", "cpu 1 2 3 4\ncpufreq 1\ncpu7 0 0 0 0\n",
         CpuTicks{.user = 1, .nice = 2, .system = 3, .idle = 4}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto stat = parseProcStat(c.text);
        // Asserting presence first keeps *c.ticks from being read when the case expects nothing.
        ASSERT_EQ(stat.has_value(), c.ticks.has_value());
        if (stat) {
            EXPECT_EQ(stat->ticks, *c.ticks);
            EXPECT_EQ(stat->processorCount, c.processors);
        }
    }
}

TEST(ReadProcStat, ReportsWhyItFailed)
{
    TestEnvironment env;
    int error = 0;
    // The error out-parameter tells a missing stat file (ENOENT) apart from one that is present
    // but unparsable (EINVAL).
    EXPECT_FALSE(readProcStat(env.environment(), &error));
    EXPECT_EQ(error, ENOENT);
    env.addProc({"stat", Text{"garbage\n"}});
    EXPECT_FALSE(readProcStat(env.environment(), &error));
    EXPECT_EQ(error, EINVAL);
}

TEST(ParseStatm, TakesTheResidentField)
{
    // The second field of statm is the resident page count, and a negative value there is refused.
    EXPECT_EQ(parseStatmResidentPages("1000 250 30 1 0 90 0\n"), 250u);
    EXPECT_EQ(parseStatmResidentPages("1000"), std::nullopt);
    EXPECT_EQ(parseStatmResidentPages("1000 -3 1"), std::nullopt);
    EXPECT_EQ(parseStatmResidentPages(""), std::nullopt);
}

TEST(ParseProcessState, TakesTheLetterAfterTheName)
{
    // The state is the letter after the last ')', so in "(a) Z (b)) R" the name runs to the second
    // ')' and the state is R. Text with no parenthesised name gives nothing.
    const std::pair<const char*, std::optional<char>> cases[] = {
        {"42 (editor) S 1 42 42 0 -1\n", 'S'},
        {"42 (editor) Z 1 42 42 0 -1\n", 'Z'},
        {"42 (a) Z (b)) R 1 2 3\n", 'R'},  // a name that holds ") Z ("
        {"42 (my app) X 1", 'X'},
        {"42 (editor)", std::nullopt},
        {"42 editor S 1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, state] : cases)
        EXPECT_EQ(parseProcessState(text), state) << text;
}

TEST(ParseUptime, TakesTheWholeSecondsOfTheFirstField)
{
    // Only the first field counts, cut to whole seconds. A negative value, words, a broken
    // fraction or a value too large for int64 is refused.
    const std::pair<std::string, std::optional<std::int64_t>> cases[] = {
        {"350735.47 1394520.58\n", 350735},
        {"59.99 1.00", 59},           // whole seconds, not rounded
        {"12", 12},
        {"0.00 0.00\n", 0},
        {"  7.5 1.0", 7},             // blanks before it
        {"", std::nullopt},
        {"-3.00 1.00", std::nullopt},
        {"up 3 days", std::nullopt},
        {"12.x4 1.00", std::nullopt},
        {"99999999999999999999.00 1.00", std::nullopt},  // beyond 64 bits
    };
    for (const auto& [text, seconds] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseUptimeSeconds(text), seconds);
    }

    TestEnvironment env;
    EXPECT_EQ(readUptimeSeconds(env.environment()), std::nullopt) << "no such file";
    env.addProc({"uptime", Text{"3600.25 100.00\n"}});
    EXPECT_EQ(readUptimeSeconds(env.environment()), 3600);
}

TEST(ParseProcessStartTime, CountsFieldsFromTheLastParenthesis)
{
    // After ") " the state S is field 3, and the numbers 1 to 18 are fields 4 to 21. That puts
    // 987654 at field 22, the start time, which is counted from the last ')' whatever the name
    // holds.
    const std::string fields = " S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 987654 19 20\n";
    struct Case {
        std::string text;
        std::optional<std::uint64_t> startTime;
    } cases[] = {
        {"42 (bash)" + fields, 987654u},
        {"42 (Web (Content) 2)" + fields, 987654u},   // blanks and parentheses in the name
        {"42 (a) b)" + fields, 987654u},
        {"42 (bash) S 1 2 3\n", std::nullopt},          // cut short
        {"42 bash S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19", std::nullopt},
        {"42 (bash) S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 -5 1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseProcessStartTime(c.text), c.startTime);
    }

    TestEnvironment env;
    // readProcessStartTime reads <procRoot>/<pid>/stat; pid 13 has no folder, so it reads as a
    // process that has gone.
    env.addProc({"12/stat", Text{"12 (x)" + fields}});
    EXPECT_EQ(readProcessStartTime(env.environment(), 12), 987654u);
    EXPECT_EQ(readProcessStartTime(env.environment(), 13), std::nullopt) << "gone";
    // This test's own process, read from the real /proc, has a start time.
    auto real = env.environment();
    // Only procRoot is swapped, so the real /proc is read with the rest of the fixture
    // environment.
    real.procRoot = "/proc";
    EXPECT_TRUE(readProcessStartTime(real, ::getpid()));
}

TEST(ProcessFiles, ListIdsAndReadNamesAndResidentSize)
{
    TestEnvironment env;
    // Only all-digit entries are process ids. The self link, meminfo and 0042x are passed over,
    // and the ids come back in numeric order (3 before 12), not byte order.
    env.addProc({"12/statm", Text{"100 7 0 0 0 0 0\n"}});
    env.addProc({"12/comm", Text{"Web (Content) x\n"}});
    env.addProc({"3/statm", Text{"1 1\n"}});
    env.addProc({"self", test::Symlink{"12"}});
    env.addProc({"meminfo", Text{""}});
    env.addProc({"0042x", test::Folder{}});
    env.addProc({"20/comm", Text{"\n"}});
    auto e = env.environment();

    EXPECT_EQ(listProcessIds(e), (std::vector<pid_t>{3, 12, 20}));
    // Resident bytes are the statm pages times the page size: 7 pages here.
    EXPECT_EQ(readResidentBytes(e, 12), 7 * pageSize());
    // The trailing newline of comm is dropped; blanks and parentheses inside the name stay.
    EXPECT_EQ(readProcessName(e, 12), "Web (Content) x");
    EXPECT_EQ(readProcessName(e, 20), std::nullopt) << "an empty name is no name";
    EXPECT_EQ(readResidentBytes(e, 20), std::nullopt) << "a process gone before its statm was read";
    EXPECT_EQ(readProcessName(e, 99), std::nullopt);
    EXPECT_EQ(pageSize(), std::uint64_t(::sysconf(_SC_PAGESIZE)));
}

// The kernel keeps 15 bytes of a name: a name cut there is completed from the program's
// file name when that begins with it, as system monitors show it.
TEST(ProcessFiles, ANameCutByTheKernelIsCompletedFromTheProgram)
{
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string comm;
        std::optional<std::string> commandLine;
        std::optional<std::string> executable;  // where /proc/<pid>/exe leads
        std::string shown;
    };
    // A 15-byte comm is replaced by the last part of the first command-line word, or else by the
    // exe link's last part without " (deleted)". This happens only when that last part begins with
    // the comm and is at most 255 bytes. In the 255 case, 15 + 240 = 255 completes, while 15 + 285
    // = 300 is refused. A first word over Linux's 4096-byte path limit is refused even though its
    // last part would fit.
    const Case cases[] = {
        {"a short name is whole", "bash", "/usr/bin/bash\0-l\0"s, std::nullopt, "bash"},
        {"completed from the command line", "gnome-software-", "/usr/bin/gnome-software-service\0--gapplication\0"s,
         std::nullopt, "gnome-software-service"},
        {"a program run by its name alone", "update-notifier", "update-notifier-daemon\0"s, std::nullopt,
         "update-notifier-daemon"},
        {"a command line rewritten as one line", "postgres: check", "postgres: checkpointer\0\0\0"s, std::nullopt,
         "postgres: check"},
        {"an interpreter's command line says nothing: the executable", "thunderbird-bin", "\0"s,
         "/usr/lib/thunderbird/thunderbird-bin-esr", "thunderbird-bin-esr"},
        {"a deleted executable", "evolution-alarm", std::nullopt,
         "/usr/libexec/evolution-alarm-notify (deleted)", "evolution-alarm-notify"},
        {"another program's name is not taken", "Isolated Web Co", "/usr/lib/firefox/firefox\0-contentproc\0"s,
         "/usr/lib/firefox/firefox", "Isolated Web Co"},
        {"exactly the name", "systemd-journal", "/usr/lib/systemd/systemd-journal\0"s, std::nullopt,
         "systemd-journal"},
        // A completed name is a file name: at most 255 bytes, else the kernel's name stays.
        {"a 50 KB first word is no program's name", "abcdefghijklmno",
         "abcdefghijklmno" + std::string(50'000, 'x') + "\0--type=renderer\0"s, std::nullopt, "abcdefghijklmno"},
        {"a 50 KB command line of one word", "abcdefghijklmno", "abcdefghijklmno" + std::string(50'000, 'x'),
         std::nullopt, "abcdefghijklmno"},
        {"a 300-byte file name is none", "abcdefghijklmno",
         "/usr/bin/abcdefghijklmno" + std::string(285, 'y') + "\0-v\0"s, std::nullopt, "abcdefghijklmno"},
        {"a 255-byte file name completes", "abcdefghijklmno",
         "/usr/bin/abcdefghijklmno" + std::string(240, 'y') + "\0-v\0"s, std::nullopt,
         "abcdefghijklmno" + std::string(240, 'y')},
        {"a path longer than any path", "abcdefghijklmno",
         "/" + std::string(5'000, 'd') + "/abcdefghijklmnop\0-v\0"s, std::nullopt, "abcdefghijklmno"},
        {"a deleted executable of a 300-byte name", "evolution-alarm", std::nullopt,
         "/usr/libexec/evolution-alarm" + std::string(290, 'z') + " (deleted)", "evolution-alarm"},
    };
    TestEnvironment env;
    pid_t pid = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own pid folder (101, 102, ...) in the shared environment, so no case
        // sees another's cmdline or exe.
        const auto folder = std::to_string(++pid);
        env.addProc({folder + "/comm", Text{c.comm + "\n"}});
        if (c.commandLine)
            env.addProc({folder + "/cmdline", Text{*c.commandLine}});
        if (c.executable)
            env.addProc({folder + "/exe", test::Symlink{*c.executable}});
        EXPECT_EQ(readProcessName(env.environment(), pid), c.shown);
    }
}

TEST(ProcessFiles, WhoseProcessItIs)
{
    // The first three Uid fields are kept (here 1000, 1000, 1000); the fourth and the other lines
    // are ignored.
    EXPECT_EQ(parseProcessUserIds("Name:\tbash\nUmask:\t0022\nUid:\t1000\t1000\t1000\t1000\nGid:\t1000\n"),
              (ProcessUserIds{1000, 1000, 1000}));
    EXPECT_EQ(parseProcessUserIds("Uid:\t1000\t0\t0\t0\n"), (ProcessUserIds{1000, 0, 0}));
    EXPECT_EQ(parseProcessUserIds("Name:\tx\n"), std::nullopt);
    EXPECT_EQ(parseProcessUserIds("Uid:\t1000\tx\t0\t0\n"), std::nullopt);
    // 99999999999 does not fit a 32-bit user id, so the line is refused, as is one with a
    // non-number.
    EXPECT_EQ(parseProcessUserIds("Uid:\t99999999999\t0\t0\t0\n"), std::nullopt);

    // kill(2): the real or the saved id must be the user's; root may signal any process.
    TestEnvironment env;
    env.addProc({"10/status", Text{"Uid:\t1000\t1000\t1000\t1000\n"}});  // the user's
    env.addProc({"11/status", Text{"Uid:\t1001\t1001\t1001\t1001\n"}});  // another user's
    // Real id 0 and saved id 0 are not the user's, so this process may not be signalled even
    // though its effective id is 1000.
    env.addProc({"12/status", Text{"Uid:\t0\t1000\t0\t1000\n"}});        // root's, acting as the user
    env.addProc({"13/status", Text{"Uid:\t1000\t0\t0\t0\n"}});           // the user's, set-uid root
    auto user = env.environment();
    user.userId = 1000;
    // The root copy differs only in userId, so every pid is checked against both users.
    auto root = user;
    root.userId = 0;
    for (const auto& [pid, mine] : std::vector<std::pair<pid_t, bool>>{{10, true}, {11, false}, {12, false}, {13, true}}) {
        SCOPED_TRACE(pid);
        EXPECT_EQ(userMaySignal(user, pid), mine);
        EXPECT_TRUE(userMaySignal(root, pid));
    }
}

// Each descriptor of /proc/<pid>/fd leads to the open file (a fixture writes the links); only
// regular files count, only the user's processes, and the real /proc shows what this test
// process holds.
TEST(ProcessFiles, OpenFilesOfTheUsersProcesses)
{
    TestEnvironment env;
    const auto log = env.addHome({"app.log", Text{"log"}});
    const auto data = env.addHome({"data.db", Text{"db"}});
    env.addProc({"31/fd/0", test::Symlink{"/dev/null"}});
    env.addProc({"31/fd/3", test::Symlink{log.native()}});
    env.addProc({"31/fd/4", test::Symlink{"pipe:[4711]"}});
    // Of descriptors 0, 3, 4 and 5, only 3 reaches a regular file: /dev/null is a device, the pipe
    // text names no file and the home folder is a directory.
    env.addProc({"31/fd/5", test::Symlink{env.home().native()}});  // a folder
    env.addProc({"32/fd/9", test::Symlink{data.native()}});
    // The log is held by both 31 and 32 but appears once, since the result is a set of device and
    // inode pairs.
    env.addProc({"32/fd/10", test::Symlink{log.native()}});
    // self is not numeric, so data is found only through process 32.
    env.addProc({"self/fd/3", test::Symlink{data.native()}});  // not a process id
    // fileInfo is dereferenced without a check, so the file must still exist when an identity is
    // taken.
    const auto identity = [](const std::filesystem::path& path) {
        const auto info = fileInfo(path);
        return FileIdentity{info->device, info->inode};
    };
    EXPECT_EQ(readOpenFiles(env.environment()), (std::set<FileIdentity>{identity(log), identity(data)}));

    auto other = env.environment();
    // Any user id other than the owner of the fixture folders makes every process someone else's,
    // so nothing is read.
    other.userId = ::getuid() + 1;  // the fixture's entries belong to us
    EXPECT_TRUE(readOpenFiles(other).empty());
    other = env.environment();
    // A procRoot that does not exist gives an empty set rather than an error.
    other.procRoot = env.base() / "missing";
    EXPECT_TRUE(readOpenFiles(other).empty());

    // The real /proc: a file this process holds open is among them, even once deleted.
    const auto held = env.addHome({"held.log", Text{"held"}});
    const int fd = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The identity must be taken before removal, because fileInfo could no longer reach the file
    // afterwards; the open descriptor keeps the inode alive.
    const auto heldIdentity = identity(held);
    std::filesystem::remove(held);
    auto real = env.environment();
    real.procRoot = "/proc";
    // The effective id is used as the user so that this test process counts as the user's own.
    real.userId = ::geteuid();
    EXPECT_TRUE(readOpenFiles(real).contains(heldIdentity));
    ::close(fd);
}

}  // namespace
}  // namespace ormelin::platform
