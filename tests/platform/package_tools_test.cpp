// The system's removal tools, played by fake apt-get, flatpak and pkexec programs.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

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

constexpr const char* simulation = "NOTE: This is only a simulation!\n"
                                   "Reading package lists...\n"
                                   "The following packages will be REMOVED:\n"
                                   "  vim vim-common\n"
                                   "0 upgraded, 0 newly installed, 2 to remove and 0 not upgraded.\n"
                                   "Remv vim [2:9.0.1378-2]\n"
                                   "Remv vim-common:amd64 [2:9.0.1378-2]\n";

class PackageToolsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    fs::path bin = fs::path(dir.path().toStdString()) / "bin";
    PackageTools tools{{bin}};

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

TEST_F(PackageToolsTest, TheSimulationListsEveryPackageTheRemovalTakes)
{
    writeRecordingProgram(bin, "apt-get", 0, simulation);
    EXPECT_EQ(tools.simulateRemoval("vim-common"), (std::vector<std::string>{"vim", "vim-common:amd64"}));
    EXPECT_EQ(readText(bin / "apt-get.args"), "-s\nremove\nvim-common\n");
}

TEST_F(PackageToolsTest, RemovalRunsAptGetWithAdministratorRights)
{
    // This fake grants the rights at once.
    writeFakeProgram(bin, "pkexec", "echo pkexec >> '" + (bin / "pkexec.calls").native() + "'; exec \"$@\"");
    test::writeDispatchingAdministratorHelper(bin);
    writeRecordingProgram(bin, "apt-get");
    writeFakeProgram(bin, "dpkg-query", "printf 'ii '");
    tools.removePackage("vim-common");
    EXPECT_EQ(callCount(bin, "pkexec"), 1);
    EXPECT_EQ(readText(bin / "ormelin-admin-helper.args"), "package-remove\nvim-common\n");
    EXPECT_EQ(readText(bin / "apt-get.args"), "remove\n-y\nvim-common\n");
}

TEST_F(PackageToolsTest, NamesThatAreNoPackageNamesNeverReachATool)
{
    writeRecordingProgram(bin, "apt-get");
    writeRecordingProgram(bin, "pkexec");
    writeRecordingProgram(bin, "flatpak");
    for (const char* bad : {"-y", "vim; rm -rf ~", "$(id)", "Vim", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(failure([&] { tools.simulateRemoval(bad); }).find("is not a package name"), std::string::npos);
        EXPECT_NE(failure([&] { tools.removePackage(bad); }).find("is not a package name"), std::string::npos);
        EXPECT_NE(failure([&] { tools.uninstallFlatpak(bad, false); }).find("is not a Flatpak application id"),
                  std::string::npos);
    }
    EXPECT_EQ(callCount(bin, "apt-get"), 0);
    EXPECT_EQ(callCount(bin, "pkexec"), 0);
    EXPECT_EQ(callCount(bin, "flatpak"), 0);
}

TEST_F(PackageToolsTest, FlatpakUninstallsFromTheAppsOwnInstallation)
{
    writeRecordingProgram(bin, "flatpak");
    tools.uninstallFlatpak("org.example.Notes", false);
    EXPECT_EQ(readText(bin / "flatpak.args"), "uninstall\n--noninteractive\n--user\norg.example.Notes\n");
    tools.uninstallFlatpak("org.example.Paint", true);
    EXPECT_EQ(readText(bin / "flatpak.args"), "uninstall\n--noninteractive\n--system\norg.example.Paint\n");
}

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

    const PackageTools bare{{fs::path(dir.path().toStdString()) / "empty"}};
    EXPECT_EQ(failure([&] { bare.simulateRemoval("vim"); }), "This system has no apt-get.");
    EXPECT_EQ(failure([&] { bare.uninstallFlatpak("org.example.A", true); }), "This system has no flatpak.");
}

}  // namespace
}  // namespace ormelin::platform
