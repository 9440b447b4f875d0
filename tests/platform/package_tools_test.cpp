// The system's removal tools, played by fake apt-get, flatpak and pkexec programs.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

#include "platform/administrator_action.h"
#include "platform/package_tools.h"
#include "platform/platform_error.h"
#include "support/fake_program.h"

namespace ormelin::platform {
namespace {

namespace fs = std::filesystem;
using test::callCount;
using test::readText;
using test::writeFakeProgram;
using test::writeRecordingProgram;

// Simulated apt-get output: notes and a summary surround two Remv lines, and the second of them
// carries an :amd64 qualifier.
constexpr const char* simulation = "NOTE: This is only a simulation!\n"
                                   "Reading package lists...\n"
                                   "The following packages will be REMOVED:\n"
                                   "  vim vim-common\n"
                                   "0 upgraded, 0 newly installed, 2 to remove and 0 not upgraded.\n"
                                   "Remv vim [2:9.0.1378-2]\n"
                                   "Remv vim-common:amd64 [2:9.0.1378-2]\n";

// Each test gets a fresh temporary folder whose bin holds the fakes, and tools looks for programs
// only there. Members are initialised in declaration order, so bin is set from dir before tools is
// built from it.
class PackageToolsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    fs::path bin = fs::path(dir.path().toStdString()) / "bin";
    PackageTools tools{{bin}};

    // Runs call and returns the message of the PlatformError it throws. A call that returns
    // normally records a test failure and yields an empty string.
    template <typename Call>
    std::string failure(Call call)
    {
        try {
            call();
        } catch (const PlatformError& error) {
            return error.what();
        }
        ADD_FAILURE() << "expected a failure";
        return {};
    }
};

// simulateRemoval hands the recording fake each argument separately, and removedPackages keeps the
// qualifiers exactly as apt-get printed them.
TEST_F(PackageToolsTest, TheSimulationSaysEverythingTheRemovalDoes)
{
    writeRecordingProgram(bin, "apt-get", 0, simulation);
    const auto simulated = tools.simulateRemoval("vim-common");
    EXPECT_EQ(simulated.removedPackages(), (std::vector<std::string>{"vim", "vim-common:amd64"}));
    EXPECT_TRUE(simulated.onlyRemoves());
    EXPECT_EQ(readText(bin / "apt-get.args"),
              "-s\nremove\n--no-install-recommends\n--no-auto-remove\n--\nvim-common\n");

    // The same output with one Inst line appended puts that package in otherPackages.
    writeRecordingProgram(bin, "apt-get", 0,
                          std::string(simulation) + "Inst vim-tiny (2:9.0.1378-2 Debian:12.15/oldstable [amd64])\n");
    EXPECT_EQ(tools.simulateRemoval("vim-common").otherPackages(), std::vector<std::string>{"vim-tiny"});
}

// The confirmed set goes to the administrator helper, which checks it as root against
// dpkg and apt-get before it removes exactly that set.
TEST_F(PackageToolsTest, RemovalHandsTheConfirmedSetToTheAdministratorHelper)
{
    // This fake grants the rights at once.
    writeFakeProgram(bin, "pkexec", "echo pkexec >> '" + (bin / "pkexec.calls").native() + "'; " + std::string(test::grantingPkexecBody));
    // Together with the pkexec fake, this sends the privileged call on to the dispatching helper,
    // which then runs the fake apt-get and dpkg-query.
    test::writeDispatchingAdministratorHelper(bin);
    test::writeFakeAptGet(bin, "vim-common:amd64: vim vim-common:amd64\nvim: vim");
    test::writeFakeDpkgQuery(bin, {{.name = "vim"}, {.name = "vim-common", .architecture = "all"}});
    // In the fake's table, removing vim-common:amd64 also takes vim, so confirming both names
    // passes the check.
    tools.removePackages({"vim", "vim-common:amd64"});
    // There is a single pkexec call, the helper receives the package-remove action and the names,
    // and apt-get records a simulation followed by the real -y removal.
    EXPECT_EQ(callCount(bin, "pkexec"), 1);
    EXPECT_EQ(readText(bin / "ormelin-admin-helper.args"), "package-remove\nvim\nvim-common:amd64\n");
    EXPECT_EQ(readText(bin / "apt-get.args"),
              "-s remove --no-install-recommends --no-auto-remove -- vim vim-common:amd64\n"
              "-y remove --no-install-recommends --no-auto-remove -- vim vim-common:amd64\n");

    // A set that is not what apt-get would remove: the helper says why, nothing is removed.
    fs::remove(bin / "apt-get.args");
    // Confirming vim-common:amd64 alone is refused inside the helper. The error arrives through
    // AdministratorRunner with administratorRefusedStatus and carries the helper's own message.
    try {
        tools.removePackages({"vim-common:amd64"});
        ADD_FAILURE() << "expected a refusal";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.domain(), "AdministratorRunner");
        EXPECT_EQ(error.code(), administratorRefusedStatus);
        EXPECT_STREQ(error.what(), "The removal would also remove vim, which was not confirmed. Nothing was changed.");
    }
    // Only the simulation line was recorded; no -y removal followed it.
    EXPECT_EQ(readText(bin / "apt-get.args"), "-s remove --no-install-recommends --no-auto-remove -- vim-common:amd64\n");
}

