// apt-get's simulation of a removal, read line by line: every action it announces, from
// output as apt-get 2.6 prints it on Debian 12.
#include <gtest/gtest.h>

#include "platform/simulated_removal.h"

namespace ormelin::platform {
namespace {

using Kind = SimulatedAction::Kind;
using Actions = std::vector<SimulatedAction>;

// `apt-get -s remove systemd` on a Debian 12 desktop: eleven packages go and one library is
// upgraded on the way; apt-get's lists and summary come first.
constexpr const char* systemdRemoval = R"(NOTE: This is only a simulation!
      apt-get needs root privileges for real execution.
      Keep also in mind that locking is deactivated,
      so don't depend on the relevance to the real current situation!
Reading package lists...
Building dependency tree...
Reading state information...
The following additional packages will be installed:
  libsystemd-shared
The following packages will be REMOVED:
  dbus-user-session libnss-systemd libpam-systemd packagekit packagekit-tools
  pkexec polkitd software-properties-common systemd systemd-sysv
  systemd-timesyncd
The following packages will be upgraded:
  libsystemd-shared
1 upgraded, 0 newly installed, 11 to remove and 153 not upgraded.
Remv dbus-user-session [1.14.10-1~deb12u2]
Remv libnss-systemd [252.38-1~deb12u1]
Remv pkexec [122-3]
Remv software-properties-common [0.99.30-4.1~deb12u1]
Remv packagekit [1.2.6-5+deb12u1] [packagekit-tools:amd64 ]
Remv polkitd [122-3] [packagekit-tools:amd64 ]
Remv libpam-systemd [252.38-1~deb12u1] [packagekit-tools:amd64 ]
Remv packagekit-tools [1.2.6-5+deb12u1]
Remv systemd-timesyncd [252.38-1~deb12u1]
Remv systemd-sysv [252.38-1~deb12u1]
Remv systemd [252.38-1~deb12u1]
Inst libsystemd-shared [252.38-1~deb12u1] (252.39-1~deb12u2 Debian:12.15/oldstable [amd64])
Conf libsystemd-shared (252.39-1~deb12u2 Debian:12.15/oldstable [amd64])
)";

TEST(SimulatedRemoval, ReadsEveryActionTheSimulationAnnounces)
{
    struct Case {
        const char* name;
        std::string output;
        Actions actions;
    };
    // Going by these cases, an action is a line starting at column 0 with Remv, Purg, Inst or
    // Conf, a space and a package name. A square bracket holds the old version and a parenthesis
    // the new one. Inst with both brackets is an upgrade, and Inst with only the parenthesis is an
    // install. A trailing bracket of breaks is ignored. CR is dropped, and an unclosed bracket
    // leaves the version empty. Lowercase words, indented words and longer words are not actions.
    const Case cases[] = {
        {"a plain removal, one package with its architecture",
         "Reading package lists...\n"
         "The following packages will be REMOVED:\n  vim vim-common\n"
         "0 upgraded, 0 newly installed, 2 to remove and 0 not upgraded.\n"
         "Remv vim [2:9.0.1378-2]\nRemv vim-common:amd64 [2:9.0.1378-2]\n",
         {{Kind::remove, "vim", "2:9.0.1378-2", ""}, {Kind::remove, "vim-common:amd64", "2:9.0.1378-2", ""}}},
        {"a purge", "Purg less [590-2.1~deb12u2]\n", {{Kind::purge, "less", "590-2.1~deb12u2", ""}}},
        // `apt-get -s remove mawk`: another awk is installed in its place, base-files upgraded.
        {"an install pulled in, an upgrade, and an empty bracket of breaks",
         "Inst base-files [12.4+deb12u11] (12.4+deb12u15 Debian:12.15/oldstable [amd64])\n"
         "Conf base-files (12.4+deb12u15 Debian:12.15/oldstable [amd64])\n"
         "Remv mawk [1.3.4.20200120-3.1] []\n"
         "Inst original-awk (2022-09-12-1 Debian:12.15/oldstable [amd64])\n"
         "Conf original-awk (2022-09-12-1 Debian:12.15/oldstable [amd64])\n",
         {{Kind::upgrade, "base-files", "12.4+deb12u11", "12.4+deb12u15"},
          {Kind::configure, "base-files", "", "12.4+deb12u15"},
          {Kind::remove, "mawk", "1.3.4.20200120-3.1", ""},
          {Kind::install, "original-awk", "", "2022-09-12-1"},
          {Kind::configure, "original-awk", "", "2022-09-12-1"}}},
        {"an install that leaves a package broken", "Inst libnew (1.0-1 Debian:12 [amd64]) [libold:amd64 ]\n",
         {{Kind::install, "libnew", "", "1.0-1"}}},
        {"lines ended by CR LF", "Remv vim [2:9.0]\r\n", {{Kind::remove, "vim", "2:9.0", ""}}},
        {"no trailing line break", "Remv vim [2:9.0]", {{Kind::remove, "vim", "2:9.0", ""}}},
        {"nothing to do", "Package 'nano' is not installed, so not removed\n0 upgraded, 0 newly installed.\n", {}},
        {"words that only look like actions",
         "Remv\nRemv \nRemvx vim [1]\nremv vim [1]\n  Remv vim [1]\nE: Unable to locate package Remv\n", {}},
        {"a version bracket never closed", "Inst libnew [1.0\n", {{Kind::install, "libnew", "", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole vectors are compared, so the order of actions and every field must match.
        EXPECT_EQ(SimulatedRemoval::parse(c.output).actions, c.actions);
    }
}

TEST(SimulatedRemoval, SaysWhatIsRemovedAndWhatElseChanges)
{
    // The notes, progress lines, package lists and summary add nothing. The eleven Remv lines plus
    // one Inst and one Conf give the 13 actions.
    const auto systemd = SimulatedRemoval::parse(systemdRemoval);
    ASSERT_EQ(systemd.actions.size(), 13u);
    // Removed packages come in the order of the Remv lines, not the order of the REMOVED list
    // above them. Package names in the breaks bracket are not added.
    EXPECT_EQ(systemd.removedPackages(),
              (std::vector<std::string>{"dbus-user-session", "libnss-systemd", "pkexec", "software-properties-common",
                                        "packagekit", "polkitd", "libpam-systemd", "packagekit-tools",
                                        "systemd-timesyncd", "systemd-sysv", "systemd"}));
    // libsystemd-shared has both an Inst and a Conf action but is listed once.
    EXPECT_EQ(systemd.otherPackages(), std::vector<std::string>{"libsystemd-shared"});
    // The upgrade of libsystemd-shared means the removal changes more than it removes.
    EXPECT_FALSE(systemd.onlyRemoves());
    // Action 11 is the Inst line: its square bracket makes it an upgrade, and only the version is
    // kept from each bracket.
    EXPECT_EQ(systemd.actions[11], (SimulatedAction{Kind::upgrade, "libsystemd-shared", "252.38-1~deb12u1", "252.39-1~deb12u2"}));

    // A Purg counts as a removal, so a list holding only Remv and Purg still only removes.
    const auto purge = SimulatedRemoval::parse("Remv vim [1]\nPurg vim-common [1]\n");
    EXPECT_EQ(purge.removedPackages(), (std::vector<std::string>{"vim", "vim-common"}));
    EXPECT_TRUE(purge.onlyRemoves());
}

TEST(SimulatedRemoval, OneCommandLineForTheSimulationsAndTheRemoval)
{
    // true gives "-s" for a simulation, false gives "-y"; all other arguments are identical, so
    // the simulation and the removal run the same command. "--" ends the options, so a package
    // name can never be read as one.
    EXPECT_EQ(aptGetRemovalArguments({"editor"}, true),
              (std::vector<std::string>{"-s", "remove", "--no-install-recommends", "--no-auto-remove", "--", "editor"}));
    EXPECT_EQ(aptGetRemovalArguments({"editor", "libother:i386"}, false),
              (std::vector<std::string>{"-y", "remove", "--no-install-recommends", "--no-auto-remove", "--", "editor",
                                        "libother:i386"}));
}

}  // namespace
}  // namespace ormelin::platform
