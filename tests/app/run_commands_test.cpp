// The README's two commands, `bash scripts/run.sh` and `bash scripts/test.sh`, in a fresh
// copy of the scripts with no build folder, as a clone has them: run by a user, what is
// missing is installed through sudo apt-get, said once with the reason, and the build and
// the program run as that user; run by root (a container, CI), apt-get runs directly.
//
// Nothing is installed or built: apt-get, sudo, dpkg-query, cmake and ctest are recording
// fakes, and PATH holds only them and the few plain tools the scripts use, so no real
// package tool can be reached. The fake build links the program built beside this test into
// the copy, so the program the script starts is the real one.
#include <gtest/gtest.h>

#include <QProcess>

#include <QTest>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/child_process_runner.h"
#include "support/enforced_permissions.h"
#include "support/fake_program.h"
#include "support/fixture_tree.h"
#include "tools/demo_tree.h"

namespace ormelin::app {
namespace {

namespace fs = std::filesystem;

// A user id with no account: what a CI machine's root runs the user's side as.
constexpr uid_t someUser = 4242;

// The plain tools the scripts and the fakes call.
const char* const plainTools[] = {"bash", "sh", "dirname", "grep", "id", "mkdir", "ln", "touch", "find", "rm", "cp", "python3"};

struct ScriptRun {
    int exitCode = -1;
    std::string standardOutput;
    std::string standardError;
    std::vector<std::string> calls;    // "<uid> <program> <arguments>", in order
    std::vector<std::string> queries;  // a line for each dpkg-query
};

class RunCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests' root works without overriding permissions, as a user would: the top
        // folder is opened to all, the work folder goes to whoever runs the scripts, and the
        // logs stay root's, open to all for writing.
        fs::permissions(scratch_.path(), fs::perms(0755));
        work_ = scratch_.path() / "work";
        logs_ = scratch_.path() / "logs";
        fs::create_directories(logs_);
        fs::permissions(logs_, fs::perms(0777));
        clone_ = work_ / "ormelin";
        fs::create_directories(clone_ / "scripts");
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(ORMELIN_SOURCE_DIR) / "scripts")) {
            const auto relative = fs::relative(entry.path(), ORMELIN_SOURCE_DIR);
            if (entry.is_directory())
                fs::create_directories(clone_ / relative);
            else if (entry.is_regular_file())
                fs::copy_file(entry.path(), clone_ / relative);
        }

        const auto bin = work_ / "bin";
        for (const char* tool : plainTools) {
            const auto found = platform::ChildProcessRunner({"/usr/bin", "/bin"}).find(tool);
            ASSERT_TRUE(found) << tool;
            fs::create_directories(bin);
            fs::create_symlink(*found, bin / tool);
        }
        // Each fake adds a line to the log: who ran it, then its command line.
        const std::string log = "echo \"$(id -u) $(basename \"$0\") $*\" >> \"$FAKE_LOG\"\n";
        ormelin::test::writeFakeProgram(bin, "basename", "n=${1##*/}; echo \"$n\"");
        ormelin::test::writeFakeProgram(bin, "nproc", "echo 2");
        ormelin::test::writeFakeProgram(bin, "apt-get", log);
        ormelin::test::writeFakeProgram(bin, "sudo", log + "exec \"$@\"");
        // ctest leaves the report FAKE_REPORT names, where --output-junit asks (in --test-dir).
        ormelin::test::writeFakeProgram(bin, "ctest", log +
                                                 "while [ $# -gt 0 ]; do\n"
                                                 "  case \"$1\" in --test-dir) dir=$2 ;; --output-junit) report=$2 ;; esac\n"
                                                 "  shift\n"
                                                 "done\n"
                                                 "if [ -n \"${FAKE_REPORT:-}\" ]; then\n"
                                                 "  mkdir -p \"$(dirname \"$dir/$report\")\" && cp \"$FAKE_REPORT\" \"$dir/$report\"\n"
                                                 "fi");
        // `dpkg-query -W -f=FORMAT PACKAGE…`, each call a line of FAKE_LOG.queries: prints "name
        // want flag status" for each package (the format the install script asks for), with
        // "install ok installed" unless FAKE_STATUS says otherwise ("name=want flag status;…"),
        // and nothing for those named in FAKE_MISSING, which dpkg does not know.
        ormelin::test::writeFakeProgram(bin, "dpkg-query",
                                        "echo query >> \"$FAKE_LOG.queries\"\n"
                                        "shift 2\n"
                                        "unknown=0\n"
                                        "for p in \"$@\"; do\n"
                                        "  known=1\n"
                                        "  for m in $FAKE_MISSING; do [ \"$m\" = \"$p\" ] && known=0; done\n"
                                        "  status='install ok installed'\n"
                                        "  IFS=';'\n"
                                        "  for entry in $FAKE_STATUS; do [ \"${entry%%=*}\" = \"$p\" ] && status=${entry#*=}; done\n"
                                        "  unset IFS\n"
                                        "  if [ $known = 1 ]; then echo \"$p $status\"; else\n"
                                        "    echo \"dpkg-query: no packages found matching $p\" >&2; unknown=1; fi\n"
                                        "done\n"
                                        "exit $unknown");
        // Configuring writes the cache; building puts the real program and demo tree builder
        // where they are built.
        ormelin::test::writeFakeProgram(bin, "cmake", log +
                                                 "case \"$1\" in\n"
                                                 "  -S) mkdir -p \"$4\" && touch \"$4/CMakeCache.txt\" ;;\n"
                                                 "  --build) mkdir -p \"$2/src/app\" \"$2/tools\" && ln -sf '" ORMELIN_PROGRAM
                                                 "' \"$2/src/app/ormelin\" && ln -sf '" ORMELIN_DEMO_TREE
                                                 "' \"$2/tools/ormelin-demo-tree\" ;;\n"
                                                 "esac");
        withSudo_ = bin;
        withoutSudo_ = work_ / "bin-without-sudo";
        fs::create_directories(withoutSudo_);
        for (const auto& entry : fs::directory_iterator(bin))
            if (entry.path().filename() != "sudo")
                fs::copy(entry.path(), withoutSudo_ / entry.path().filename(), fs::copy_options::copy_symlinks);
    }

    void TearDown() override
    {
        if (::getuid() == 0)
            handTo(0);  // so the scratch folder can be removed
    }

    // Gives the copy and the fakes to the user, but for `kept` and what it holds.
    void handTo(uid_t user, const fs::path& kept = {})
    {
        for (auto it = fs::recursive_directory_iterator(work_); it != fs::recursive_directory_iterator(); ++it) {
            if (it->path() == kept) {
                it.disable_recursion_pending();
                continue;
            }
            if (::lchown(it->path().c_str(), user, user) != 0)
                ADD_FAILURE() << it->path();
        }
        if (::chown(work_.c_str(), user, user) != 0)
            ADD_FAILURE() << "cannot hand the copy to user " << user;
    }

    // Runs `bash scripts/<script> arguments…` in the copy as `user` (this process's own id
    // unless it is root), with the packages named in `missing` not installed.
    ScriptRun runScript(const std::string& script, const QStringList& arguments, uid_t user, const std::string& missing,
            bool sudo = true, const std::string& statuses = {}, const fs::path& folder = {})
    {
        const auto log = newLog();
        const auto process = startScript(script, arguments, user, log,
                                         {.missing = missing, .sudo = sudo, .statuses = statuses, .folder = folder});
        EXPECT_TRUE(process->waitForFinished(60'000));
        ScriptRun result{process->exitCode(), process->readAllStandardOutput().toStdString(),
                   process->readAllStandardError().toStdString()};
        std::istringstream lines(ormelin::test::readText(log));
        for (std::string line; std::getline(lines, line);)
            result.calls.push_back(line);
        std::istringstream queries(fs::exists(log.native() + ".queries") ? ormelin::test::readText(log.native() + ".queries")
                                                                        : std::string());
        for (std::string line; std::getline(queries, line);)
            result.queries.push_back(line);
        return result;
    }

    // A log for the fakes' calls, that any user may write.
    fs::path newLog()
    {
        const auto log = logs_ / ("run-" + std::to_string(++runs_) + ".log");
        const int created = ::open(log.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        EXPECT_EQ(::fchmod(created, 0666), 0);
        ::close(created);
        return log;
    }

    // How a script is run, besides its arguments and user.
    struct Setting {
        std::string missing;  // the packages that are not installed
        bool sudo = true;     // whether sudo is there
        std::string statuses;
        fs::path folder;      // where it runs: the copy unless given
        std::map<QString, QString> variables;  // added to its environment
    };

    // Starts `bash scripts/<script> arguments…` in the copy as `user`; the fakes write their
    // calls to `log`.
    std::unique_ptr<QProcess> startScript(const std::string& script, const QStringList& arguments, uid_t user,
                                          const fs::path& log, const Setting& setting)
    {
        struct ::stat work {};
        if (::stat(work_.c_str(), &work) != 0 || work.st_uid != user)
            handTo(user);
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"),
                           QString::fromStdString((setting.sudo ? withSudo_ : withoutSudo_).native()));
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(work_.native()));
        environment.insert(QStringLiteral("FAKE_LOG"), QString::fromStdString(log.native()));
        environment.insert(QStringLiteral("FAKE_MISSING"), QString::fromStdString(setting.missing));
        environment.insert(QStringLiteral("FAKE_STATUS"), QString::fromStdString(setting.statuses));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const auto& [name, value] : setting.variables)
            environment.insert(name, value);
        QStringList command{QStringLiteral("/bin/bash"),
                            QString::fromStdString((clone_ / "scripts" / script).native())};
        command += arguments;
        if (user != ::getuid())
            command = QStringList{QStringLiteral("/usr/bin/setpriv"), QStringLiteral("--reuid=%1").arg(user),
                                  QStringLiteral("--regid=%1").arg(user), QStringLiteral("--clear-groups"),
                                  QStringLiteral("--")} +
                      command;

        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(
            QString::fromStdString((setting.folder.empty() ? clone_ : setting.folder).native()));
        process->start(command.takeFirst(), command);
        return process;
    }

    // The user whose side is tried: this process's own, or, for root, a user id without
    // privileges; nullopt when neither can be had.
    static std::optional<uid_t> aUser()
    {
        if (::getuid() != 0)
            return ::getuid();
        if (!fs::exists("/usr/bin/setpriv"))
            return std::nullopt;
        return someUser;
    }

    ormelin::test::ScratchFolder scratch_;
    fs::path work_;
    fs::path logs_;
    int runs_ = 0;
    fs::path clone_;
    fs::path withSudo_;
    fs::path withoutSudo_;
};

