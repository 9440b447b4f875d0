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
    for (auto action : allAdministratorActions) {
        const auto name = administratorActionName(action);
        EXPECT_EQ(administratorActionNamed(name), action);
        EXPECT_EQ(administratorActionId(action), "com.drune.ormelin." + std::string(name));
    }
    EXPECT_EQ(administratorActionId(AdministratorAction::switchSystemUnit), "com.drune.ormelin.unit-switch");
    EXPECT_EQ(administratorActionId(AdministratorAction::removePackage), "com.drune.ormelin.package-remove");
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
    QTemporaryDir dir;
    fs::path base{dir.path().toStdString()};
    fs::path bin = base / "bin";
    AdministratorSystem system{.tools = ChildProcessRunner({bin}), .root = base / "root", .procRoot = base / "proc"};

    void SetUp() override
    {
        for (const char* tool : {"resolvectl", "updatedb", "run-parts", "systemctl", "apt-get", "dpkg-query"})
            writeFakeProgram(bin, tool, "exit 0");
    }

    // Each step as one line: the program's file name and arguments, or the step's kind.
    std::vector<std::string> steps(std::string_view action, const std::vector<std::string>& arguments)
    {
        const auto plan = planAdministratorCommand(action, arguments, system);
        if (const auto* refusal = std::get_if<AdministratorRefusal>(&plan)) {
            ADD_FAILURE() << refusal->message;
            return {};
        }
        std::vector<std::string> lines;
        for (const auto& step : std::get<std::vector<AdministratorStep>>(plan)) {
            if (const auto* tool = std::get_if<ToolStep>(&step)) {
                EXPECT_EQ(tool->program.parent_path(), bin);
                std::string line = tool->program.filename().native();
                for (const auto& argument : tool->arguments)
                    line += " " + argument;
                lines.push_back(line);
            } else if (const auto* drop = std::get_if<DropCachesStep>(&step)) {
                lines.push_back("drop caches " + drop->control.native());
            } else if (const auto* check = std::get_if<InstalledPackageCheck>(&step)) {
                lines.push_back("installed? " + check->package);
            }
        }
        return lines;
    }
    AdministratorRefusal refusal(std::string_view action, const std::vector<std::string>& arguments)
    {
        const auto plan = planAdministratorCommand(action, arguments, system);
        if (const auto* refusal = std::get_if<AdministratorRefusal>(&plan))
            return *refusal;
        ADD_FAILURE() << "expected a refusal";
        return {};
    }
};

