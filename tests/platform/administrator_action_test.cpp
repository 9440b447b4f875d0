/*
 * Tests the administrator commands: their names and policy ids, the unit-name rule, how
 * planAdministratorCommand turns an action name and its arguments into steps or an
 * AdministratorRefusal, and how runAdministratorSteps runs those steps. The plan tests use an
 * AdministratorSystem whose tools are fake shell programs in a temporary bin folder, and whose
 * root and proc folders are temporary too, so no real system command runs. Fakes from the support
 * headers record arguments, calls or environment into files beside them, and the tests read these
 * back. The helper tests start the built helper as a child process, once with a cleared pkexec
 * variable and once with a caller's environment replaced.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <QTemporaryDir>

#include "support/fake_program.h"
#include "platform/administrator_action.h"

namespace ormelin::platform {
namespace {

namespace fs = std::filesystem;
using test::readText;
using test::writeFakeProgram;
using test::writeRecordingProgram;

TEST(AdministratorAction, NamesAndPolicyIds)
{
    // Each action's name maps back to that action, and its policy id is a fixed prefix followed by
    // the name.
    for (auto action : allAdministratorActions) {
        const auto name = administratorActionName(action);
        EXPECT_EQ(administratorActionNamed(name), action);
        EXPECT_EQ(administratorActionId(action), "com.drune.ormelin." + std::string(name));
    }
    // Given the rule above, these two lines also pin the names of the unit and package actions.
    EXPECT_EQ(administratorActionId(AdministratorAction::switchSystemUnit), "com.drune.ormelin.unit-switch");
    EXPECT_EQ(administratorActionId(AdministratorAction::removePackage), "com.drune.ormelin.package-remove");
    // Lookup is exact: a change of case, a trailing space, a full policy id, an empty string or
    // any other word gives no action.
    for (const char* other : {"", "Flush-dns", "flush-dns ", "com.drune.ormelin.flush-dns", "sh"})
        EXPECT_EQ(administratorActionNamed(other), std::nullopt) << other;
}

TEST(AdministratorAction, UnitNamesFollowSystemdsRules)
{
    struct Case {
        std::string name;
        bool valid;
    };
    const Case cases[] = {
        {"cups.service", true},
        {"getty@tty1.service", true},
        {"getty@.service", true},
        {"systemd-fsck@dev-disk-by\\x2duuid-1234.service", true},
        {"apt-daily.timer", true},
        {"a:b_c.d.service", true},
        {std::string(247, 'a') + ".service", true},
        {std::string(248, 'a') + ".service", false},  // 256 bytes
        {"", false},
        {".service", false},
        {"cups", false},
        {"cups.socket", false},  // not one the program switches
        {"-.service", false},
        {"--now.service", false},
        {"@tty1.service", false},
        {"cups .service", false},
        {"a;reboot.service", false},
        {"a/../../b.service", false},
        {"a$(id).service", false},
        {"a\nb.service", false},
        {"caf\xc3\xa9.service", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isSwitchableUnitName(c.name), c.valid);
    }
}

class AdministratorPlanTest : public ::testing::Test {
protected:
    // Members initialise in declaration order. dir must come first, since base, bin and system are
    // built from its path, and the folder goes away with the fixture.
    QTemporaryDir dir;
    fs::path base{dir.path().toStdString()};
    fs::path bin = base / "bin";
    // Tools are looked up only in bin, and root and procRoot stand for / and /proc, all inside the
    // temporary folder.
    AdministratorSystem system{.tools = ChildProcessRunner({bin}), .root = base / "root", .procRoot = base / "proc"};

    void SetUp() override
    {
        // Each tool any action looks up exists and succeeds, so a plan fails only where a test
        // removes or rewrites one.
        for (const char* tool : {"resolvectl", "updatedb", "run-parts", "systemctl", "apt-get", "dpkg-query"})
            writeFakeProgram(bin, tool, "exit 0");
    }

    // Each step as one line: the program's file name and arguments, or the step's kind.
    std::vector<std::string> steps(std::string_view action, const std::vector<std::string>& arguments)
    {
        // A refusal fails the test and yields no lines, so the caller's comparison fails as well.
        const auto plan = planAdministratorCommand(action, arguments, system);
        if (const auto* refusal = std::get_if<AdministratorRefusal>(&plan)) {
            ADD_FAILURE() << refusal->message;
            return {};
        }
        std::vector<std::string> lines;
        for (const auto& step : std::get<std::vector<AdministratorStep>>(plan)) {
            if (const auto* tool = std::get_if<ToolStep>(&step)) {
                // Each tool step must name a program found in the fixture's bin folder, never one
                // found elsewhere.
                EXPECT_EQ(tool->program.parent_path(), bin);
                std::string line = tool->program.filename().native();
                for (const auto& argument : tool->arguments)
                    line += " " + argument;
                lines.push_back(line);
            } else if (const auto* drop = std::get_if<DropCachesStep>(&step)) {
                lines.push_back("drop caches " + drop->control.native());
            } else if (const auto* check = std::get_if<PackageRemovalCheck>(&step)) {
                std::string line = "check";
                for (const auto& package : check->packages)
                    line += " " + package;
                lines.push_back(line);
            }
        }
        return lines;
    }
    AdministratorRefusal refusal(std::string_view action, const std::vector<std::string>& arguments)
    {
        const auto plan = planAdministratorCommand(action, arguments, system);
        if (const auto* refusal = std::get_if<AdministratorRefusal>(&plan))
            return *refusal;
        // Reached only when planning succeeded; the returned default refusal then meets the
        // caller's checks.
        ADD_FAILURE() << "expected a refusal";
        return {};
    }
};

TEST_F(AdministratorPlanTest, EachActionIsItsFixedCommandLine)
{
    // Maintenance runs run-parts once for each cron folder present under root, in order: here
    // daily and monthly, as no weekly folder exists.
    for (const char* period : {"etc/cron.daily", "etc/cron.monthly"})
        fs::create_directories(system.root / period);
    using Lines = std::vector<std::string>;
    EXPECT_EQ(steps("flush-dns", {}), Lines{"resolvectl flush-caches"});
    EXPECT_EQ(steps("search-index", {}), Lines{"updatedb"});
    // Memory relief runs no program; its step is a write to the drop_caches control under
    // procRoot.
    EXPECT_EQ(steps("relieve-memory", {}), Lines{"drop caches " + (system.procRoot / "sys/vm/drop_caches").native()});
    EXPECT_EQ(steps("maintenance", {}), (Lines{"run-parts --report " + (system.root / "etc/cron.daily").native(),
                                               "run-parts --report " + (system.root / "etc/cron.monthly").native()}));
    // The "--" before unit and package names ends option parsing, so a name cannot be taken as an
    // option.
    EXPECT_EQ(steps("unit-switch", {"enable", "cups.service"}), Lines{"systemctl enable -- cups.service"});
    EXPECT_EQ(steps("unit-switch", {"disable", "apt-daily.timer"}), Lines{"systemctl disable -- apt-daily.timer"});
    // A package removal plans a check of exactly the named packages before the apt-get step.
    EXPECT_EQ(steps("package-remove", {"g++"}),
              (Lines{"check g++", "apt-get -y remove --no-install-recommends --no-auto-remove -- g++"}));
    EXPECT_EQ(steps("package-remove", {"vim", "vim-common:amd64"}),
              (Lines{"check vim vim-common:amd64",
                     "apt-get -y remove --no-install-recommends --no-auto-remove -- vim vim-common:amd64"}));
}

TEST_F(AdministratorPlanTest, RefusesAnythingElse)
{
    using Kind = AdministratorRefusal::Kind;
    struct Case {
        const char* name;
        std::string action;
        std::vector<std::string> arguments;
        Kind kind;
        std::string inMessage;
    };
    // Each case gives the refusal kind and a piece of its message. A plain action name is echoed
    // in quotes, while one with a control character or quote mark is called "the given name".
    // Package removal takes one to 256 names, each only once, none of them an option or a version.
    const Case cases[] = {
        {"no action", "", {}, Kind::refused, "not one of"},
        {"a shell", "/bin/sh", {"-c", "id"}, Kind::refused, "\"/bin/sh\" is not one of"},
        {"a control character is not echoed", "flush\x1b[2J", {}, Kind::refused, "the given name"},
        {"a quote mark is not echoed", "x\" is fine. Also \"y", {}, Kind::refused,
         "the given name is not one of the administrator commands."},
        {"the policy id", "com.drune.ormelin.flush-dns", {}, Kind::refused, "not one of"},
        {"extra argument", "flush-dns", {"now"}, Kind::refused, "takes no arguments"},
        {"shell text after a command", "search-index", {";", "reboot"}, Kind::refused, "takes no arguments"},
        {"unit switch without a unit", "unit-switch", {"enable"}, Kind::refused, "one unit name"},
        {"unit switch with two units", "unit-switch", {"enable", "a.service", "b.service"}, Kind::refused,
         "one unit name"},
        {"unit switch with another verb", "unit-switch", {"mask", "a.service"}, Kind::refused, "\"enable\""},
        {"unit switch of a path", "unit-switch", {"enable", "/etc/systemd/system/a.service"}, Kind::refused,
         "not the name of a systemd service"},
        {"unit switch of an option", "unit-switch", {"enable", "--root=/tmp/x.service"}, Kind::refused,
         "not the name"},
        {"package removal of an option", "package-remove", {"--purge"}, Kind::refused, "not a Debian package"},
        {"package removal of a version", "package-remove", {"vim=2:9.0"}, Kind::refused, "not a Debian package"},
        {"package removal without a package", "package-remove", {}, Kind::refused, "one to 256 package names"},
        {"package removal naming a package twice", "package-remove", {"vim", "vim"}, Kind::refused, "each package once"},
        {"package removal of too many", "package-remove", std::vector<std::string>(257, "vim"), Kind::refused,
         "one to 256 package names"},
        {"package removal with an option among the names", "package-remove", {"vim", "--purge"}, Kind::refused,
         "\"--purge\" is not a Debian package"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = refusal(c.action, c.arguments);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_NE(r.message.find(c.inMessage), std::string::npos) << r.message;
        // Whatever the input, the message holds only printable ASCII, 0x20 to 0x7e.
        for (char ch : r.message)
            EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << "message: " << r.message;
    }
}

TEST_F(AdministratorPlanTest, MissingToolsAndFoldersAreNamed)
{
    using Kind = AdministratorRefusal::Kind;
    struct Case {
        std::string action;
        std::vector<std::string> arguments;
        std::string tool;
        std::string named;
    };
    // One case per tool; package removal needs both apt-get and dpkg-query, so it appears twice.
    const Case cases[] = {
        {"flush-dns", {}, "resolvectl", "resolvectl"},
        {"search-index", {}, "updatedb", "updatedb"},
        {"maintenance", {}, "run-parts", "run-parts"},
        {"unit-switch", {"enable", "cups.service"}, "systemctl", "systemctl"},
        {"package-remove", {"vim"}, "apt-get", "apt-get"},
        {"package-remove", {"vim"}, "dpkg-query", "dpkg-query"},
    };
    // With a weekly cron folder present, the maintenance case lacks only run-parts, so its refusal
    // must name that tool.
    fs::create_directories(system.root / "etc/cron.weekly");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        // The tool is moved out of bin for one case and back after it, so each case misses exactly
        // one tool.
        fs::rename(bin / c.tool, base / c.tool);
        const auto r = refusal(c.action, c.arguments);
        EXPECT_EQ(r.kind, Kind::unavailable);
        EXPECT_NE(r.message.find(c.named), std::string::npos) << r.message;
        fs::rename(base / c.tool, bin / c.tool);
    }
    // Removing the only cron folder leaves maintenance nothing to run, which is refused as
    // unavailable too.
    fs::remove(system.root / "etc/cron.weekly");
    const auto noScripts = refusal("maintenance", {});
    EXPECT_EQ(noScripts.kind, Kind::unavailable);
    EXPECT_NE(noScripts.message.find("/etc/cron.daily"), std::string::npos);
}

TEST_F(AdministratorPlanTest, StepsRunInOrderAndStopAtTheFirstFailure)
{
    fs::create_directories(system.root / "etc/cron.daily");
    fs::create_directories(system.root / "etc/cron.weekly");
    // The fake prints its second argument, the folder after --report, and exits with 3 for the
    // daily folder.
    writeFakeProgram(bin, "run-parts", "echo \"ran $2\"; case \"$2\" in *daily) exit 3;; esac");
    auto plan = std::get<std::vector<AdministratorStep>>(planAdministratorCommand("maintenance", {}, system));
    auto outcome = runAdministratorSteps(plan, system.tools);
    // The first failing step's status becomes the outcome's status; the weekly step never runs, so
    // only one line is printed.
    EXPECT_EQ(outcome.exitStatus, 3);
    EXPECT_EQ(outcome.output, "ran " + (system.root / "etc/cron.daily").native() + "\n");

    // The plan is reused: it runs whatever program now sits at the same path, so both folders now
    // run, daily before weekly.
    writeFakeProgram(bin, "run-parts", "echo \"ran $2\"");
    outcome = runAdministratorSteps(plan, system.tools);
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.output, "ran " + (system.root / "etc/cron.daily").native() + "\nran " +
                                  (system.root / "etc/cron.weekly").native() + "\n");
}

TEST_F(AdministratorPlanTest, MemoryReliefWritesTheKernelsControl)
{
    const auto control = system.procRoot / "sys/vm/drop_caches";
    auto plan = std::get<std::vector<AdministratorStep>>(planAdministratorCommand("relieve-memory", {}, system));
    auto outcome = runAdministratorSteps(plan, system.tools);
    // Without the control file the step fails, and its output names the file.
    EXPECT_NE(outcome.exitStatus, 0) << "no control file";
    EXPECT_NE(outcome.output.find("drop_caches"), std::string::npos);

    fs::create_directories(control.parent_path());
    // An empty file is enough for the step to write into.
    std::ofstream{control};
    outcome = runAdministratorSteps(plan, system.tools);
    EXPECT_EQ(outcome.exitStatus, 0) << outcome.output;
    EXPECT_EQ(readText(control), "3\n");
}

// A removal goes ahead only when, asked again as root, dpkg and apt-get agree that it takes
// exactly the confirmed packages, none the system needs, and changes nothing else.
TEST_F(AdministratorPlanTest, APackageRemovalTakesExactlyTheConfirmedSetOrNothing)
{
    struct Case {
        const char* name;
        std::vector<std::string> confirmed;
        std::string simulated;  // what apt-get as root says each package's removal takes
        std::string inRefusal;  // empty: removed
    };
    const Case cases[] = {
        {"the confirmed set", {"editor", "libother"}, "editor: editor libother", ""},
        {"a package the confirmation left out", {"editor"}, "editor: editor libother", "also remove libother"},
        {"systemd, named", {"systemd"}, "systemd: systemd dbus-user-session libpam-systemd pkexec polkitd",
         "systemd is one the system needs (of priority important)"},
        {"a removal that would take pkexec and polkitd along", {"editor"}, "editor: editor pkexec polkitd",
         "also remove pkexec and polkitd, which were not confirmed"},
        {"a package the system needs, named", {"libc6"}, "libc6: libc6", "one the system needs (protected)"},
        {"a package the system needs, confirmed along", {"editor", "apt"}, "editor: editor apt",
         "apt is one the system needs (of priority required)"},
        {"an install on the way", {"editor"}, "editor: editor\n+Inst libnew (1.0 Debian:12 [amd64])",
         "(install: libnew)"},
        {"an upgrade on the way", {"editor"},
         "editor: editor\n+Inst libsystemd-shared [252.38-1] (252.39-1 Debian:12 [amd64])", "(upgrade: libsystemd-shared)"},
        {"not installed", {"nothere"}, "nothere: nothere", "nothere is not installed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The dpkg-query fake lists the installed packages with their priority or protection;
        // nothere is not among them. It is written again for each case, along with apt-get.
        test::writeFakeDpkgQuery(bin, {{.name = "editor"},
                                       {.name = "libother"},
                                       {.name = "systemd", .priority = "important"},
                                       {.name = "libc6", .isProtected = true},
                                       {.name = "apt", .priority = "required"}});
        // The apt-get fake answers the simulation with c.simulated, and its calls' arguments are
        // read back from apt-get.args.
        test::writeFakeAptGet(bin, c.simulated);
        // Removing the record first leaves only this case's calls in it.
        fs::remove(bin / "apt-get.args");
        auto plan = std::get<std::vector<AdministratorStep>>(planAdministratorCommand("package-remove", c.confirmed, system));
        const auto outcome = runAdministratorSteps(plan, system.tools);
        const auto calls = readText(bin / "apt-get.args");
        if (c.inRefusal.empty()) {
            EXPECT_EQ(outcome.exitStatus, 0) << outcome.output;
            // Success means apt-get was also called for the real removal of exactly the confirmed
            // set.
            EXPECT_NE(calls.find("-y remove --no-install-recommends --no-auto-remove -- editor libother\n"),
                      std::string::npos)
                << calls;
        } else {
            // For example, if only editor is confirmed but the simulation takes editor and
            // libother, the run ends with the refused status and the reason. The output says
            // nothing changed, and no removal call was made.
            EXPECT_EQ(outcome.exitStatus, administratorRefusedStatus);
            EXPECT_NE(outcome.output.find(c.inRefusal), std::string::npos) << outcome.output;
            EXPECT_NE(outcome.output.find("Nothing was changed."), std::string::npos) << outcome.output;
            EXPECT_EQ(calls.find("-y remove"), std::string::npos) << calls;
        }
    }
}

// The installed helper itself, started as pkexec would not start it: every request other
// than a fixed command line is refused before anything runs, and a fixed one refuses to
// run outside pkexec.
TEST(AdministratorHelper, RunsNothingButItsFixedCommandLines)
{
    ::unsetenv("PKEXEC_UID");
    // PKEXEC_UID was unset just above, so the helper sees no pkexec caller.
    const ChildProcessRunner runner;
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string inOutput;
    };
    // Malformed requests get the refused status before any caller check. Only the well-formed
    // relieve-memory request reaches that check and gets the no-permission status.
    const Case cases[] = {
        {{}, administratorRefusedStatus, "Usage"},
        {{"/bin/sh", "-c", "id"}, administratorRefusedStatus, "not one of the administrator commands"},
        {{"relieve-memory; id"}, administratorRefusedStatus, "not one of the administrator commands"},
        {{"flush-dns", "--interface=eth0"}, administratorRefusedStatus, "takes no arguments"},
        {{"unit-switch", "enable", "x.service;id"}, administratorRefusedStatus, "not the name"},
        {{"unit-switch", "start", "cups.service"}, administratorRefusedStatus, "\"enable\""},
        {{"package-remove", "-o", "APT::Get::Assume-Yes=1"}, administratorRefusedStatus, "not a Debian package"},
        {{"package-remove", "--allow-remove-essential"}, administratorRefusedStatus, "not a Debian package"},
        {{"relieve-memory"}, administratorNoPermissionStatus, "only through pkexec"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inOutput);
        const auto result = runner.run(ORMELIN_ADMIN_HELPER, c.arguments);
        EXPECT_EQ(result.exitStatus, c.status) << result.output;
        EXPECT_NE(result.output.find(c.inOutput), std::string::npos) << result.output;
        // Whether refused or not permitted, no case may print the helper's started line.
        EXPECT_EQ(result.output.find(administratorStartedLine), std::string::npos);
    }
}

// The helper as pkexec would run it for a caller whose environment points elsewhere: a
// system root and a dpkg database where the package is harmless, apt configuration, a PATH
// with other programs first. None of it reaches a decision or a program the helper starts.
TEST(AdministratorHelper, IgnoresTheCallersVariables)
{
    QTemporaryDir dir;
    const fs::path base(dir.path().toStdString());
    const fs::path bin = base / "bin";
    const fs::path elsewhere = base / "elsewhere";
    const fs::path otherRoot = base / "root";
    // A second system root whose dpkg status lists systemd as optional, where removing it would
    // pass the check.
    fs::create_directories(otherRoot / "var/lib/dpkg");
    std::ofstream(otherRoot / "var/lib/dpkg/status")
        << "Package: systemd\nStatus: install ok installed\nPriority: optional\n\n";
    // An apt configuration that turns on automatic removal.
    std::ofstream(base / "apt.conf") << "APT::Get::AutomaticRemove \"true\";\n";
    // Programs in elsewhere record any call into a .calls file and describe systemd as optional.
    for (const char* tool : {"dpkg-query", "apt-get", "dpkg"})
        writeRecordingProgram(elsewhere, tool, 0, "systemd\tamd64\tinstall ok installed\tno\tno\toptional\n");
    // These are the fakes the helper should consult: systemd is important, editor is plain, and
    // the simulated removal of editor takes only editor.
    test::writeFakeDpkgQuery(bin, {{.name = "systemd", .priority = "important"}, {.name = "editor"}});
    test::writeFakeAptGet(bin, "editor: editor");
    // Each fake also writes down the environment it was started with.
    for (const char* tool : {"dpkg-query", "apt-get"}) {
        const auto program = bin / tool;
        const auto body = readText(program);
        // The fake is written again with the logging line first, followed by its old body past its
        // first line.
        writeFakeProgram(bin, tool, "env >> '" + program.native() + ".env'\n" + body.substr(body.find('\n') + 1));
    }

    const std::pair<const char*, std::string> callers[] = {
        {"ORMELIN_SYSTEM_ROOT", otherRoot.native()},
        {"DPKG_ADMINDIR", (otherRoot / "var/lib/dpkg").native()},
        {"DPKG_ROOT", otherRoot.native()},
        {"APT_CONFIG", (base / "apt.conf").native()},
        {"PATH", elsewhere.native() + ":/usr/bin:/bin"},
        {"DEBIAN_FRONTEND", "readline"},
        {"LANG", "de_DE.UTF-8"},
        {"ORMELIN_TEST_MARKER", "caller"},
    };
    // Each variable's earlier value, or its absence, is saved so it can be put back once the
    // helper has run.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const auto& [name, value] : callers) {
        const char* before = std::getenv(name);
        saved.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
        ::setenv(name, value.c_str(), 1);
    }
    // The runner gets its own search folders instead of the changed PATH.
    const ChildProcessRunner runner({"/usr/bin", "/bin"});
    // The test helper takes the tools folder first. systemd must be refused by the bin fakes'
    // verdict, not by the caller's root, and editor must be removed.
    const auto refused = runner.run(ORMELIN_ADMIN_HELPER_FOR_TESTS, {bin.native(), "package-remove", "systemd"});
    const auto removed = runner.run(ORMELIN_ADMIN_HELPER_FOR_TESTS, {bin.native(), "package-remove", "editor"});
    // Variables are put back, or unset if they were absent before, so later tests see the old
    // environment.
    for (const auto& [name, value] : saved) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

    EXPECT_EQ(refused.exitStatus, administratorRefusedStatus) << refused.output;
    EXPECT_NE(refused.output.find("systemd is one the system needs (of priority important)"), std::string::npos)
        << refused.output;
    EXPECT_EQ(removed.exitStatus, 0) << removed.output;
    for (const char* tool : {"dpkg-query", "apt-get", "dpkg"})
        EXPECT_FALSE(fs::exists(elsewhere / (std::string(tool) + ".calls"))) << tool << " of the caller's PATH ran";
    EXPECT_EQ(test::callCount(bin, "apt-get"), 2) << "the simulation as root, then the removal";
    for (const char* tool : {"dpkg-query", "apt-get"}) {
        SCOPED_TRACE(tool);
        const auto seen = readText(bin / (std::string(tool) + ".env"));
        // None of the caller's values may appear anywhere in the environment the fakes were
        // started with.
        for (const auto& [name, value] : callers)
            EXPECT_EQ(seen.find(value), std::string::npos) << name << " reached " << tool << ":\n" << seen;
        // Instead, the helper sets a fixed PATH, a noninteractive apt frontend and the C.UTF-8
        // locale.
        EXPECT_NE(seen.find("PATH=/usr/sbin:/usr/bin:/sbin:/bin\n"), std::string::npos) << seen;
        EXPECT_NE(seen.find("DEBIAN_FRONTEND=noninteractive\n"), std::string::npos) << seen;
        EXPECT_NE(seen.find("LANG=C.UTF-8\n"), std::string::npos) << seen;
    }
}

}  // namespace
}  // namespace ormelin::platform