std::string as(uid_t user, const std::string& call)
{
    return std::to_string(user) + " " + call;
}

const std::string configureProgram =
    "cmake -S . -B build -G Ninja -DORMELIN_BUILD_TESTS=OFF -DORMELIN_BUILD_BENCH=OFF -DORMELIN_UNITY_BUILD=ON";
const std::string buildProgram = "cmake --build build --target ormelin ormelin-admin-helper";

TEST_F(RunCommands, AUserGetsWhatIsMissingThroughSudoAndRunsTheProgramAsThemself)
{
    const auto user = aUser();
    if (!user)
        GTEST_SKIP() << "running as root without setpriv: no way to run the scripts as a user";
    const auto result = runScript("run.sh", {QStringLiteral("--version")}, *user, "qt6-svg-dev pkexec");
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.standardOutput, "Ormelin " ORMELIN_VERSION "\n") << "the program the script built, started with its arguments";
    const std::string said = "These Debian packages are needed to build and run Ormelin and are missing: qt6-svg-dev pkexec\n"
                             "Installing them with sudo apt-get (sudo may ask for your password).\n";
    EXPECT_EQ(result.standardError, said) << "which and why, once";
    const std::string install = "apt-get install -y --no-install-recommends qt6-svg-dev pkexec";
    EXPECT_EQ(result.calls, (std::vector<std::string>{as(*user, "sudo apt-get update"), as(*user, "apt-get update"),
                                                   as(*user, "sudo " + install), as(*user, install),
                                                   as(*user, configureProgram), as(*user, buildProgram)}));
    struct ::stat build {};
    ASSERT_EQ(::stat((clone_ / "build").c_str(), &build), 0);
    EXPECT_EQ(build.st_uid, *user) << "the build folder is the user's";
}

