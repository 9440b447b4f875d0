/*
 * Tests how AdministratorRunner starts the administrator helper through pkexec. It covers the
 * helper arguments each action produces, how pkexec's and the helper's statuses and output become
 * PlatformError codes and messages, which requests are refused before any prompt, and when a
 * helper found beside the program is accepted. The fixture fills a temporary bin folder with fake
 * tools that exit 0 and gives the runner that folder as its only search path, a fake helper and a
 * temporary root. Tests then replace pkexec or the helper with fakes that record their arguments
 * or exit as a case needs. failure() turns an expected throw into a returned error so cases can be
 * tabled.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "support/fake_program.h"
#include "platform/administrator_runner.h"
#include "platform/platform_error.h"

namespace ormelin::platform {
namespace {

namespace fs = std::filesystem;
using test::callCount;
using test::readText;
using test::writeFakeAdministratorHelper;
using test::writeFakeProgram;
using test::writeRecordingProgram;

class AdministratorRunnerTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Members are initialised in declaration order, so dir's folder exists before base, bin, root,
    // helper and runner are built from its path.
    fs::path base{dir.path().toStdString()};
    fs::path bin = base / "bin";
    fs::path root = base / "root";
    fs::path helper = bin / "ormelin-admin-helper";
    // The runner searches only bin, so every tool a test relies on must be written there; the last
    // argument is a path under base named proc, which is not created here.
    AdministratorRunner runner{ChildProcessRunner({bin}), helper, root, base / "proc"};

    void SetUp() override
    {
        // Every action's tools are present by default, so a case that wants one missing moves it
        // out of bin and the other tool checks still pass.
        for (const char* tool : {"resolvectl", "updatedb", "run-parts", "systemctl", "apt-get", "dpkg-query"})
            writeFakeProgram(bin, tool, "exit 0");
        fs::create_directories(root / "etc/cron.weekly");
    }

    // Runs the action expecting a PlatformError and returns it; if run returns normally,
    // ADD_FAILURE marks the test failed and an empty error with code 0 comes back, so the caller's
    // checks still run and fail on the mismatch.
    PlatformError failure(AdministratorAction action, const std::vector<std::string>& arguments = {})
    {
        try {
            runner.run(action, arguments);
        } catch (const PlatformError& error) {
            return error;
        }
        ADD_FAILURE() << "expected a failure";
        return PlatformError("", 0, "");
    }
};

// The expected pkexec arguments are --disable-internal-agent, the helper's full path, then the
// action's word and its arguments, one per line; run returns what pkexec printed after the start
// line.
TEST_F(AdministratorRunnerTest, StartsTheHelperThroughPkexecWithTheActionAndItsArguments)
{
    // It records what it was asked and answers as the helper does once it started.
    writeRecordingProgram(bin, "pkexec", 0, std::string(administratorStartedLine) + "\ndone");
    writeFakeAdministratorHelper(bin);
    struct Case {
        AdministratorAction action;
        std::vector<std::string> arguments;
        std::string helperArguments;
    };
    const Case cases[] = {
        {AdministratorAction::flushDnsCache, {}, "flush-dns\n"},
        {AdministratorAction::relieveMemory, {}, "relieve-memory\n"},
        {AdministratorAction::runMaintenance, {}, "maintenance\n"},
        {AdministratorAction::rebuildSearchIndex, {}, "search-index\n"},
        {AdministratorAction::switchSystemUnit, {"disable", "getty@tty1.service"}, "unit-switch\ndisable\ngetty@tty1.service\n"},
        {AdministratorAction::removePackage, {"libreoffice-core:amd64"}, "package-remove\nlibreoffice-core:amd64\n"},
        {AdministratorAction::removePackage, {"vim", "vim-common"}, "package-remove\nvim\nvim-common\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.helperArguments);
        EXPECT_EQ(runner.run(c.action, c.arguments), "done");
        // The comparison is exact, so pkexec.args must hold only the arguments of the latest call,
        // not those of earlier cases.
        EXPECT_EQ(readText(bin / "pkexec.args"), "--disable-internal-agent\n" + helper.native() + "\n" + c.helperArguments);
    }
}

// pkexec and the programs the check looks for come from /usr/sbin and /usr/bin only, never
// from /usr/local, whatever search path the runner is given; a test's folder is kept.
TEST(AdministratorSearchPath, KeepsOnlyTheDistributionsFoldersOfTheSystem)
{
    using Folders = std::vector<fs::path>;
    // The system search path reduces to /usr/sbin then /usr/bin; from {"/usr/local/bin/",
    // "/tmp/fakes", "/usr/bin/", "/bin"} the /usr/local folder and /bin are dropped, the rest keep
    // their order and /usr/bin/ keeps its trailing slash.
    EXPECT_EQ(administratorSearchPath(ChildProcessRunner::systemSearchPath()), (Folders{"/usr/sbin", "/usr/bin"}));
    EXPECT_EQ(administratorSearchPath({"/usr/local/bin/", "/tmp/fakes", "/usr/bin/", "/bin"}),
              (Folders{"/tmp/fakes", "/usr/bin/"}));
    // The tool folders already pass the filter, so applying it to them gives the same list back.
    EXPECT_EQ(administratorSearchPath(administratorToolFolders()), administratorToolFolders());
}

TEST_F(AdministratorRunnerTest, TheHelpersStartLineIsNotPartOfTheOutput)
{
    // This fake grants rights and runs the helper, so the helper's start line and its output both
    // pass through pkexec; only the text after the start line is returned, its trailing newline
    // kept.
    writeFakeProgram(bin, "pkexec", test::grantingPkexecBody);
    writeFakeAdministratorHelper(bin, 0, "Flushed.\n");
    EXPECT_EQ(runner.run(AdministratorAction::flushDnsCache, {}), "Flushed.\n");
    // The helper receives only the action word, none of pkexec's own options.
    EXPECT_EQ(readText(bin / "ormelin-admin-helper.args"), "flush-dns\n");
}

TEST_F(AdministratorRunnerTest, MapsPkexecOutcomes)
{
    struct Case {
        const char* name;
        int status;
        std::string output;
        int code;
        std::string message;
    };
    // Status 126 from pkexec always becomes code -128 and Cancelled., whatever it printed. Status
    // 127 keeps code 127, with a message chosen by pkexec's output. A refusal from the helper
    // keeps its status and gains Nothing was changed. A status of 0 without the start line is code
    // -1.
    const Case cases[] = {
        {"dismissed prompt", 126, "", -128, "Cancelled."},
        {"dismissed prompt with output", 126, "Error executing command as another user", -128, "Cancelled."},
        {"not authorised", 127, "", 127, "Administrator rights could not be obtained."},
        {"polkit out of reach", 127, "Error getting authority: Could not connect: No such file or directory\n", 127,
         std::string(polkitUnreachableText) +
             " (pkexec: Error getting authority: Could not connect: No such file or directory)"},
        {"pkexec's other words", 127, "Error: something unforeseen\n", 127,
         "Administrator rights could not be asked for (Error: something unforeseen). Nothing was changed."},
        // The helper said no before it started anything.
        {"helper refused", 64, "\"x\" is not one of the administrator commands.\n", 64,
         "\"x\" is not one of the administrator commands. Nothing was changed."},
        // pkexec ended well, but the helper never said it started the command: it did not.
        {"ended well without the helper's start", 0, "", -1,
         "The administrator helper ended without starting the command. Nothing was changed."},
        {"ended well with words but no start", 0, "something else ran\n", -1,
         "something else ran. Nothing was changed."},
    };
    // The recording pkexec answers with each case's status and output in place of the helper, so
    // the outcome depends on pkexec's answer alone.
    writeFakeAdministratorHelper(bin);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeRecordingProgram(bin, "pkexec", c.status, c.output);
        const auto error = failure(AdministratorAction::flushDnsCache);
        // Every error from the runner carries the domain AdministratorRunner.
        EXPECT_EQ(error.domain(), "AdministratorRunner");
        EXPECT_EQ(error.code(), c.code);
        EXPECT_EQ(std::string(error.what()), c.message);
    }
}

TEST_F(AdministratorRunnerTest, ACommandThatExitsWithPkexecsOwnStatusesIsNoDismissedPrompt)
{
    // This fake grants the rights at once, so every status comes from the command itself.
    writeFakeProgram(bin, "pkexec", test::grantingPkexecBody);
    struct Case {
        int status;
        std::string output;
        std::string message;
    };
    // Because the helper has started here, 126 and 127 are the command's own statuses. The code is
    // that status, and the message is the command's output without its trailing newline, or a
    // generic sentence when it printed nothing.
    const Case cases[] = {
        {126, "", "The command exited with a non-zero status."},
        {127, "", "The command exited with a non-zero status."},
        {126, "cannot run it\n", "cannot run it"},
        {1, "Failed to flush caches: Access denied\n", "Failed to flush caches: Access denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        writeFakeAdministratorHelper(bin, c.status, c.output);
        const auto error = failure(AdministratorAction::flushDnsCache);
        EXPECT_EQ(error.code(), c.status);
        EXPECT_EQ(std::string(error.what()), c.message);
    }
}

TEST_F(AdministratorRunnerTest, RequestsThatCannotRunNeverBringUpAPrompt)
{
    struct Case {
        const char* name;
        AdministratorAction action;
        std::vector<std::string> arguments;
        std::string removeTool;  // taken out of the search path first
        std::string inMessage;
    };
    // Two kinds of refusal are tabled: malformed arguments (shell text or an option as a unit, the
    // verb mask, a package pattern, a repeated package, an argument to an action that takes none)
    // and a tool missing from bin. Each case names only a word its message must contain.
    const Case cases[] = {
        {"shell text as a unit", AdministratorAction::switchSystemUnit, {"disable", "a.service; reboot"}, "", "systemd"},
        {"an option as a unit", AdministratorAction::switchSystemUnit, {"enable", "--global.service"}, "", "systemd"},
        {"another verb", AdministratorAction::switchSystemUnit, {"mask", "cups.service"}, "", "enable"},
        {"a pattern as a package", AdministratorAction::removePackage, {"lib.*"}, "", "Debian package"},
        {"a package twice", AdministratorAction::removePackage, {"vim", "vim"}, "", "each package once"},
        {"arguments where none are taken", AdministratorAction::flushDnsCache, {"--all"}, "", "no arguments"},
        {"no resolvectl", AdministratorAction::flushDnsCache, {}, "resolvectl", "resolvectl"},
        {"no updatedb", AdministratorAction::rebuildSearchIndex, {}, "updatedb", "updatedb"},
        {"no systemctl", AdministratorAction::switchSystemUnit, {"enable", "cups.service"}, "systemctl", "systemctl"},
        {"no apt-get", AdministratorAction::removePackage, {"vim"}, "apt-get", "apt-get"},
    };
    writeRecordingProgram(bin, "pkexec");
    writeFakeAdministratorHelper(bin);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The tool is moved beside bin, not deleted, and is moved back at the end of the case so
        // later cases find it.
        if (!c.removeTool.empty())
            fs::rename(bin / c.removeTool, base / c.removeTool);
        const auto error = failure(c.action, c.arguments);
        // Refusals made before pkexec is asked carry code -1.
        EXPECT_EQ(error.code(), -1);
        EXPECT_NE(std::string(error.what()).find(c.inMessage), std::string::npos) << error.what();
        // Typed: a refused request fails before it runs; a missing tool is named.
        const auto outcome = runner.attempt(c.action, c.arguments);
        EXPECT_EQ(outcome.kind, c.removeTool.empty() ? CommandOutcome::Kind::failed : CommandOutcome::Kind::toolMissing);
        EXPECT_EQ(outcome.tool, c.removeTool);
        EXPECT_EQ(outcome.description(), error.what());
        if (!c.removeTool.empty())
            fs::rename(base / c.removeTool, bin / c.removeTool);
    }
    // A count of zero after all cases shows that no case got as far as asking pkexec for rights.
    EXPECT_EQ(callCount(bin, "pkexec"), 0);
}

TEST_F(AdministratorRunnerTest, MissingPkexecOrHelperIsSaidInWords)
{
    // With no pkexec written to bin at all, run fails with code -1 and a message naming pkexec.
    auto error = failure(AdministratorAction::flushDnsCache);
    EXPECT_EQ(error.code(), -1);
    EXPECT_NE(std::string(error.what()).find("pkexec"), std::string::npos);

    writeRecordingProgram(bin, "pkexec");
    // pkexec exists now, so a runner given no helper path fails only for the helper's absence and
    // names its file name, without calling pkexec.
    const AdministratorRunner withoutHelper(ChildProcessRunner({bin}), std::nullopt, root);
    try {
        withoutHelper.run(AdministratorAction::flushDnsCache, {});
        ADD_FAILURE() << "expected a failure";
    } catch (const PlatformError& e) {
        EXPECT_NE(std::string(e.what()).find("ormelin-admin-helper"), std::string::npos);
    }
    EXPECT_EQ(callCount(bin, "pkexec"), 0);
}

// Takes the write permission of the group and others away from everything below `top`,
// whatever the umask gave it.
void onlyTheOwnerWrites(const fs::path& top)
{
    // Links are skipped because fs::permissions follows them by default and would change their
    // target, which may lie outside top.
    for (const auto& entry : fs::recursive_directory_iterator(top))
        if (!entry.is_symlink())
            fs::permissions(entry.path(), fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
}

// The places are checked from the test's folder down, since it may lie below /tmp.
TEST(AdministratorHelperLocation, InstalledBesideTheProgramOrBuiltNextToIt)
{
    QTemporaryDir dir;
    const fs::path base = dir.path().toStdString();
    const TrustedPlaceRules rules{.checkedBelow = base};
    // Returns the found helper's path and, for any helper found, also checks that it is trusted,
    // printing the problem otherwise.
    auto helperPath = [&](const fs::path& program) -> std::optional<fs::path> {
        const auto place = AdministratorRunner::helperFor(program, rules);
        if (!place)
            return std::nullopt;
        EXPECT_TRUE(place->trusted()) << place->problem;
        return place->path;
    };
    // A program in usr/bin finds its helper in the sibling libexec/ormelin folder, while a program
    // in a build folder finds it right beside itself.
    const auto installed = writeFakeProgram(base / "usr/libexec/ormelin", "ormelin-admin-helper", "exit 0");
    const auto built = writeFakeProgram(base / "build/src/app", "ormelin-admin-helper", "exit 0");

    // With mode 0644 this helper is not executable, so for a program in opt/bin helperFor finds no
    // place rather than an untrusted one.
    writeFakeProgram(base / "opt/bin", "ormelin-admin-helper", "exit 0", fs::perms(0644));
    // The umask may have left group or other write bits on the new folders; removing them makes
    // trust depend only on what each case sets.
    onlyTheOwnerWrites(base);
    EXPECT_EQ(helperPath(base / "usr/bin/ormelin"), installed);
    EXPECT_EQ(helperPath(base / "build/src/app/ormelin"), built);
    EXPECT_EQ(helperPath(base / "opt/bin/ormelin"), std::nullopt) << "not executable";
    // A program with no helper near it, or an empty path, gives no place at all.
    EXPECT_EQ(helperPath(base / "elsewhere/ormelin"), std::nullopt);
    EXPECT_EQ(helperPath({}), std::nullopt);
}

// A copy of the program in a folder that everyone may write: the helper installed beside it
// comes with its problem, and the one that might lie beside the program is not tried instead.
TEST(AdministratorHelperLocation, AHelperOthersMayChangeComesWithWhatIsWrong)
{
    QTemporaryDir dir;
    const fs::path base = dir.path().toStdString();
    const TrustedPlaceRules rules{.checkedBelow = base};
    const auto shared = base / "shared";
    fs::create_directories(shared / "copy/bin");
    const auto planted = writeFakeProgram(shared / "copy/libexec/ormelin", "ormelin-admin-helper", "exit 0");
    writeFakeProgram(shared / "copy/bin", "ormelin-admin-helper", "exit 0");
    onlyTheOwnerWrites(base);
    // Mode 01777 makes shared writable by everyone with the sticky bit, like /tmp; the problem
    // names this folder although the helper lies three levels below it.
    fs::permissions(shared, fs::perms(01777));
    const auto place = AdministratorRunner::helperFor(shared / "copy/bin/ormelin", rules);
    ASSERT_TRUE(place);
    EXPECT_FALSE(place->trusted());
    EXPECT_EQ(place->path, planted);
    EXPECT_EQ(place->problem, "everyone may write in the folder \u201C" + shared.native() +
                                  "\u201D (a shared folder, as /tmp is)");
}

// The helper found beside the program is started only from a safe place, by the path it
// leads to; from any other nothing starts and the outcome says where and why.
TEST_F(AdministratorRunnerTest, RunsTheHelperBesideTheProgramOnlyFromASafePlace)
{
    writeRecordingProgram(bin, "pkexec", 0, std::string(administratorStartedLine) + "\ndone");
    const TrustedPlaceRules rules{.checkedBelow = base};
    const auto real = writeFakeAdministratorHelper(base / "opt/ormelin/libexec/ormelin");
    fs::create_directories(base / "usr");
    // usr/libexec is a link into opt/ormelin/libexec, so the helper is reached through a symlink.
    fs::create_directory_symlink(base / "opt/ormelin/libexec", base / "usr/libexec");
    onlyTheOwnerWrites(base);
    const auto safe = AdministratorRunner::helperFor(base / "usr/bin/ormelin", rules);
    ASSERT_TRUE(safe && safe->trusted()) << (safe ? safe->problem : "no helper");
    const AdministratorRunner linked(ChildProcessRunner({bin}), *safe, root);
    EXPECT_EQ(linked.run(AdministratorAction::flushDnsCache, {}), "done");
    // pkexec is given the resolved path under opt, not the path through usr/libexec.
    EXPECT_EQ(readText(bin / "pkexec.args"), "--disable-internal-agent\n" + real.native() + "\nflush-dns\n");

    // Mode 0757 lets others write opt, where the link's target lies; the same lookup now gives a
    // place that is not trusted, although usr is unchanged.
    fs::permissions(base / "opt", fs::perms(0757));
    const auto unsafe = AdministratorRunner::helperFor(base / "usr/bin/ormelin", rules);
    ASSERT_TRUE(unsafe);
    const AdministratorRunner refusing(ChildProcessRunner({bin}), *unsafe, root);
    const auto outcome = refusing.attempt(AdministratorAction::flushDnsCache, {});
    // An untrusted helper is reported as toolMissing with the helper's file name, and pkexec's
    // count stays at the one call made before.
    EXPECT_EQ(outcome.kind, CommandOutcome::Kind::toolMissing);
    EXPECT_EQ(outcome.tool, "ormelin-admin-helper");
    // The message names the helper by its path through the link, while the folder it blames is opt
    // on the resolved side.
    const std::string helperPath = (base / "usr/libexec/ormelin/ormelin-admin-helper").native();
    const std::string folder = (base / "opt").native();
    // The user may take the write permission away from a folder of theirs; root's folder is
    // set right by installing elsewhere, in one of the usual places that is safe.
    std::string remedy = "Take their write permission away (chmod o-w \u201C" + folder + "\u201D) and try again.";
    // As root the remedy lists install places instead of a chmod. They are joined as "a, b or c":
    // the first gets no separator, the last gets " or " and the others ", ", so one place stands
    // alone.
    if (::geteuid() == 0) {
        std::string places;
        const auto safe = AdministratorRunner::installPlaces();
        ASSERT_FALSE(safe.empty()) << "/usr is root's alone on any system the tests run on";
        for (std::size_t i = 0; i < safe.size(); ++i)
            places += (i == 0 ? "" : i + 1 == safe.size() ? " or " : ", ") + safe[i];
        remedy = "Install Ormelin in such a place (as below " + places + ") and try again.";
    }
    EXPECT_EQ(outcome.message,
              "Administrator rights are not available: the administrator helper \u201C" + helperPath +
                  "\u201D was not run, because everyone may write in the folder \u201C" + folder +
                  "\u201D, and only a helper that no one but you and root can change is run with administrator "
                  "rights. " + remedy + " Nothing was changed.");
    EXPECT_EQ(callCount(bin, "pkexec"), 1) << "pkexec was asked again";
}

// The usual places are advised only where a helper installed there would be run: a home
// whose folder a group with other members may write is not among them.
TEST(AdministratorHelperLocation, OnlyPlacesThatWouldBeTrustedAreAdvised)
{
    QTemporaryDir dir;
    const fs::path base = dir.path().toStdString();
    const auto home = base / "home";
    fs::create_directories(home / ".local");
    onlyTheOwnerWrites(base);
    // HOME is pointed at the temporary home for installPlaces. Only EXPECT checks lie between this
    // and the end, so the old value is put back, or HOME unset, after every run.
    const char* const oldHome = std::getenv("HOME");
    const std::string kept = oldHome ? oldHome : "";
    ::setenv("HOME", home.c_str(), 1);
    const gid_t group = ::getegid();
    // The rules trust root and the user as owners and describe two accounts; with shared true,
    // bob's primary group is the user's own group, otherwise the unrelated group 60997.
    auto rules = [&](bool shared) {
        return TrustedPlaceRules{
            .owners = {0, ::getuid()},
            .checkedBelow = base,
            .accounts = AccountTables{.accounts = {{.name = "me", .uid = ::getuid(), .primaryGroup = group},
                                                   {.name = "bob", .uid = ::getuid() + 7,
                                                    .primaryGroup = shared ? group : gid_t(60997)}}}};
    };
    const auto usual = AdministratorRunner::installPlaces(rules(false));
    EXPECT_NE(std::find(usual.begin(), usual.end(), "~/.local"), usual.end()) << "a home no one else may write";

    // Group write on .local alone keeps ~/.local advised while no other account has that group as
    // its own.
    fs::permissions(home / ".local", fs::perms::group_write, fs::perm_options::add);
    const auto ownGroup = AdministratorRunner::installPlaces(rules(false));
    EXPECT_NE(std::find(ownGroup.begin(), ownGroup.end(), "~/.local"), ownGroup.end()) << "the user's own group";
    // Once bob shares the group, the same folder is no longer advised.
    const auto sharedGroup = AdministratorRunner::installPlaces(rules(true));
    EXPECT_EQ(std::find(sharedGroup.begin(), sharedGroup.end(), "~/.local"), sharedGroup.end())
        << "a group bob shares";
    if (oldHome)
        ::setenv("HOME", kept.c_str(), 1);
    else
        ::unsetenv("HOME");
}

// A copy of the program and its helper laid out as an install made with a umask of 002, its
// folders writable by the user's group: pkexec is asked to run that helper while the group is
// the user's own, and not once another account has it as its own, the way out named.
TEST_F(AdministratorRunnerTest, AHelperInTheUsersOwnGroupIsRunAndInASharedOneIsNot)
{
    const auto system = AccountTables::ofSystem();
    // A place of the user's own group cannot be built when other accounts share the test's group,
    // so the test is skipped there.
    if (!system.privateTo(::getegid(), {0, ::getuid()}))
        GTEST_SKIP() << "the group of this test (group id " << ::getegid()
                     << ") has members besides this user and root, so no place of the user's own group can be made";
    writeRecordingProgram(bin, "pkexec", 0, std::string(administratorStartedLine) + "\ndone");
    const auto prefix = base / "home/.local";
    // Umask 002 leaves group write on the folders and helper created here, as an install made with
    // that umask would; the old mask is restored at once.
    const auto umask = ::umask(002);
    const auto real = writeFakeAdministratorHelper(prefix / "libexec/ormelin");
    fs::create_directories(prefix / "bin");
    ::umask(umask);
    // The helper file itself is given group write too, so every step down to it is writable by the
    // group.
    fs::permissions(real, fs::perms::group_write, fs::perm_options::add);
    ASSERT_EQ(fs::status(prefix).permissions() & fs::perms::group_write, fs::perms::group_write);

    // With only checkedBelow set, the group-writable place is trusted and pkexec is asked to run
    // the resolved helper.
    const auto own = AdministratorRunner::helperFor(prefix / "bin/ormelin", {.checkedBelow = base});
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->trusted()) << own->problem;
    EXPECT_EQ(AdministratorRunner(ChildProcessRunner({bin}), *own, root).run(AdministratorAction::flushDnsCache, {}),
              "done");
    EXPECT_EQ(readText(bin / "pkexec.args"), "--disable-internal-agent\n" + real.native() + "\nflush-dns\n");

    auto shared = system;
    // Adding the account lodger with the user's group as its primary group makes the group shared,
    // so the same place is no longer trusted.
    shared.accounts.push_back({.name = "lodger", .uid = 62111, .primaryGroup = ::getegid()});
    const auto theirs = AdministratorRunner::helperFor(prefix / "bin/ormelin", {.checkedBelow = base, .accounts = shared});
    ASSERT_TRUE(theirs);
    const auto outcome = AdministratorRunner(ChildProcessRunner({bin}), *theirs, root)
                             .attempt(AdministratorAction::flushDnsCache, {});
    EXPECT_EQ(outcome.kind, CommandOutcome::Kind::toolMissing);
    // The message blames home, prefix's parent, as a folder the lodger may write.
    const auto home = prefix.parent_path();
    EXPECT_NE(outcome.message.find("lodger among them, may write in the folder \u201C" + home.native() + "\u201D"),
              std::string::npos)
        << outcome.message;
    // For a non-root user the way out is one chmod g-w listing home and then prefix; root is not
    // offered it.
    if (::geteuid() != 0) {  // the user's own folders: the user takes the group's right away
        EXPECT_NE(outcome.message.find("(chmod g-w \u201C" + home.native() + "\u201D \u201C" + prefix.native()),
                  std::string::npos)
            << outcome.message;
    }
    EXPECT_EQ(callCount(bin, "pkexec"), 1) << "pkexec was asked again";
}

TEST_F(AdministratorRunnerTest, AProgramsFailureKeepsItsMessageAndStatus)
{
    // This pkexec runs the helper, which dispatches to the fake systemctl; its stderr line and
    // status 1 become the error's message and code, without the trailing newline.
    writeFakeProgram(bin, "pkexec", test::grantingPkexecBody);
    test::writeDispatchingAdministratorHelper(bin);
    writeFakeProgram(bin, "systemctl", "echo 'Failed to disable unit: Access denied' >&2; exit 1");
    try {
        runner.run(AdministratorAction::switchSystemUnit, {"disable", "cron.service"});
        ADD_FAILURE() << "expected a failure";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.code(), 1);
        EXPECT_STREQ(error.what(), "Failed to disable unit: Access denied");
    }
}

}  // namespace
}  // namespace ormelin::platform