TEST_F(AdministratorPlanTest, EachActionIsItsFixedCommandLine)
{
    for (const char* period : {"etc/cron.daily", "etc/cron.monthly"})
        fs::create_directories(system.root / period);
    using Lines = std::vector<std::string>;
    EXPECT_EQ(steps("flush-dns", {}), Lines{"resolvectl flush-caches"});
    EXPECT_EQ(steps("search-index", {}), Lines{"updatedb"});
    EXPECT_EQ(steps("relieve-memory", {}), Lines{"drop caches " + (system.procRoot / "sys/vm/drop_caches").native()});
    EXPECT_EQ(steps("maintenance", {}), (Lines{"run-parts --report " + (system.root / "etc/cron.daily").native(),
                                               "run-parts --report " + (system.root / "etc/cron.monthly").native()}));
    EXPECT_EQ(steps("unit-switch", {"enable", "cups.service"}), Lines{"systemctl enable cups.service"});
    EXPECT_EQ(steps("unit-switch", {"disable", "apt-daily.timer"}), Lines{"systemctl disable apt-daily.timer"});
    EXPECT_EQ(steps("package-remove", {"g++"}), (Lines{"installed? g++", "apt-get remove -y g++"}));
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
    const Case cases[] = {
        {"no action", "", {}, Kind::refused, "not one of"},
        {"a shell", "/bin/sh", {"-c", "id"}, Kind::refused, "\"/bin/sh\" is not one of"},
        {"a control character is not echoed", "flush\x1b[2J", {}, Kind::refused, "the given name"},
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
        {"package removal without a package", "package-remove", {}, Kind::refused, "one package"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = refusal(c.action, c.arguments);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_NE(r.message.find(c.inMessage), std::string::npos) << r.message;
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
    const Case cases[] = {
        {"flush-dns", {}, "resolvectl", "resolvectl"},
        {"search-index", {}, "updatedb", "updatedb"},
        {"maintenance", {}, "run-parts", "run-parts"},
        {"unit-switch", {"enable", "cups.service"}, "systemctl", "systemctl"},
        {"package-remove", {"vim"}, "apt-get", "apt-get"},
        {"package-remove", {"vim"}, "dpkg-query", "dpkg-query"},
    };
    fs::create_directories(system.root / "etc/cron.weekly");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        fs::rename(bin / c.tool, base / c.tool);
        const auto r = refusal(c.action, c.arguments);
        EXPECT_EQ(r.kind, Kind::unavailable);
        EXPECT_NE(r.message.find(c.named), std::string::npos) << r.message;
        fs::rename(base / c.tool, bin / c.tool);
    }
    fs::remove(system.root / "etc/cron.weekly");
    const auto noScripts = refusal("maintenance", {});
    EXPECT_EQ(noScripts.kind, Kind::unavailable);
    EXPECT_NE(noScripts.message.find("/etc/cron.daily"), std::string::npos);
}

TEST_F(AdministratorPlanTest, StepsRunInOrderAndStopAtTheFirstFailure)
{
    fs::create_directories(system.root / "etc/cron.daily");
    fs::create_directories(system.root / "etc/cron.weekly");
    writeFakeProgram(bin, "run-parts", "echo \"ran $2\"; case \"$2\" in *daily) exit 3;; esac");
    auto plan = std::get<std::vector<AdministratorStep>>(planAdministratorCommand("maintenance", {}, system));
    auto outcome = runAdministratorSteps(plan, system.tools);
    EXPECT_EQ(outcome.exitStatus, 3);
    EXPECT_EQ(outcome.output, "ran " + (system.root / "etc/cron.daily").native() + "\n");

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
    EXPECT_NE(outcome.exitStatus, 0) << "no control file";
    EXPECT_NE(outcome.output.find("drop_caches"), std::string::npos);

    fs::create_directories(control.parent_path());
    std::ofstream{control};
    outcome = runAdministratorSteps(plan, system.tools);
    EXPECT_EQ(outcome.exitStatus, 0) << outcome.output;
    EXPECT_EQ(readText(control), "3\n");
}

TEST_F(AdministratorPlanTest, APackageIsRemovedOnlyWhenDpkgHasIt)
{
    struct Case {
        const char* name;
        std::string dpkgQuery;  // the fake's body
        bool removed;
    };
    const Case cases[] = {
        {"installed", "printf 'ii '", true},
        {"held and installed", "printf 'hi '", true},
        {"half configured", "printf 'iF '", true},
        {"unknown to dpkg", "echo 'dpkg-query: no packages found matching x' >&2; exit 1", false},
        {"removed, configuration left", "printf 'rc '", false},
        {"not installed", "printf 'un '", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFakeProgram(bin, "dpkg-query", c.dpkgQuery);
        writeRecordingProgram(bin, "apt-get");
        fs::remove(bin / "apt-get.calls");
        auto plan = std::get<std::vector<AdministratorStep>>(planAdministratorCommand("package-remove", {"vim"}, system));
        const auto outcome = runAdministratorSteps(plan, system.tools);
        if (c.removed) {
            EXPECT_EQ(outcome.exitStatus, 0) << outcome.output;
            EXPECT_EQ(readText(bin / "apt-get.args"), "remove\n-y\nvim\n");
        } else {
            EXPECT_EQ(outcome.exitStatus, administratorRefusedStatus);
            EXPECT_NE(outcome.output.find("\"vim\" is not installed"), std::string::npos) << outcome.output;
            EXPECT_EQ(test::callCount(bin, "apt-get"), 0);
        }
    }
}

// The installed helper itself, started as pkexec would not start it: every request other
// than a fixed command line is refused before anything runs, and a fixed one refuses to
// run outside pkexec.
TEST(AdministratorHelper, RunsNothingButItsFixedCommandLines)
{
    ::unsetenv("PKEXEC_UID");
    const ChildProcessRunner runner;
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string inOutput;
    };
    const Case cases[] = {
        {{}, administratorRefusedStatus, "Usage"},
        {{"/bin/sh", "-c", "id"}, administratorRefusedStatus, "not one of the administrator commands"},
        {{"relieve-memory; id"}, administratorRefusedStatus, "not one of the administrator commands"},
        {{"flush-dns", "--interface=eth0"}, administratorRefusedStatus, "takes no arguments"},
        {{"unit-switch", "enable", "x.service;id"}, administratorRefusedStatus, "not the name"},
        {{"unit-switch", "start", "cups.service"}, administratorRefusedStatus, "\"enable\""},
        {{"package-remove", "-o", "APT::Get::Assume-Yes=1"}, administratorRefusedStatus, "one package"},
        {{"package-remove", "--allow-remove-essential"}, administratorRefusedStatus, "not a Debian package"},
        {{"relieve-memory"}, administratorNoPermissionStatus, "only through pkexec"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inOutput);
        const auto result = runner.run(ORMELIN_ADMIN_HELPER, c.arguments);
        EXPECT_EQ(result.exitStatus, c.status) << result.output;
        EXPECT_NE(result.output.find(c.inOutput), std::string::npos) << result.output;
        EXPECT_EQ(result.output.find(administratorStartedLine), std::string::npos);
    }
}

}  // namespace
}  // namespace ormelin::platform
