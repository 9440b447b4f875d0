/*
 * Tests SystemdUnitToggler switching user and system units through a fake systemctl placed in a
 * private bin directory. The SystemdMachine fixture lays out unit files and writes that fake,
 * which records its arguments one per line in systemctl.args. After each switch the units are read
 * back with LaunchAgentsScanner to see whether their enable links changed. The failure cases check
 * the error text thrown when systemctl fails, when it exits cleanly but changes nothing, and when
 * it must not be called at all.
 */
#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "support/fake_program.h"
#include "support/systemd_fixture.h"
#include "support/test_environment.h"
#include "system/launch_agents_scanner.h"
#include "system/systemd_unit_toggler.h"

#include <algorithm>

namespace ormelin::system {
namespace {

namespace fs = std::filesystem;
using ormelin::test::readText;

class SystemdUnitTogglerTest : public ::testing::Test {
protected:
    // Members are set up in declaration order, so env exists before the machine and systemctl use
    // it.
    ormelin::test::TestEnvironment env;
    ormelin::test::SystemdMachine machine{env};
    fs::path bin = env.base() / "bin";
    // The runner looks for programs only in bin, so the fake systemctl is the one that runs.
    platform::Systemctl systemctl{env.environment(), platform::ChildProcessRunner({bin})};

    LaunchAgentItem item(const QString& label)
    {
        // Scans afresh on every call, so the item reflects the unit files as they are now.
        const auto items = LaunchAgentsScanner().scan(env.environment());
        const auto found = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.label == label; });
        EXPECT_NE(found, items.end()) << label.toStdString();
        // A missing label records a failure and returns an empty item, so the test goes on instead
        // of dereferencing end().
        return found == items.end() ? LaunchAgentItem{} : *found;
    }

    // The failure's text, or "" when the switch happened.
    std::string toggle(const LaunchAgentItem& item)
    {
        try {
            SystemdUnitToggler::toggle(systemctl, env.environment(), item);
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
};

TEST_F(SystemdUnitTogglerTest, SwitchesWithSystemctlAndReadsTheLinksBack)
{
    machine.writeSystemctl(bin);
    struct Case {
        const char* label;
        std::string arguments;
        bool disabledAfter;
    };
    // User units get --user, and system units get --root= with the environment's system root, not
    // the live system. "--" ends the options before the unit name. The two syncd.service rows
    // toggle the same unit off and then on again.
    const Case cases[] = {
        {"syncd.service", "--user\ndisable\n--\nsyncd.service\n", true},
        {"syncd.service", "--user\nenable\n--\nsyncd.service\n", false},
        {"tidy.timer", "--user\nenable\n--\ntidy.timer\n", false},
        {"backup.service", "--root=" + env.systemRoot().native() + "\nenable\n--\nbackup.service\n", false},
        {"getty@tty1.service", "--root=" + env.systemRoot().native() + "\ndisable\n--\ngetty@tty1.service\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(toggle(item(c.label)), "");
        EXPECT_EQ(readText(bin / "systemctl.args"), c.arguments);
        if (c.disabledAfter && std::string_view(c.label) == "getty@tty1.service") {
            // A vendor unit enabled by nothing is no longer listed.
            const auto items = LaunchAgentsScanner().scan(env.environment());
            EXPECT_TRUE(std::none_of(items.begin(), items.end(), [](const auto& i) { return i.label == "getty@tty1.service"; }));
        } else {
            EXPECT_EQ(item(c.label).isDisabled, c.disabledAfter);
        }
    }
    // Switching works through links only: the unit file stays and is never renamed to .disabled.
    EXPECT_TRUE(platform::exists(machine.syncd)) << "nothing is renamed";
    EXPECT_FALSE(platform::exists(env.home() / ".config/systemd/user/syncd.service.disabled"));
}

TEST_F(SystemdUnitTogglerTest, FailuresAndSwitchesThatChangedNothing)
{
    // Exit status 1 with a message: the message systemctl prints becomes the thrown error's text.
    machine.writeSystemctl(bin, 1, "Failed to enable unit: Unit file is masked.");
    EXPECT_EQ(toggle(item("tidy.timer")), "Failed to enable unit: Unit file is masked.");

    // The fake now exits 0 but leaves the links alone; the toggler reads the unit back and says
    // why it is still in its old state, naming where it is enabled when that is known.
    machine.writeSystemctl(bin, 0, {}, /*changeNothing=*/true);
    EXPECT_EQ(toggle(item("pipewire.service")),
              "it is still enabled: it is enabled for every user, in /etc/systemd/user.");
    EXPECT_EQ(toggle(item("ssh.service")), "systemctl left it enabled.");
    EXPECT_EQ(toggle(item("backup.service")), "systemctl made no link that enables it.");

    // A masked unit has no switch: systemctl is not asked.
    fs::remove(bin / "systemctl.args");
    EXPECT_EQ(toggle(item("quiet.service")), "it is masked (linked to /dev/null); unmask it with systemctl first.");
    EXPECT_FALSE(platform::exists(bin / "systemctl.args"));

    // A label that is no unit name never reaches the command line.
    auto odd = item("backup.service");
    odd.label = QStringLiteral("backup; reboot.service");
    EXPECT_NE(toggle(odd).find("not a name of a systemd"), std::string::npos);
    EXPECT_FALSE(platform::exists(bin / "systemctl.args"));
}

}  // namespace
}  // namespace ormelin::system