TEST_F(RunCommands, NothingMissingNothingIsSaidOrInstalled)
{
    const auto user = aUser();
    if (!user)
        GTEST_SKIP() << "running as root without setpriv: no way to run the scripts as a user";
    const auto result = runScript("run.sh", {QStringLiteral("--version")}, *user, "");
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.standardError, "");
    EXPECT_EQ(result.calls, (std::vector<std::string>{as(*user, configureProgram), as(*user, buildProgram)}));
}

TEST_F(RunCommands, WithoutSudoTheUserIsToldWhatToInstallAndNothingIsBuilt)
{
    const auto user = aUser();
    if (!user)
        GTEST_SKIP() << "running as root without setpriv: no way to run the scripts as a user";
    const auto result = runScript("run.sh", {}, *user, "pkexec", false);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardError, "These Debian packages are needed to build and run Ormelin and are missing: pkexec\n"
                                 "Install them as root, then run this again:\n"
                                 "  apt-get install --no-install-recommends pkexec\n");
    EXPECT_TRUE(result.calls.empty()) << result.calls.front();
}

TEST_F(RunCommands, RootInstallsDirectly)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root";
    const auto result = runScript("run.sh", {QStringLiteral("--version")}, 0, "qt6-svg-dev");
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.standardOutput, "Ormelin " ORMELIN_VERSION "\n");
    EXPECT_EQ(result.calls, (std::vector<std::string>{as(0, "apt-get update"),
                                                   as(0, "apt-get install -y --no-install-recommends qt6-svg-dev"),
                                                   as(0, configureProgram), as(0, buildProgram)}));
}

