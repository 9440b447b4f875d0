/*
 * Tests how ClaudeLocator finds the claude program. It first tries the program's own PATH, then a
 * fixed list of candidate files, and only then asks a login shell for `which claude`. The tests
 * also cover which files count as executable, how PATH is split, how the login shell is chosen,
 * how its output is read, and how a slow or hanging shell is handled. FakeTools writes small
 * scripts that stand in for claude and the shell. A marker file written by a fake shell shows
 * whether the shell was asked at all.
 */
#include <gtest/gtest.h>

#include <csignal>

#include <QFutureWatcher>
#include <QTest>
#include <QTimer>

#include <pwd.h>
#include <unistd.h>

#include "advisor/claude_locator.h"
#include "fake_tool.h"
#include "support/child_process.h"

namespace ormelin::advisor {
namespace {

using namespace std::chrono_literals;
using test::FakeTools;
using ormelin::test::processGone;

// Gives the user's shell from the password database, or an empty path when getpwuid has no entry
// or no shell. defaultLoginShell is expected to fall back to this.
std::filesystem::path passwordDatabaseShell()
{
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_shell ? entry->pw_shell : "";
}

// A symlink counts when its target is an executable file. A file with mode 0644, a folder, a
// dangling link, a link to a folder and a missing path all count as not executable.
TEST(ClaudeLocator, ExecutableFilesOnly)
{
    FakeTools tools;
    tools.script("bin/tool", "exit 0");
    tools.script("bin/plain", "exit 0", 0644);
    std::filesystem::create_directories(tools.path("bin/folder"));
    std::filesystem::create_symlink(tools.path("bin/tool"), tools.path("bin/link"));
    std::filesystem::create_symlink(tools.path("bin/missing"), tools.path("bin/dangling"));
    std::filesystem::create_symlink(tools.path("bin/folder"), tools.path("bin/folderlink"));

    const struct {
        const char* name;
        bool executable;
    } cases[] = {
        {"bin/tool", true},     {"bin/plain", false},    {"bin/folder", false}, {"bin/link", true},
        {"bin/dangling", false}, {"bin/folderlink", false}, {"bin/nothing", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClaudeLocator::isExecutableFile(tools.path(c.name)), c.executable);
    }
    EXPECT_FALSE(ClaudeLocator::isExecutableFile(""));
}

TEST(ClaudeLocator, DefaultSearchOrder)
{
    // defaultOptions takes the home folder and the PATH text. searchPath is that PATH split into
    // folders, and the first candidate is built from the home folder.
    const auto options = ClaudeLocator::defaultOptions("/home/me", "/home/me/tools/bin:/usr/bin");
    EXPECT_EQ(options.searchPath, (std::vector<std::filesystem::path>{"/home/me/tools/bin", "/usr/bin"}));
    const std::vector<std::filesystem::path> expected{"/home/me/.local/bin/claude", "/opt/homebrew/bin/claude",
                                                      "/usr/local/bin/claude", "/usr/bin/claude"};
    EXPECT_EQ(options.candidates, expected);
    EXPECT_EQ(options.loginShell, ClaudeLocator::defaultLoginShell());
}

// A repeated folder is kept once, where it first appears. Spaces and UTF-8 bytes pass through
// unchanged.
TEST(ClaudeLocator, PathFoldersAreTheAbsoluteEntriesOnce)
{
    const struct {
        const char* path;
        std::vector<std::filesystem::path> folders;
    } cases[] = {
        {"", {}},
        {"/usr/bin", {"/usr/bin"}},
        {"/a:/b:/a", {"/a", "/b"}},
        // An empty entry and a relative one mean the working folder: never looked in.
        {":/a::bin:./tools:/b:", {"/a", "/b"}},
        {"/with space/bin:/caf\xc3\xa9", {"/with space/bin", "/caf\xc3\xa9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ClaudeLocator::pathFolders(c.path), c.folders);
    }
}

// The program's own PATH comes first, before the fixed places and long before the login
// shell, whose profile may set PATH anew (Debian's /etc/profile does).
TEST(ClaudeLocator, TheProgramsOwnPathComesFirst)
{
    FakeTools tools;
    const auto onPath = tools.script("tools/bin/claude", "exit 0");
    tools.script("early/claude", "exit 0", 0644);  // not executable: passed over
    std::filesystem::create_directories(tools.path("folder/claude"));  // a folder: passed over
    const auto fixed = tools.script("usr/bin/claude", "exit 0");
    const auto shellAnswer = tools.script("elsewhere/claude", "exit 0");
    // The fake shell touches "shell-ran" before printing its answer, so a missing marker proves
    // the shell was never started.
    const auto shell = tools.script("bin/shell", "touch '" + tools.path("shell-ran").native() + "'\necho '" +
                                                     shellAnswer.native() + "'");

    ClaudeLocator::Options options{
        .searchPath = {tools.path("missing"), tools.path("early"), tools.path("folder"), tools.path("tools/bin")},
        .candidates = {fixed},
        .loginShell = shell};
    // The missing, non-executable and folder entries come before tools/bin, and each is skipped.
    EXPECT_EQ(ClaudeLocator::locate(options), onPath);
    EXPECT_FALSE(tools.read("shell-ran"));

    // With nothing usable on searchPath, the fixed candidate wins, and the shell is still not
    // asked.
    options.searchPath = {tools.path("missing"), tools.path("early")};
    EXPECT_EQ(ClaudeLocator::locate(options), fixed);
    EXPECT_FALSE(tools.read("shell-ran"));

    // With no candidates either, only the shell's answer is left, and the marker appears.
    options.candidates = {};
    EXPECT_EQ(ClaudeLocator::locate(options), shellAnswer);
    EXPECT_TRUE(tools.read("shell-ran"));
}

TEST(ClaudeLocator, LoginShellIsZshWhenThereElseTheUsersShell)
{
    FakeTools tools;
    const auto zsh = tools.script("bin/zsh", "exit 0");
    std::filesystem::create_directories(tools.path("folder/zsh"));
    // An executable zsh path is used as given. A missing path, or a folder named zsh, falls back
    // to the user's own shell.
    EXPECT_EQ(ClaudeLocator::defaultLoginShell(zsh), zsh);
    EXPECT_EQ(ClaudeLocator::defaultLoginShell(tools.path("none/zsh")), passwordDatabaseShell());
    EXPECT_EQ(ClaudeLocator::defaultLoginShell(tools.path("folder/zsh")), passwordDatabaseShell());
}

TEST(ClaudeLocator, FirstExecutableCandidateWinsWithoutAskingTheShell)
{
    FakeTools tools;
    const auto home = tools.script("home/.local/bin/claude", "exit 0");
    // Mode 0644, so this candidate is not executable.
    tools.script("opt/homebrew/bin/claude", "exit 0", 0644);
    const auto usrLocal = tools.script("usr/local/bin/claude", "exit 0");
    const auto shell = tools.script("bin/shell", "touch '" + tools.path("shell-ran").native() + "'");

    ClaudeLocator::Options options{
        .candidates = {home, tools.path("opt/homebrew/bin/claude"), usrLocal}, .loginShell = shell};
    EXPECT_EQ(ClaudeLocator::locate(options), home);
    EXPECT_FALSE(tools.read("shell-ran"));

    // The non-executable one is passed over.
    options.candidates = {tools.path("opt/homebrew/bin/claude"), usrLocal};
    EXPECT_EQ(ClaudeLocator::locate(options), usrLocal);
}

TEST(ClaudeLocator, LoginShellAnswers)
{
    FakeTools tools;
    const auto claude = tools.script("elsewhere/claude", "exit 0");
    std::filesystem::create_directories(tools.path("a folder"));
    const struct {
        const char* name;
        std::string output;  // what the shell prints
        bool found;
    } cases[] = {
        {"path with newline", claude.native() + "\n", true},
        {"path among blanks", "  \t" + claude.native() + " \n\n", true},
        {"not installed", "claude not found\n", false},
        {"nothing", "", false},
        {"a folder", tools.path("a folder").native() + "\n", false},
        {"not UTF-8", claude.native() + "\xff\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string escaped;
        // Each byte becomes a three-digit octal escape, so the script's printf gives back exactly
        // the case's bytes, including 0xff, with no quoting trouble. For example, '\n' (byte 10)
        // becomes "\012".
        for (unsigned char ch : c.output) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", ch);
            escaped += octal;
        }
        // The script stores its arguments, prints the case's output on standard output and writes
        // noise on standard error. In the found cases the answer is still exactly the claude path.
        const auto shell = tools.script("bin/shell", tools.recordArguments("shell-args") + "\nprintf '" + escaped +
                                                         "'\necho 'profile noise' >&2");
        // The only candidate does not exist, so locate depends on what the shell prints.
        const auto found = ClaudeLocator::locate({.candidates = {tools.path("missing/claude")}, .loginShell = shell});
        if (c.found)
            EXPECT_EQ(found, claude);
        else
            EXPECT_FALSE(found);
        // In every case the shell is run as a login shell with the command `which claude`.
        EXPECT_EQ(tools.arguments("shell-args"), (std::vector<std::string>{"-l", "-c", "which claude"}));
    }
}

TEST(ClaudeLocator, AShellThatCannotStartFindsNothing)
{
    FakeTools tools;
    // A shell that does not exist, or an empty shell path, gives no answer.
    EXPECT_FALSE(ClaudeLocator::askLoginShell(tools.path("no/shell"), 1s));
    EXPECT_FALSE(ClaudeLocator::askLoginShell("", 1s));
}

TEST(ClaudeLocator, AHangingShellIsKilledAfterTheTimeout)
{
    FakeTools tools;
    const auto claude = tools.script("elsewhere/claude", "exit 0");
    // The script records its pid and prints a valid answer, but then never exits. The empty result
    // shows that an answer counts only from a shell that ends within the timeout.
    const auto shell = tools.script(
        "bin/shell", "echo $$ > '" + tools.path("shell-pid").native() + "'\necho '" + claude.native() +
                         "'\nwhile :; do sleep 1; done");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ClaudeLocator::askLoginShell(shell, 300ms));
    // The 5 s limit checks that the 300 ms timeout ends the wait instead of the endless loop.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    // If the pid file is missing, value_or("0") turns that into a failed ASSERT instead of an
    // exception from stoi.
    const pid_t pid = std::stoi(tools.read("shell-pid").value_or("0"));
    ASSERT_GT(pid, 0);
    // The hanging shell must have been killed, not just left running.
    EXPECT_TRUE(processGone(pid));
}

TEST(ClaudeLocator, AShellWhoseChildKeepsTheOutputOpenStillAnswers)
{
    FakeTools tools;
    const auto claude = tools.script("elsewhere/claude", "exit 0");
    // A profile that leaves a background job holding standard output.
    const auto shell = tools.script("bin/shell", "echo $$ > '" + tools.path("shell-pid").native() +
                                                     "'\nsleep 30 &\necho '" + claude.native() + "'\nexit 0");
    // The background sleep keeps standard output open for 30 s. The answer still arrives within
    // the 10 s timeout once the shell itself exits.
    EXPECT_EQ(ClaudeLocator::askLoginShell(shell, 10s), claude);
    // The shell led its own process group; end the job it left behind.
    const pid_t group = std::stoi(tools.read("shell-pid").value_or("0"));
    ASSERT_GT(group, 0);
    ::kill(-group, SIGKILL);
}

TEST(ClaudeLocator, LookupRunsOnceOffTheCallingThread)
{
    FakeTools tools;
    const auto claude = tools.script("elsewhere/claude", "exit 0");
    // The shell answers only once the test lets it, so the lookup is seen still running.
    const auto gate = tools.path("gate");
    // Each run of the script adds a line to "runs", waits until the gate file exists, and then
    // answers.
    const auto shell = tools.script(
        "bin/shell", "echo run >> '" + tools.path("runs").native() + "'\nwhile [ ! -e '" + gate.native() +
                         "' ]; do sleep 0.01; done\necho '" + claude.native() + "'");
    ClaudeLocator locator({.candidates = {}, .loginShell = shell, .shellTimeout = 10s});

    // Two lookups are started while the shell is held back, and both should share one run.
    auto first = locator.lookup();
    auto second = locator.lookup();
    bool timerFired = false;
    // This zero-delay timer can fire only once the event loop turns. Seeing it fire while the
    // first lookup is unfinished shows that lookup() returned without blocking the calling thread.
    QTimer::singleShot(0, [&] { timerFired = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return timerFired; }, 5000));
    EXPECT_FALSE(first.isFinished());

    // Creating the gate file lets the waiting shell answer.
    std::ofstream(gate).put('\n');
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isFinished() && second.isFinished(); }, 10000));
    EXPECT_EQ(first.result(), claude);
    EXPECT_EQ(second.result(), claude);
    // A third lookup after completion gives the same result. "runs" holding a single line proves
    // the shell ran only once for all three lookups.
    EXPECT_EQ(locator.lookup().result(), claude);
    EXPECT_EQ(tools.read("runs"), "run\n");
}

}  // namespace
}  // namespace ormelin::advisor
