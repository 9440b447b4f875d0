/*
 * Checks how running processes are found and described by reading a /proc tree, and how processes
 * are tested and signalled. A TestEnvironment builds fake /proc entries and application bundles
 * under a temporary system root and home; the functions under test read them through the
 * Environment it hands out. The fixture's helpers make bundles whose executable sits in
 * Contents/MacOS and pid entries whose exe link names a chosen path. Results are sorted by pid
 * before comparing, so the listing order is never checked. Tests that fork real children use
 * Environment::fromProcess instead, so the real /proc is read.
 */
#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "platform/property_list.h"
#include "platform/running_applications.h"
#include "support/test_environment.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

namespace ormelin::platform {
namespace {

namespace fs = std::filesystem;
using test::Symlink;
using test::TestEnvironment;
using test::Text;

class RunningApplicationsTest : public ::testing::Test {
protected:
    // An application bundle under the system root's /Applications (or another folder).
    fs::path addBundle(const std::string& relative, QVariantMap info, bool binary = false)
    {
        // addSystem returns the path of the created file; three parent_path calls climb from main
        // to MacOS, to Contents, to the .app folder. An empty info map leaves the bundle without
        // an Info.plist.
        auto bundle = env.addSystem({relative + "/Contents/MacOS/main", Text{"#!/bin/sh\n"}}).parent_path().parent_path().parent_path();
        if (!info.isEmpty()) {
            // binary selects the binary property list form, so both encodings are read back in the
            // tests below.
            EXPECT_TRUE(writePropertyList(bundle / "Contents/Info.plist", info, binary));
        }
        return bundle;
    }
    // A fake /proc/<pid> whose exe link points at the given executable.
    void addProcess(int pid, const std::string& executable)
    {
        // The link target need not exist: later expectations take names from links to absent
        // paths, including ones with a " (deleted)" suffix.
        env.addProc({std::to_string(pid) + "/exe", Symlink{executable}});
    }

    TestEnvironment env;
};

TEST_F(RunningApplicationsTest, ProcessesInsideBundlesAreApplications)
{
    // With CFBundleName present, the expected name comes from it rather than from the folder.
    auto editor = addBundle("Applications/Editor.app", {{"CFBundleIdentifier", "com.example.editor"}, {"CFBundleName", "Editor Pro"}});
    // Without CFBundleName, the expected name "Mail Client" is the folder name with ".app"
    // removed.
    auto mail = addBundle("Applications/Mail Client.app", {{"CFBundleIdentifier", "com.example.mail"}}, true);
    auto bare = addBundle("Applications/Bare.app", {});
    auto helper = addBundle("Applications/Suite.app/Contents/Frameworks/Helper.app",
                            {{"CFBundleIdentifier", "com.example.suite.helper"}, {"CFBundleName", "Helper"}});
    addProcess(101, (editor / "Contents/MacOS/main").native());
    // The suffix /proc adds once an executable has been replaced on disk is dropped before the
    // bundle is looked for, since pid 102 still maps to the mail bundle.
    addProcess(102, (mail / "Contents/MacOS/main").native() + " (deleted)");
    addProcess(103, (bare / "Contents/MacOS/main").native());
    // Helper.app lies inside Suite.app; the expected bundle is the innermost one, Helper.app.
    addProcess(104, (helper / "Contents/MacOS/main").native());
    addProcess(105, "/usr/bin/bash");                                          // not in a bundle
    // An executable inside a bundle but outside Contents/MacOS does not make the process an
    // application.
    addProcess(106, (editor / "Contents/Resources/tool").native());            // not in MacOS/
    // A folder named just ".app" has an empty name and is not taken for a bundle.
    addProcess(107, env.systemRoot().native() + "/Applications/.app/Contents/MacOS/x");  // no name
    // An entry with no exe link, as a kernel thread has, is skipped.
    env.addProc({"108/comm", Text{"kworker\n"}});                               // no exe link
    // "self" is not a number, so it is passed over even though its link points into a bundle.
    env.addProc({"self/exe", Symlink{(editor / "Contents/MacOS/main").native()}});  // not a pid
    // One bundle run by two processes gives two entries, one per pid.
    addProcess(109, (editor / "Contents/MacOS/main").native());                // a second window process

    auto apps = runningApplications(env.environment());
    std::sort(apps.begin(), apps.end(), [](const auto& a, const auto& b) { return a.pid < b.pid; });
    struct Expected {
        pid_t pid;
        fs::path bundle;
        std::string identifier;
        std::string name;
    };
    const std::vector<Expected> expected{
        {101, editor, "com.example.editor", "Editor Pro"},
        {102, mail, "com.example.mail", "Mail Client"},  // binary Info.plist, no CFBundleName
        {103, bare, "", "Bare"},                            // no Info.plist at all
        {104, helper, "com.example.suite.helper", "Helper"},  // the innermost bundle
        {109, editor, "com.example.editor", "Editor Pro"},
    };
    // ASSERT stops the test here, so the loop never indexes past the shorter of the two vectors.
    ASSERT_EQ(apps.size(), expected.size());
    for (std::size_t i = 0; i < apps.size(); ++i) {
        SCOPED_TRACE(expected[i].pid);
        EXPECT_EQ(apps[i].pid, expected[i].pid);
        EXPECT_EQ(apps[i].bundlePath, expected[i].bundle);
        EXPECT_EQ(apps[i].bundleIdentifier, expected[i].identifier);
        EXPECT_EQ(apps[i].name, expected[i].name);
    }
    // Identifiers come out once each: the editor appears once despite two processes, and Bare's
    // empty identifier is left out.
    auto ids = runningBundleIdentifiers(env.environment());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"com.example.editor", "com.example.mail", "com.example.suite.helper"}));
}