TEST_F(RunCommands, TheTestCommandInstallsTheTestsPackagesToo)
{
    const std::string configureAll = "cmake -S . -B build -G Ninja -DORMELIN_SANITIZE=OFF -DORMELIN_BUILD_TESTS=ON "
                                     "-DORMELIN_BUILD_BENCH=ON -DORMELIN_UNITY_BUILD=ON";
    const std::string ctest =
        "ctest --test-dir build --output-on-failure -j 2 --output-junit Testing/Temporary/results.xml";
    const std::string install = "apt-get install -y --no-install-recommends xvfb";
    if (const auto user = aUser()) {
        SCOPED_TRACE("as a user");
        const auto result = runScript("test.sh", {}, *user, "xvfb");
        EXPECT_EQ(result.exitCode, 0) << result.standardError;
        EXPECT_EQ(result.standardError,
                  "These Debian packages are needed to build and run Ormelin and its tests and are missing: xvfb\n"
                  "Installing them with sudo apt-get (sudo may ask for your password).\n");
        EXPECT_EQ(result.calls, (std::vector<std::string>{
                                 as(*user, "sudo apt-get update"), as(*user, "apt-get update"),
                                 as(*user, "sudo " + install), as(*user, install), as(*user, configureAll),
                                 as(*user, "cmake --build build"), as(*user, ctest)}));
    }
    if (::getuid() == 0) {
        SCOPED_TRACE("as root");
        handTo(0);
        fs::remove_all(clone_ / "build");
        const auto result = runScript("test.sh", {}, 0, "xvfb");
        EXPECT_EQ(result.exitCode, 0) << result.standardError;
        EXPECT_EQ(result.calls, (std::vector<std::string>{as(0, "apt-get update"), as(0, install), as(0, configureAll),
                                                       as(0, "cmake --build build"), as(0, ctest)}));
    }
}

