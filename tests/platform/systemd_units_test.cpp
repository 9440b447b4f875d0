/*
 * Tests listSystemdUnits, systemdUnitFolders and isSystemdUnitName against unit trees built under
 * the test system root, most of them through the SystemdMachine fixture. byName turns a listing
 * into a map keyed by unit name and fails the test on duplicates; names gives the keys in sorted
 * order for whole-list comparisons. The cases cover each listing's state, file, program and flags,
 * the priority of folders, alias and mask links, which names and files count as units, and the
 * rules for unit names.
 */
#include <gtest/gtest.h>

#include "platform/systemd_units.h"
#include "support/systemd_fixture.h"
#include "support/test_environment.h"

#include <algorithm>
#include <map>

#include <sys/stat.h>

namespace ormelin::platform {
namespace {

using test::Symlink;
using test::SystemdMachine;
using test::TestEnvironment;
using test::Text;
using State = SystemdUnitListing::State;

// emplace refuses a second entry with the same name, and EXPECT_TRUE reports it without stopping,
// so the first listing of a name is kept.
std::map<std::string, SystemdUnitListing> byName(const std::vector<SystemdUnitListing>& units)
{
    std::map<std::string, SystemdUnitListing> out;
    for (const auto& unit : units)
        EXPECT_TRUE(out.emplace(unit.name, unit).second) << unit.name << " is listed twice";
    return out;
}

// std::map iterates in key order, so the expected name lists are written alphabetically.
std::vector<std::string> names(const std::map<std::string, SystemdUnitListing>& units)
{
    std::vector<std::string> out;
    for (const auto& [name, unit] : units)
        out.push_back(name);
    return out;
}

TEST(SystemdUnits, SystemUnitsAsTheManagerSeesThem)
{
    TestEnvironment env;
    SystemdMachine machine(env);
    const auto units = byName(listSystemdUnits(env.environment(), SystemdManager::system));
    EXPECT_EQ(names(units), (std::vector<std::string>{"apt-daily.timer", "backup.service", "fstrim.timer",
                                                      "getty@tty1.service", "local-only.service", "quiet.service",
                                                      "ssh.service", "timesyncd.service"}))
        << "no alias (sshd, dbus-org…), template, vendor unit enabled by nothing, missing unit or other type";

    const auto root = env.systemRoot();
    struct Case {
        std::string name;
        State state;
        std::filesystem::path file;
        std::optional<std::string> program;
        bool installRules;
    };
    // A template instance such as getty@tty1 reports the template file getty@.service; a masked
    // unit still reports its file and program but no install rules.
    const Case cases[] = {
        {"ssh.service", State::enabled, root / "lib/systemd/system/ssh.service", "/usr/sbin/sshd", true},
        {"getty@tty1.service", State::enabled, root / "lib/systemd/system/getty@.service", "/sbin/agetty", true},
        {"apt-daily.timer", State::enabled, root / "lib/systemd/system/apt-daily.timer",
         "/usr/lib/apt/apt.systemd.daily", true},
        {"fstrim.timer", State::enabled, root / "lib/systemd/system/fstrim.timer", "/sbin/fstrim", true},
        {"timesyncd.service", State::enabled, root / "usr/lib/systemd/system/timesyncd.service",
         "/lib/systemd/systemd-timesyncd", true},
        {"backup.service", State::disabled, root / "etc/systemd/system/backup.service", "/srv/backup/run.sh", true},
        {"quiet.service", State::masked, root / "etc/systemd/system/quiet.service", "/usr/sbin/quietd", false},
        // No [Install] rules and no link: systemctl calls it static, not disabled.
        {"local-only.service", State::staticUnit, root / "etc/systemd/system/local-only.service",
         "/usr/local/bin/local-only", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // ASSERT ends this case before at() could throw for a missing name.
        ASSERT_TRUE(units.count(c.name));
        const auto& unit = units.at(c.name);
        EXPECT_EQ(unit.manager, SystemdManager::system);
        EXPECT_EQ(unit.state, c.state);
        EXPECT_EQ(unit.file, c.file);
        EXPECT_EQ(unit.program, c.program);
        EXPECT_EQ(unit.hasInstallRules, c.installRules);
        // No system unit counts as configured by the user.
        EXPECT_FALSE(unit.configuredByUser);
    }
}

TEST(SystemdUnits, UserUnitsFromTheUsersAndTheSharedFolders)
{
    TestEnvironment env;
    SystemdMachine machine(env);
    const auto units = byName(listSystemdUnits(env.environment(), SystemdManager::user));
    EXPECT_EQ(names(units), (std::vector<std::string>{"indexer.service", "noisy.service", "pipewire.service",
                                                      "syncd.service", "tidy.service", "tidy.timer"}));
    struct Case {
        std::string name;
        State state;
        bool byUser;
        std::optional<std::string> program;
    };
    // pipewire is the one unit here that is not configured by the user.
    const Case cases[] = {
        {"syncd.service", State::enabled, true, "%h/.local/bin/syncd"},
        {"pipewire.service", State::enabled, false, "/usr/bin/pipewire"},
        {"indexer.service", State::enabled, true, "/usr/libexec/indexer"},
        {"noisy.service", State::masked, true, "/usr/bin/noisy"},
        {"tidy.timer", State::disabled, true, "/opt/tidy/bin/tidy"},
        {"tidy.service", State::staticUnit, true, "/opt/tidy/bin/tidy"},  // no [Install]: its timer starts it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(units.count(c.name));
        EXPECT_EQ(units.at(c.name).manager, SystemdManager::user);
        EXPECT_EQ(units.at(c.name).state, c.state);
        EXPECT_EQ(units.at(c.name).configuredByUser, c.byUser);
        EXPECT_EQ(units.at(c.name).program, c.program);
    }
    // syncd's file is the one the fixture wrote.
    EXPECT_EQ(units.at("syncd.service").file, machine.syncd);
}

TEST(SystemdUnits, FolderOrderAndWhatCountsAsAUnit)
{
    TestEnvironment env;
    const std::string etc = "etc/systemd/system/";
    // The same name in three folders: the earliest wins, whatever the others say.
    env.addSystem({"lib/systemd/system/layered.service", Text{test::serviceUnit("/lib/layered")}});
    env.addSystem({"usr/local/lib/systemd/system/layered.service", Text{test::serviceUnit("/usr/local/layered")}});
    env.addSystem({etc + "multi-user.target.wants/layered.service", Symlink{"/lib/systemd/system/layered.service"}});
    // A unit file in /etc linked from elsewhere under its own name is that unit, read through the link.
    env.addSystem({"opt/vendor/linked.service", Text{test::serviceUnit("/opt/vendor/bin/linked")}});
    env.addSystem({etc + "linked.service", Symlink{"/opt/vendor/linked.service"}});
    // An alias of an alias ends at the unit; a loop of aliases is nothing.
    env.addSystem({"lib/systemd/system/base.service", Text{test::serviceUnit("/usr/sbin/base")}});
    // second.service leads to first.service and then to base.service, so base is listed and
    // enabled while neither alias name is listed.
    env.addSystem({etc + "second.service", Symlink{"first.service"}});
    env.addSystem({etc + "first.service", Symlink{"/lib/systemd/system/base.service"}});
    // The two links only point at each other, so neither appears in the result.
    env.addSystem({etc + "loop-a.service", Symlink{"loop-b.service"}});
    env.addSystem({etc + "loop-b.service", Symlink{"loop-a.service"}});
    // An alias must name a unit of its own type.
    env.addSystem({etc + "odd.service", Symlink{"/lib/systemd/system/base.timer"}});
    // An empty unit file is masked, as is a link to /dev/null; a file that is no unit file is left out.
    env.addSystem({etc + "empty.service", Text{""}});
    // These bytes are not unit text and the words have no section, so both are left out, while the
    // empty file is listed as masked.
    env.addSystem({etc + "binary.service", Text{std::string("\x7f" "ELF\0\0\x02", 8)}});
    env.addSystem({etc + "words.service", Text{"no sections at all\n"}});
    // Names systemd would not load, drop-ins, other types and hidden files.
    env.addSystem({etc + ".hidden.service", Text{test::serviceUnit("/usr/sbin/hidden")}});
    // An upper-case type suffix, a space in the name, a drop-in folder, a socket, a bare template
    // and a hidden file are all absent from the result.
    env.addSystem({etc + "UPPER.SERVICE", Text{test::serviceUnit("/usr/sbin/upper")}});
    env.addSystem({etc + "bad name.service", Text{test::serviceUnit("/usr/sbin/bad")}});
    env.addSystem({etc + "base.service.d/override.conf", Text{"[Service]\nNice=5\n"}});
    env.addSystem({etc + "tick.socket", Text{"[Socket]\nListenStream=1\n"}});
    env.addSystem({etc + "bare@.service", Text{test::serviceUnit("/usr/sbin/bare")}});

    const auto units = byName(listSystemdUnits(env.environment(), SystemdManager::system));
    EXPECT_EQ(names(units), (std::vector<std::string>{"base.service", "empty.service", "layered.service", "linked.service"}));
    EXPECT_EQ(units.at("layered.service").program, "/usr/local/layered");
    EXPECT_EQ(units.at("layered.service").state, State::enabled);
    EXPECT_EQ(units.at("linked.service").program, "/opt/vendor/bin/linked");
    // file stays the link's own path in /etc, while program is read through the link.
    EXPECT_EQ(units.at("linked.service").file, env.systemRoot() / etc / "linked.service");
    EXPECT_EQ(units.at("base.service").state, State::enabled) << "an alias link in /etc enables the unit it names";
    EXPECT_EQ(units.at("empty.service").state, State::masked);
}

TEST(SystemdUnits, UnreadableAndMissingFoldersAreNoFailure)
{
    TestEnvironment env;
    // With no unit folders at all, both managers give an empty list and no failure.
    EXPECT_TRUE(listSystemdUnits(env.environment(), SystemdManager::system).empty());
    EXPECT_TRUE(listSystemdUnits(env.environment(), SystemdManager::user).empty());
    // When permissionsEnforced reports that mode 0 would not stop reading, the locked-file part
    // cannot be tested and is skipped.
    if (!test::permissionsEnforced())
        GTEST_SKIP() << "permissions are not enforced for this user";
    auto locked = env.addSystem({"etc/systemd/system/locked.service", Text{test::serviceUnit("/usr/bin/a")}});
    env.addSystem({"etc/systemd/system/open.service", Text{test::serviceUnit("/usr/bin/b")}});
    ::chmod(locked.c_str(), 0);
    const auto units = byName(listSystemdUnits(env.environment(), SystemdManager::system));
    ::chmod(locked.c_str(), 0644);
    EXPECT_EQ(names(units), (std::vector<std::string>{"open.service"}));
}

// User folders run from the user's own configuration folder through /etc to usr/lib, and system
// folders from /etc to lib; index 2 is not pinned here.
TEST(SystemdUnits, Folders)
{
    TestEnvironment env;
    auto environment = env.environment();
    const auto user = systemdUnitFolders(environment, SystemdManager::user);
    ASSERT_EQ(user.size(), 4u);
    EXPECT_EQ(user[0].path, env.home() / ".config/systemd/user");
    EXPECT_TRUE(user[0].isUsers && user[0].isConfiguration);
    EXPECT_EQ(user[1].path, env.systemRoot() / "etc/systemd/user");
    EXPECT_TRUE(user[1].isConfiguration && !user[1].isUsers);
    EXPECT_EQ(user[3].path, env.systemRoot() / "usr/lib/systemd/user");
    EXPECT_FALSE(user[3].isConfiguration);
    const auto system = systemdUnitFolders(environment, SystemdManager::system);
    ASSERT_EQ(system.size(), 4u);
    EXPECT_EQ(system[0].path, env.systemRoot() / "etc/systemd/system");
    EXPECT_EQ(system[3].path, env.systemRoot() / "lib/systemd/system");
    // The folder-order test shows absolute link targets such as /lib/... resolving inside the test
    // root, which is the root kept here.
    EXPECT_EQ(system[3].linkRoot, env.systemRoot());

    // Without a configuration home the user folder is dropped, so 4 becomes 3.
    environment.configHome.clear();
    EXPECT_EQ(systemdUnitFolders(environment, SystemdManager::user).size(), 3u) << "no configuration home, no user folder";
}

TEST(SystemdUnits, UnitNames)
{
    // Only .service and .timer names pass, with at most one @ and not at the start, no spaces, ; $
    // ( or /, and escapes allowed; 247 + 8 = 255 characters pass while 256 fail.
    const std::pair<std::string, bool> cases[] = {
        {"ssh.service", true},
        {"apt-daily.timer", true},
        {"getty@tty1.service", true},
        {"getty@.service", true},
        {"systemd-fsck@dev-disk-by\\x2duuid-1234.service", true},
        {"a:b_c.d-e.service", true},
        {"x.socket", false},
        {".service", false},
        {"@x.service", false},
        {"a@b@c.service", false},
        {"a b.service", false},
        {"a;b.service", false},
        {"a$(x).service", false},
        {"a/b.service", false},
        {"-", false},
        {"--user.service", true},  // valid for systemd; it reaches systemctl only after "--"
        {std::string(248, 'a') + ".service", false},
        {std::string(247, 'a') + ".service", true},
        {"", false},
    };
    for (const auto& [name, valid] : cases)
        EXPECT_EQ(isSystemdUnitName(name), valid) << name;
}

}  // namespace
}  // namespace ormelin::platform