TEST_F(RunningApplicationsTest, ProcessNamesAreTheExecutablesFileNamesInLowerCase)
{
    // The name is the link's file name lowercased, "Firefox-ESR" becoming "firefox-esr". That
    // equals pid 302's name, so the list holds it once.
    addProcess(301, "/usr/lib/firefox-esr/Firefox-ESR");
    addProcess(302, "/usr/bin/firefox-esr");                // the same name once
    // The " (deleted)" suffix is removed before lowercasing, giving "sometool".
    addProcess(303, "/opt/Tool/bin/SomeTool (deleted)");     // replaced on disk since it started
    addProcess(304, "/usr/bin/caf\xE9");                    // not UTF-8: bytes kept
    env.addProc({"305/comm", Text{"kworker\n"}});          // a kernel thread has no executable
    env.addProc({"self/exe", Symlink{"/usr/bin/self"}});    // not a process id
    // The result is not sorted here, yet it must equal a list in byte order without duplicates.
    // Sorting and removing duplicates is therefore part of runningProcessNames.
    EXPECT_EQ(runningProcessNames(env.environment()),
              (std::vector<std::string>{"caf\xE9", "firefox-esr", "sometool"}));

    auto other = env.environment();
    // With a user id one higher, the fixture's entries belong to someone else and every one is
    // skipped.
    other.userId = ::getuid() + 1;  // the fixture's /proc entries belong to us
    EXPECT_TRUE(runningProcessNames(other).empty());
}

TEST_F(RunningApplicationsTest, ProcessesOfOtherUsersArePassedOver)
{
    auto editor = addBundle("Applications/Editor.app", {{"CFBundleIdentifier", "com.example.editor"}});
    addProcess(201, (editor / "Contents/MacOS/main").native());
    auto environment = env.environment();
    environment.userId = ::getuid() + 1;  // the fixture's /proc entries belong to us
    EXPECT_TRUE(runningApplications(environment).empty());
    // The same entries under our own user id give one application, so only the owner made the
    // difference.
    EXPECT_EQ(runningApplications(env.environment()).size(), 1u);
}

TEST_F(RunningApplicationsTest, NoProcTreeMeansNoApplications)
{
    auto environment = env.environment();
    // A proc root that does not exist yields no applications and no running pid, rather than a
    // failure.
    environment.procRoot = env.base() / "missing";
    EXPECT_TRUE(runningApplications(environment).empty());
    EXPECT_FALSE(isProcessRunning(environment, 1));
}