// After ctest's own summary, which names the skipped tests only, each is named with the
// reason it gave: a GoogleTest test's message, any other test's last line.
TEST_F(RunCommands, TheTestSummarySaysWhyEachTestWasSkipped)
{
    const auto user = aUser();
    if (!user)
        GTEST_SKIP() << "running as root without setpriv: no way to run the scripts as a user";
    const auto report = logs_ / "report.xml";
    ormelin::test::writeFixtureEntry(logs_, {"report.xml", ormelin::test::Text{R"(<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="Ormelin" tests="3" failures="0" disabled="0" skipped="2">
  <testcase name="InstallTest.TheProgramsAreStripped" classname="InstallTest.TheProgramsAreStripped" status="notrun">
    <skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>
    <system-out>[ RUN      ] InstallTest.TheProgramsAreStripped
/src/tests/app/install_test.cpp:150: Skipped
readelf is not installed
(package binutils)

[  SKIPPED ] InstallTest.TheProgramsAreStripped (5 ms)
</system-out>
  </testcase>
  <testcase name="screen_reader_states" classname="screen_reader_states" status="notrun">
    <skipped message="SKIP_RETURN_CODE=77"/>
    <system-out>starting the bus
the AT-SPI registry did not start &amp; nothing was read
</system-out>
  </testcase>
  <testcase name="Trash.Moves" classname="Trash.Moves" status="run">
    <system-out>[       OK ] Trash.Moves (1 ms)
</system-out>
  </testcase>
</testsuite>
)"}});
    const auto log = newLog();
    const auto run = startScript("test.sh", {}, *user, log,
                                 {.variables = {{QStringLiteral("FAKE_REPORT"), QString::fromStdString(report.native())}}});
    ASSERT_TRUE(run->waitForFinished(60'000));
    EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
    EXPECT_EQ(run->readAllStandardOutput().toStdString(),
              "\n2 tests were skipped, each for the reason it gave:\n"
              "  InstallTest.TheProgramsAreStripped: readelf is not installed (package binutils)\n"
              "  screen_reader_states: the AT-SPI registry did not start & nothing was read\n");
}

// What dpkg says of each package, in one query for all: a package is installed once dpkg
// has configured it, also while its triggers wait to run, as they do while another apt-get
// works; one that is not whole is installed again.
TEST_F(RunCommands, APackageCountsAsInstalledOnceDpkgHasConfiguredIt)
{
    const auto user = aUser();
    if (!user)
        GTEST_SKIP() << "running as root without setpriv: no way to run the scripts as a user";
    struct Case {
        const char* package;
        const char* status;  // nullptr: dpkg does not know it
        bool installed;
    };
    const Case cases[] = {
        {"cmake", "install ok installed", true},
        {"qt6-svg-dev", "install ok triggers-pending", true},
        {"pkexec", "install ok triggers-awaited", true},
        {"fonts-inter", "hold ok installed", true},
        {"qcoro-qt6-dev", "install ok half-configured", false},
        {"libplist-dev", "install ok unpacked", false},
        {"libheif-dev", "install reinstreq half-installed", false},
        {"zlib1g-dev", "deinstall ok config-files", false},
        {"ninja-build", "unknown ok not-installed", false},
        {"libicu-dev", nullptr, false},
    };
    std::string statuses;
    std::string unknown;
    for (const auto& c : cases) {
        if (c.status)
            statuses += std::string(c.package) + "=" + c.status + ";";
        else
            unknown += std::string(c.package) + " ";
    }
    const auto result = runScript("run.sh", {QStringLiteral("--version")}, *user, unknown, true, statuses);
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.queries.size(), 1u) << "one query for all the packages";
    std::vector<std::string> installed;
    for (const auto& call : result.calls) {
        const std::string install = as(*user, "apt-get install -y --no-install-recommends ");
        if (call.starts_with(install)) {
            std::istringstream words(call.substr(install.size()));
            for (std::string word; words >> word;)
                installed.push_back(word);
        }
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.package) + ": " + (c.status ? c.status : "unknown to dpkg"));
        const bool installedAgain = std::find(installed.begin(), installed.end(), c.package) != installed.end();
        EXPECT_EQ(installedAgain, !c.installed);
    }
}

// The program starts in the folder the command was given in, so a relative file name is the
// user's, not the clone's.
TEST_F(RunCommands, ARelativeScreenshotNameIsTakenFromWhereTheCommandRan)
{
    const auto user = aUser();
    if (!user)
        GTEST_SKIP() << "running as root without setpriv: no way to run the scripts as a user";
    const auto there = work_ / "pictures";
    fs::create_directories(there);
    const auto result = runScript("run.sh", {QStringLiteral("--screenshot"), QStringLiteral("shot.png"),
                                             QStringLiteral("--module"), QStringLiteral("Toolkit")},
                                  *user, "", true, {}, there);
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_TRUE(fs::exists(there / "shot.png")) << result.standardError;
    EXPECT_FALSE(fs::exists(clone_ / "shot.png"));
}

TEST_F(RunCommands, ABuildFolderLeftByRootIsNamedNotFailedIn)
{
    if (::getuid() != 0 || !aUser())
        GTEST_SKIP() << "needs root, to leave a build folder of root's, and setpriv";
    // Root's earlier run left the build folder; everything else is the user's.
    fs::create_directories(clone_ / "build");
    ormelin::test::writeFakeProgram(clone_ / "build", "CMakeCache.txt", "", fs::perms(0644));
    handTo(someUser, clone_ / "build");
    const auto result = runScript("run.sh", {}, someUser, "");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.standardError.find("The build folder build belongs to another user (an earlier run as root?)"),
              std::string::npos)
        << result.standardError;
    EXPECT_TRUE(result.calls.empty()) << result.calls.front();
}

// The sockets in `folder` made or renamed since `since`: those of the windows started since.
// The folder is another user's when the test runs as root.
std::vector<fs::path> socketsSince(const fs::path& folder, std::chrono::system_clock::time_point since)
{
    ormelin::test::FileAccessOverride access;
    std::vector<fs::path> sockets;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        struct ::stat st {};
        if (::lstat(entry.path().c_str(), &st) == 0 && S_ISSOCK(st.st_mode) &&
            st.st_ctime + 1 >= std::chrono::system_clock::to_time_t(since))
            sockets.push_back(entry.path());
    }
    return sockets;
}