// Each bad name is rejected before any program starts: an option-like name, shell metacharacters,
// a command substitution, an upper-case name and an empty one. The call counts at the end show
// that no fake ran.
TEST_F(PackageToolsTest, NamesThatAreNoPackageNamesNeverReachATool)
{
    writeRecordingProgram(bin, "apt-get");
    writeRecordingProgram(bin, "pkexec");
    writeRecordingProgram(bin, "flatpak");
    for (const char* bad : {"-y", "vim; rm -rf ~", "$(id)", "Vim", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(failure([&] { tools.simulateRemoval(bad); }).find("is not a package name"), std::string::npos);
        // One bad name among good ones refuses the whole set.
        EXPECT_NE(failure([&] { tools.removePackages({"vim", bad}); }).find("is not a package name"), std::string::npos);
        EXPECT_NE(failure([&] { tools.uninstallFlatpak(bad, false); }).find("is not a Flatpak application id"),
                  std::string::npos);
    }
    EXPECT_EQ(callCount(bin, "apt-get"), 0);
    EXPECT_EQ(callCount(bin, "pkexec"), 0);
    EXPECT_EQ(callCount(bin, "flatpak"), 0);
}

// The second argument chooses --system over --user. Each call's record replaces the previous one,
// so the second read shows only the second call.
TEST_F(PackageToolsTest, FlatpakUninstallsFromTheAppsOwnInstallation)
{
    writeRecordingProgram(bin, "flatpak");
    tools.uninstallFlatpak("org.example.Notes", false);
    EXPECT_EQ(readText(bin / "flatpak.args"), "uninstall\n--noninteractive\n--app\n--user\norg.example.Notes\n");
    tools.uninstallFlatpak("org.example.Paint", true);
    EXPECT_EQ(readText(bin / "flatpak.args"), "uninstall\n--noninteractive\n--app\n--system\norg.example.Paint\n");
}

// A failing tool's error is its error line alone, without apt-get's Reading line and without the
// trailing newline.
TEST_F(PackageToolsTest, FailuresSayWhatTheToolSaid)
{
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string expected;
    };
    writeRecordingProgram(bin, "apt-get", 100, "Reading package lists...\nE: Unable to locate package nothere\n");
    writeRecordingProgram(bin, "flatpak", 1, "error: org.example.Gone/x86_64/stable not installed\n");
    const Case cases[] = {
        {"apt-get fails", [&] { tools.simulateRemoval("nothere"); }, "E: Unable to locate package nothere"},
        {"flatpak fails", [&] { tools.uninstallFlatpak("org.example.Gone", false); },
         "error: org.example.Gone/x86_64/stable not installed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure(c.call), c.expected) << c.name;

    // A search path holding no programs makes each call fail with the missing tool's name.
    const PackageTools bare{{fs::path(dir.path().toStdString()) / "empty"}};
    EXPECT_EQ(failure([&] { bare.simulateRemoval("vim"); }), "This system has no apt-get.");
    EXPECT_EQ(failure([&] { bare.uninstallFlatpak("org.example.A", true); }), "This system has no flatpak.");
}

}  // namespace
}  // namespace ormelin::platform