TEST_F(RunningApplicationsTest, ApplicationForBundleIdentifier)
{
    addBundle("Applications/Editor.app", {{"CFBundleIdentifier", "com.example.editor"}});
    // Utilities, a subfolder of the system Applications folder, is searched as well (see the
    // folder list at the end).
    auto utility = addBundle("Applications/Utilities/Disk Tool.app", {{"CFBundleIdentifier", "com.example.disktool"}}, true);
    // This bundle has only Contents/Info.plist and no executable. Going by the journal case, that
    // is enough to be found.
    env.addHome({"Applications/Notes.app/Contents/Info.plist",
                 Text{serializePropertyList({{"CFBundleIdentifier", "com.example.notes"}})}});
    // addHome returns the Info.plist path; two parent_path calls reach the .app folder.
    auto journal = env.addHome({"Applications/Journal.app/Contents/Info.plist",
                                Text{serializePropertyList({{"CFBundleIdentifier", "com.example.journal"}}, true)}})
                       .parent_path()
                       .parent_path();
    // A bundle whose folder name starts with a dot is not found.
    addBundle("Applications/.Hidden.app", {{"CFBundleIdentifier", "com.example.hidden"}});
    addBundle("Applications/Nested/Deep.app", {{"CFBundleIdentifier", "com.example.deep"}});
    // A malformed Info.plist is passed over without ending the search for other identifiers.
    env.addSystem({"Applications/Broken.app/Contents/Info.plist", Text{"<plist><dict><key>"}});
    // A plain file named like a bundle is ignored.
    env.addSystem({"Applications/NotAFolder.app", Text{"file"}});
    // Copy.app shares the identifier of the home Notes.app, and the system one is expected to win.
    addBundle("Applications/Copy.app", {{"CFBundleIdentifier", "com.example.notes"}});  // system folder first

    struct Case {
        const char* identifier;
        std::optional<fs::path> expected;
    };
    const std::vector<Case> cases{
        {"com.example.editor", env.systemRoot() / "Applications/Editor.app"},
        {"com.example.disktool", utility},
        {"com.example.notes", env.systemRoot() / "Applications/Copy.app"},
        {"com.example.journal", journal},
        {"COM.EXAMPLE.EDITOR", std::nullopt},  // exact comparison
        {"com.example.hidden", std::nullopt},
        {"com.example.deep", std::nullopt},    // only the folders themselves are searched
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        // The result is an optional path; std::nullopt is expected for every identifier that is
        // absent, differs in case, is hidden, is nested too deep or is empty.
        EXPECT_EQ(applicationForBundleIdentifier(env.environment(), c.identifier), c.expected);
    }
    // The system folder comes before the home folder here, matching the notes case, where the
    // system copy is chosen.
    EXPECT_EQ(applicationFolders(env.environment()),
              (std::vector<fs::path>{env.systemRoot() / "Applications", env.systemRoot() / "Applications/Utilities",
                                     env.home() / "Applications"}));
}