// A demo folder whose path holds line breaks and a command between them: the demo tree is
// written there and the program started on it, and nothing of the path runs.
TEST_F(RunCommands, NothingOfTheDemoFoldersPathIsRun)
{
    const auto user = aUser();
    if (!user)
        GTEST_SKIP() << "running as root without setpriv: no way to run the scripts as a user";
    const auto demo = work_ / "demo\ntouch ran-from-the-path\n";
    const Setting setting{.variables = {{QStringLiteral("DEMO_DIR"), QString::fromStdString(demo.native())}}};
    const auto run = startScript("demo.sh", {QStringLiteral("--version")}, *user, newLog(), setting);
    ASSERT_TRUE(run->waitForFinished(120'000));
    const std::string said = run->readAllStandardError().toStdString();
    EXPECT_EQ(run->exitCode(), 0) << said;
    EXPECT_EQ(run->readAllStandardOutput().toStdString(), "Ormelin " ORMELIN_VERSION "\n") << said;
    ormelin::test::FileAccessOverride access;
    EXPECT_FALSE(fs::exists(clone_ / "ran-from-the-path")) << said;
    EXPECT_TRUE(fs::exists(demo / demo::demoMarker)) << "the demo tree is written in that folder: " << said;
}

// Two starts of the demo by a user whose session has no runtime folder (no XDG_RUNTIME_DIR):
// the second hands its request to the first's window and ends, as two starts of the program
// do, since both meet in the user's folder in /tmp, not in the demo's system root.
TEST_F(RunCommands, TwoDemoStartsWithoutARuntimeFolderGiveOneWindow)
{
    const auto user = aUser();
    if (!user)
        GTEST_SKIP() << "running as root without setpriv: no way to run the scripts as a user";
    // A demo tree that an earlier start wrote (it is kept as it is), so that none is written.
    const auto demo = work_ / "demo";
    ormelin::test::writeFixtureEntry(demo, {demo::demoMarker, ormelin::test::Text{demo::demoMarkerWhole}});
    handTo(*user);
    {
        ormelin::test::FileAccessOverride access;  // the user's now
        fs::permissions(demo, fs::perms::owner_all);
    }
    const fs::path meeting = "/tmp/ormelin-" + std::to_string(*user);
    const bool meetingWasThere = [&] {
        ormelin::test::FileAccessOverride access;
        return fs::exists(meeting);
    }();
    const auto since = std::chrono::system_clock::now();
    const Setting setting{.variables = {{QStringLiteral("DEMO_DIR"), QString::fromStdString(demo.native())}}};

    const auto first = startScript("demo.sh", {}, *user, newLog(), setting);
    std::string firstSaid;
    const auto listening = [&] {
        firstSaid += first->readAllStandardError().toStdString();
        return !socketsSince(meeting, since).empty() || first->state() == QProcess::NotRunning;
    };
    ASSERT_TRUE(QTest::qWaitFor(listening, 30'000)) << firstSaid;
    ASSERT_EQ(first->state(), QProcess::Running) << firstSaid;
    EXPECT_NE(firstSaid.find("later starts meet in " + meeting.native()), std::string::npos) << firstSaid;

    const auto second = startScript("demo.sh", {QStringLiteral("--module"), QStringLiteral("Apps")}, *user, newLog(),
                                    setting);
    const bool ended = second->waitForFinished(30'000);
    const std::string secondSaid = second->readAllStandardError().toStdString();
    EXPECT_TRUE(ended) << "a second window: " << secondSaid;
    EXPECT_EQ(second->exitCode(), 0) << secondSaid;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            firstSaid += first->readAllStandardError().toStdString();
            return firstSaid.find("a later start asked for the window (module \"Apps\")") != std::string::npos;
        },
        10'000))
        << firstSaid;
    EXPECT_EQ(first->state(), QProcess::Running) << "the first window stays";
    {
        ormelin::test::FileAccessOverride access;
        EXPECT_FALSE(fs::exists(demo / "home/Documents")) << "the demo tree is kept, not written again";
    }

    second->kill();
    first->kill();
    first->waitForFinished();
    second->waitForFinished();
    // What the windows of this test left in the user's folder: their sockets and locks.
    ormelin::test::FileAccessOverride access;
    for (const auto& socket : socketsSince(meeting, since)) {
        fs::remove(socket);
        fs::remove(socket.native() + ".lock");
    }
    if (!meetingWasThere && fs::is_empty(meeting))
        fs::remove(meeting);
}

}  // namespace
}  // namespace ormelin::app