TEST_F(RunningApplicationsTest, ARealProcessStartedFromABundleIsFound)
{
    // A copy of sleep inside a fixture bundle, run as a child: the real /proc must show it.
    auto bundle = addBundle("Applications/Sleeper.app", {{"CFBundleIdentifier", "com.example.sleeper"}});
    // A copy of sleep placed in Contents/MacOS, so the real kernel reports an exe path inside the
    // bundle.
    auto executable = bundle / "Contents/MacOS/Sleeper";
    fs::copy_file("/bin/sleep", executable);
    fs::permissions(executable, fs::perms::owner_all);
    // The child's copy of the write end has O_CLOEXEC, so exec closes it. The parent closes its
    // own below, so that only the child's copy keeps the read from returning.
    int execDone[2];
    ASSERT_EQ(::pipe2(execDone, O_CLOEXEC), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // argv[0] is "Sleeper" and the argument keeps it alive for 30 seconds. _exit keeps a failed
    // child from running the parent's test code.
    if (child == 0) {
        ::execl(executable.c_str(), "Sleeper", "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The write end closes when exec succeeds, so end of file means the bundle runs.
    ::close(execDone[1]);
    char byte;
    // read returns 0 only once every write end has closed, so it blocks until the child has exec'd
    // or exited.
    EXPECT_EQ(::read(execDone[0], &byte, 1), 0);
    ::close(execDone[0]);
    // The real environment is used, yet the bundle sits in a temporary folder. Going by the
    // expectations, bundles are recognised from the executable path alone, not only under
    // Applications folders.
    auto environment = Environment::fromProcess();
    std::optional<RunningApplication> found;
    for (const auto& app : runningApplications(environment))
        if (app.pid == child)
            found = app;
    // The child is signalled and reaped before the ASSERT below, which could return early and
    // leave it running.
    EXPECT_TRUE(terminateProcess(child));
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->bundleIdentifier, "com.example.sleeper");
    EXPECT_EQ(found->bundlePath, bundle);
    // No CFBundleName was given, so the name comes from the folder "Sleeper.app".
    EXPECT_EQ(found->name, "Sleeper");
}

TEST_F(RunningApplicationsTest, AZombieIsNotRunning)
{
    struct Case {
        pid_t pid;
        const char* stat;  // nullptr: no stat file
        bool running;
    };
    // The state is the field after the command in parentheses. For 304 the command "(a) Z (b)"
    // contains a bracket and a Z, but the field after the last ')' is R, so it counts as running.
    const Case cases[] = {
        {301, "301 (editor) S 1 301 301 0 -1\n", true},
        {302, "302 (editor) Z 1 302 302 0 -1\n", false},
        {303, "303 (editor) X 1 303 303 0 -1\n", false},
        {304, "304 (a) Z (b) R 1 304 304 0 -1\n", true},
        {305, nullptr, true},  // the state cannot be read: taken for running
    };
    for (const auto& c : cases) {
        if (c.stat)
            env.addProc({std::to_string(c.pid) + "/stat", Text{c.stat}});
        else
            env.addProc({std::to_string(c.pid) + "/comm", Text{"editor\n"}});
    }
    for (const auto& c : cases)
        EXPECT_EQ(isProcessRunning(env.environment(), c.pid), c.running) << c.pid;
    EXPECT_FALSE(isProcessRunning(env.environment(), 306));  // no entry at all

    // A real child that has exited and was not reaped yet.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    siginfo_t info{};
    // WNOWAIT waits for the exit but leaves the child unreaped, so it stays a zombie whose /proc
    // entry still exists.
    ASSERT_EQ(::waitid(P_PID, id_t(child), &info, WEXITED | WNOWAIT), 0);
    EXPECT_TRUE(platform::exists("/proc/" + std::to_string(child)));
    // The zombie's entry exists, yet its state Z makes it not running.
    EXPECT_FALSE(isProcessRunning(Environment::fromProcess(), child));
    ::waitpid(child, nullptr, 0);
}

TEST_F(RunningApplicationsTest, TerminateSignalsTheProcess)
{
    struct Case {
        const char* what;
        // Each case holds one of the two sending functions and the signal the child must have died
        // from.
        bool (*send)(pid_t);
        int signal;
    };
    const Case cases[] = {{"terminate", terminateProcess, SIGTERM}, {"force", forceTerminateProcess, SIGKILL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child waits in pause until a signal ends it.
        if (child == 0) {
            ::pause();
            ::_exit(0);
        }
        auto real = Environment::fromProcess();
        EXPECT_TRUE(isProcessRunning(real, child));
        EXPECT_TRUE(c.send(child));
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The wait status shows the child died from a signal, and which one, so each function is
        // shown to send its own signal.
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), c.signal);
        // The child has been reaped, so there is no process left to signal and the call reports
        // failure.
        EXPECT_FALSE(c.send(child));  // gone now
    }
    // Ids that address groups or every process are never signalled.
    for (pid_t pid : {0, -1, -100}) {
        EXPECT_FALSE(terminateProcess(pid));
        EXPECT_FALSE(forceTerminateProcess(pid));
    }
}

TEST_F(RunningApplicationsTest, UserProcessesNameTheFlatpakTheyRunIn)
{
    addProcess(201, "/app/bin/notes");
    // The Flatpak id is taken from the scope name: "app-flatpak-org.example.Notes-9.scope" gives
    // "org.example.Notes".
    env.addProc({"201/cgroup", Text{"0::/user.slice/user@1000.service/app.slice/app-flatpak-org.example.Notes-9.scope\n"}});
    addProcess(202, "/app/bin/paint");  // a sandbox without its own control group
    // The scope is not a Flatpak one, so the id comes from the name in the [Application] section
    // of root/.flatpak-info.
    env.addProc({"202/cgroup", Text{"0::/user.slice/user@1000.service/app.slice/app-gnome-paint-1.scope\n"}});
    env.addProc({"202/root/.flatpak-info", Text{"[Application]\nname=org.example.Paint\nruntime=runtime/x/1\n"}});
    addProcess(203, "/usr/bin/vim");
    env.addProc({"203/cgroup", Text{"0::/user.slice/session-2.scope\n"}});
    // Pid 204 has Flatpak information but no exe link and is left out, which is why three
    // processes are expected.
    env.addProc({"204/root/.flatpak-info", Text{"[Application]\nname=org.example.NoExe\n"}});  // no exe link

    auto processes = userProcesses(env.environment());
    std::sort(processes.begin(), processes.end(), [](const UserProcess& a, const UserProcess& b) { return a.pid < b.pid; });
    ASSERT_EQ(processes.size(), 3u);
    EXPECT_EQ(processes[0].flatpakId, "org.example.Notes");
    EXPECT_EQ(processes[0].executable, "/app/bin/notes");
    EXPECT_EQ(processes[1].flatpakId, "org.example.Paint");
    EXPECT_EQ(processes[2].flatpakId, "");
    EXPECT_EQ(processes[2].executable, "/usr/bin/vim");
}

// A program of a mounted AppImage runs with the AppImage's path and its mount in its
// environment; the program must lie below that mount.
TEST_F(RunningApplicationsTest, UserProcessesNameTheAppImageTheyRunFrom)
{
    // The lengths are given explicitly because the block holds NUL separators between KEY=VALUE
    // entries, and a plain literal would end at the first NUL.
    const std::string block = std::string("HOME=/home/u\0APPIMAGE=/home/u/Applications/Notes.AppImage\0", 58) +
                              std::string("APPDIR=/tmp/.mount_NotesAb12/\0", 30);
    struct Case {
        const char* name;
        std::string environment;
        const char* executable;
        const char* appImage;
    };
    // The executable must lie below APPDIR. "…NotesAb12x" shares the mount's text but not a whole
    // path component, so it does not match. A missing APPDIR or a relative APPIMAGE gives no
    // AppImage.
    const Case cases[] = {
        {"a program in the mount", block, "/tmp/.mount_NotesAb12/usr/bin/notes", "/home/u/Applications/Notes.AppImage"},
        {"a program elsewhere started from it", block, "/usr/bin/xdg-open", ""},
        {"a neighbouring mount", block, "/tmp/.mount_NotesAb12x/usr/bin/notes", ""},
        {"no mount named", std::string("APPIMAGE=/home/u/A.AppImage\0", 28), "/tmp/.mount_A/x", ""},
        {"a relative path", std::string("APPIMAGE=A.AppImage\0APPDIR=/tmp/.mount_A\0", 41), "/tmp/.mount_A/x", ""},
        {"nothing", "", "/usr/bin/vim", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(appImageOfProcess(c.environment, c.executable), fs::path(c.appImage)) << c.name;

    addProcess(301, "/tmp/.mount_NotesAb12/usr/bin/notes");
    // Pid 301's environment block comes from its environ file. Pid 302 has none and is expected to
    // give an empty AppImage.
    env.addProc({"301/environ", Text{block}});
    addProcess(302, "/usr/bin/vim");
    auto processes = userProcesses(env.environment());
    std::sort(processes.begin(), processes.end(), [](const UserProcess& a, const UserProcess& b) { return a.pid < b.pid; });
    ASSERT_EQ(processes.size(), 2u);
    EXPECT_EQ(processes[0].appImage, "/home/u/Applications/Notes.AppImage");
    EXPECT_EQ(processes[1].appImage, "");
}

}  // namespace
}  // namespace ormelin::platform
