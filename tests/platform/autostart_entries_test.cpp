/*
 * Checks how login items are gathered from the user's and the system's autostart folders, and how
 * switching one on or off is written. Each test builds a TestEnvironment with a home, a system
 * root and config folders, and places desktop files in it. It then calls autostartEntries to read
 * them back, or setAutostartEntryEnabled to change one. The tests rely on three rules: a user
 * entry hides the system entry of the same file name, the result is sorted by file name, and a
 * switch writes only below the user's home, never into a system folder. A failed switch must leave
 * every file as it was.
 */
#include <gtest/gtest.h>

#include "platform/autostart_entries.h"
#include "platform/file_system.h"
#include "platform/platform_error.h"
#include "support/test_environment.h"

#include <sys/stat.h>

namespace ormelin::platform {
namespace {

namespace fs = std::filesystem;
using test::Folder;
using test::Symlink;
using test::TestEnvironment;
using test::Text;

// Builds a minimal valid application entry whose Exec is /usr/bin/<name> --tray. `more` is
// appended after Exec, so keys or groups given there land at the end of the [Desktop Entry] group
// or after it: entry("A", "Hidden=true\n") ends with "Exec=/usr/bin/A --tray\nHidden=true\n".
std::string entry(const std::string& name, const std::string& more = {})
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=/usr/bin/" + name + " --tray\n" + more;
}

// Gives each test a fresh environment. addUser and addSystem place a file under the user's
// autostart folder or under <dir>/autostart in the system root, and return its full path for
// comparing with AutostartEntry::path.
class AutostartEntriesTest : public ::testing::Test {
protected:
    fs::path addUser(const std::string& file, const std::string& text)
    {
        return env.addHome({".config/autostart/" + file, Text{text}});
    }
    // dir defaults to etc/xdg; another config folder is given relative to the system root, as the
    // first of configDirs is in the test below.
    fs::path addSystem(const std::string& file, const std::string& text, const std::string& dir = "etc/xdg")
    {
        return env.addSystem({dir + "/autostart/" + file, Text{text}});
    }
    // Searches by file name and returns a pointer into `entries`, so the pointer is valid only
    // while that vector lives unchanged; it gives nullptr when no entry has that name.
    const AutostartEntry* find(const std::vector<AutostartEntry>& entries, const std::string& file)
    {
        for (const auto& e : entries)
            if (e.fileName() == file)
                return &e;
        return nullptr;
    }

    TestEnvironment env;
};

TEST_F(AutostartEntriesTest, NoFoldersNoEntries)
{
    EXPECT_TRUE(autostartEntries(env.environment()).empty());
}

TEST_F(AutostartEntriesTest, UserEntriesHideSystemEntriesOfTheSameName)
{
    auto environment = env.environment();
    // Two config folders, the more specific one first; both lie under the system root, so the test
    // never reads the real /etc.
    environment.configDirs = {env.systemRoot() / "etc/xdg/xdg-ubuntu", env.systemRoot() / "etc/xdg"};
    auto mine = addUser("sync.desktop", entry("MySync"));
    auto systemSync = addSystem("sync.desktop", entry("Sync"));
    auto ubuntu = addSystem("panel.desktop", entry("Ubuntu Panel"), "etc/xdg/xdg-ubuntu");
    addSystem("panel.desktop", entry("Panel"));
    auto keyring = addSystem("keyring.desktop", entry("Keyring"));

    // Five files give three entries. The user's sync hides the system sync, and the first config
    // folder's panel hides the later one.
    auto entries = autostartEntries(environment);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].fileName(), "keyring.desktop");  // sorted by file name
    EXPECT_EQ(entries[0].path, keyring);
    EXPECT_FALSE(entries[0].isUserEntry);
    EXPECT_EQ(entries[0].overridden, std::nullopt);
    EXPECT_EQ(entries[0].exec, "/usr/bin/Keyring --tray");
    EXPECT_TRUE(entries[0].isEnabled());
    EXPECT_EQ(entries[1].path, ubuntu) << "the first folder of XDG_CONFIG_DIRS wins";
    EXPECT_EQ(entries[1].name, "Ubuntu Panel");
    EXPECT_EQ(entries[2].path, mine);
    EXPECT_TRUE(entries[2].isUserEntry);
    // overridden names the system file that the user entry hides, so the hidden file is still
    // known.
    EXPECT_EQ(entries[2].overridden, systemSync);
    EXPECT_EQ(entries[2].name, "MySync");
}

TEST_F(AutostartEntriesTest, EnabledStateFromHiddenGnomeKeyAndDesktops)
{
    // desktops is the list of current desktops in order; an empty list means no current desktop is
    // set.
    struct Case {
        const char* name;
        std::string more;
        std::vector<std::string> desktops;
        bool enabled;
    };
    // OnlyShowIn needs a current desktop listed in it, so with no current desktop it shows
    // nowhere, while NotShowIn switches off only for a listed one. With desktops {a, b}, where a
    // is in OnlyShowIn and b in NotShowIn, the entry is enabled because a comes first.
    const Case cases[] = {
        {"plain", "", {}, true},
        {"hidden", "Hidden=true\n", {}, false},
        {"Hidden=false", "Hidden=false\n", {}, true},
        {"switched off for GNOME", "X-GNOME-Autostart-enabled=false\n", {"GNOME"}, false},
        {"switched on for GNOME", "X-GNOME-Autostart-enabled=true\n", {}, true},
        {"only elsewhere", "OnlyShowIn=KDE;\n", {"GNOME"}, false},
        {"only here", "OnlyShowIn=KDE;GNOME;\n", {"ubuntu", "GNOME"}, true},
        {"only somewhere, no desktop", "OnlyShowIn=KDE;\n", {}, false},
        {"not here", "NotShowIn=GNOME;\n", {"ubuntu", "GNOME"}, false},
        {"not elsewhere", "NotShowIn=KDE;\n", {"GNOME"}, true},
        {"the first current desktop decides", "OnlyShowIn=ubuntu;\nNotShowIn=GNOME;\n", {"ubuntu", "GNOME"}, true},
        {"an empty OnlyShowIn shows nowhere", "OnlyShowIn=\n", {"GNOME"}, false},
    };
    // Each case gets its own environment, so one case's entry and desktops never leak into the
    // next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestEnvironment local;
        local.setCurrentDesktops(c.desktops);
        local.addSystem({"etc/xdg/autostart/a.desktop", Text{entry("A", c.more)}});
        auto entries = autostartEntries(local.environment());
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].isEnabled(), c.enabled);
    }
}

TEST_F(AutostartEntriesTest, WhatIsNotAnEntryIsPassedOverAndHidesNothingElse)
{
    addSystem("good.desktop", entry("Good"));
    addSystem("no-group.desktop", "Type=Application\nName=X\n");
    addSystem("garbage.desktop", "[Desktop Entry]\nType=Application\nName=X\n\x01\x02 binary\n");
    addSystem("latin1.desktop", "[Desktop Entry]\nType=Application\nName=Caf\xE9\n");
    addSystem("link-type.desktop", "[Desktop Entry]\nType=Link\nName=X\nURL=http://example.com\n");
    addSystem("no-name.desktop", "[Desktop Entry]\nType=Application\nExec=x\n");
    addSystem("empty-name.desktop", "[Desktop Entry]\nType=Application\nName=\nExec=x\n");
    addSystem("readme.txt", entry("Readme"));
    addSystem(".hidden.desktop", entry("Hidden"));
    addSystem(".desktop", entry("NoStem"));
    env.addSystem({"etc/xdg/autostart/folder.desktop/inner", Text{"x"}});
    env.addSystem({"etc/xdg/autostart/dangling.desktop", Symlink{"/nowhere/x.desktop"}});
    auto shared = env.addSystem({"usr/share/applications/linked.desktop", Text{entry("Linked")}});
    env.addSystem({"etc/xdg/autostart/linked.desktop", Symlink{shared.native()}});
    ::mkfifo((env.systemRoot() / "etc/xdg/autostart/pipe.desktop").c_str(), 0644);

    // The FIFO has no writer, so a plain blocking open of it for reading would not return.
    auto entries = autostartEntries(env.environment());
    std::vector<std::string> names;
    for (const auto& e : entries)
        names.push_back(e.name);
    // The names come out in file-name order, good.desktop before linked.desktop.
    EXPECT_EQ(names, (std::vector<std::string>{"Good", "Linked"}));
}

TEST_F(AutostartEntriesTest, AUserEntryThatOnlyHidesBorrowsTheSystemEntrysNameAndCommand)
{
    // The user file holds only Hidden=true, with no Type, Name or Exec. It is still listed because
    // a system entry of the same name lies below it.
    auto marker = addUser("tracker.desktop", "[Desktop Entry]\nHidden=true\n");
    auto system = addSystem("tracker.desktop", entry("Tracker", "Name[de]=Spurensucher\n"));
    auto environment = env.environment();
    // With "de" preferred, the borrowed name is the system file's localized Name[de].
    environment.preferredLanguages = {"de"};
    auto entries = autostartEntries(environment);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].path, marker);
    EXPECT_EQ(entries[0].overridden, system);
    EXPECT_EQ(entries[0].name, "Spurensucher");
    EXPECT_EQ(entries[0].exec, "/usr/bin/Tracker --tray");
    EXPECT_FALSE(entries[0].isEnabled());

    // A marker without a system entry below it starts nothing and is no login item.
    addUser("orphan.desktop", "[Desktop Entry]\nHidden=true\n");
    // Still one entry: the orphan marker adds nothing next to the tracker marker.
    EXPECT_EQ(autostartEntries(env.environment()).size(), 1u);
}

TEST_F(AutostartEntriesTest, AMalformedUserEntryHidesTheSystemEntryAsTheSessionDoes)
{
    // Any user file of the name hides the system entry, even text that is no entry. Being no
    // entry, it is not listed itself, so nothing is left.
    addUser("sync.desktop", "not an entry\n");
    addSystem("sync.desktop", entry("Sync"));
    EXPECT_TRUE(autostartEntries(env.environment()).empty());
}

TEST_F(AutostartEntriesTest, AnUnreadableEntryIsPassedOver)
{
    // A process that ignores permissions, as root does, would still read a mode 0 file, so the
    // test could not tell anything.
    if (!test::permissionsEnforced())
        GTEST_SKIP() << "permissions are not enforced for this user";
    auto locked = addSystem("locked.desktop", entry("Locked"));
    addSystem("open.desktop", entry("Open"));
    ::chmod(locked.c_str(), 0);
    // Mode 0 makes locked.desktop unreadable. It is dropped without an exception, and open.desktop
    // still comes back.
    auto entries = autostartEntries(env.environment());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Open");
    ::chmod(locked.c_str(), 0644);
}

TEST_F(AutostartEntriesTest, SwitchingASystemEntryWritesAUserEntryAndNeverTheSystemFile)
{
    // The vendor text has a comment and a second group. The check shows the copy keeps both and
    // puts Hidden=true inside [Desktop Entry], before the next group header.
    const std::string text = entry("Sync", "# vendor comment\n[Desktop Action Pause]\nName=Pause\n");
    auto system = addSystem("sync.desktop", text);
    const auto user = env.home() / ".config/autostart/sync.desktop";

    // Switching the system file off returns the path actually written: the same-named file in the
    // user's autostart folder, which is created for it.
    EXPECT_EQ(setAutostartEntryEnabled(env.environment(), system, false), user);
    EXPECT_EQ(readFile(system), text);
    EXPECT_EQ(readFile(user), entry("Sync", "# vendor comment\nHidden=true\n[Desktop Action Pause]\nName=Pause\n"));
    auto entries = autostartEntries(env.environment());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].path, user);
    EXPECT_FALSE(entries[0].isEnabled());

    // Switching on edits the user's entry; it stays, so nothing is deleted.
    EXPECT_EQ(setAutostartEntryEnabled(env.environment(), user, true), user);
    // Switching on removes the Hidden line again, so the user copy equals the vendor text byte for
    // byte.
    EXPECT_EQ(readFile(user), text);
    EXPECT_TRUE(autostartEntries(env.environment())[0].isEnabled());
    EXPECT_EQ(readFile(system), text);
}

TEST_F(AutostartEntriesTest, SwitchingAUserEntryEditsItInPlace)
{
    auto user = addUser("tool.desktop", entry("Tool", "X-GNOME-Autostart-enabled=false\nComment=mine\n"));
    EXPECT_FALSE(autostartEntries(env.environment())[0].isEnabled());
    // Switching on rewrites the existing X-GNOME-Autostart-enabled=false in place, keeping its
    // position before Comment.
    setAutostartEntryEnabled(env.environment(), user, true);
    EXPECT_EQ(readFile(user), entry("Tool", "X-GNOME-Autostart-enabled=true\nComment=mine\n"));
    setAutostartEntryEnabled(env.environment(), user, false);
    // Switching off leaves that key as it is and appends Hidden=true at the end of the group.
    EXPECT_EQ(readFile(user), entry("Tool", "X-GNOME-Autostart-enabled=true\nComment=mine\nHidden=true\n"));
    EXPECT_FALSE(autostartEntries(env.environment())[0].isEnabled());

    // A user entry that links to an application's desktop file becomes a file of its own.
    auto shared = env.addSystem({"usr/share/applications/viewer.desktop", Text{entry("Viewer")}});
    auto link = env.addHome({".config/autostart/viewer.desktop", Symlink{shared.native()}});
    // The link is replaced by a regular file holding the target's text plus Hidden=true, and the
    // application's own file is left as it was.
    setAutostartEntryEnabled(env.environment(), link, false);
    EXPECT_EQ(readFile(shared), entry("Viewer"));
    EXPECT_TRUE(fileInfo(link)->isRegular());
    EXPECT_EQ(readFile(link), entry("Viewer", "Hidden=true\n"));
}

TEST_F(AutostartEntriesTest, SwitchingOnABareHidingEntryCopiesTheSystemEntry)
{
    auto marker = addUser("tracker.desktop", "[Desktop Entry]\nHidden=true\n");
    addSystem("tracker.desktop", entry("Tracker"));
    // A bare marker has no Name or Exec to keep, so switching it on writes the system entry's text
    // over it, and the user file now carries a full entry that is on.
    setAutostartEntryEnabled(env.environment(), marker, true);
    EXPECT_EQ(readFile(marker), entry("Tracker"));
    auto entries = autostartEntries(env.environment());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].isEnabled());
}

TEST_F(AutostartEntriesTest, NothingIsWrittenWhenTheEntryIsAlreadyAsAsked)
{
    auto system = addSystem("a.desktop", entry("A"));
    auto hiddenSystem = addSystem("b.desktop", entry("B", "Hidden=true\n"));
    auto elsewhere = addSystem("c.desktop", entry("C", "OnlyShowIn=KDE;\n"));
    // Each call returns the system path unchanged when no write is needed, and the user autostart
    // folder is then never created.
    EXPECT_EQ(setAutostartEntryEnabled(env.environment(), system, true), system);
    EXPECT_EQ(setAutostartEntryEnabled(env.environment(), hiddenSystem, false), hiddenSystem);
    // Only the desktop keeps it off: OnlyShowIn is the vendor's and stays as it is.
    EXPECT_EQ(setAutostartEntryEnabled(env.environment(), elsewhere, true), elsewhere);
    EXPECT_FALSE(platform::exists(env.home() / ".config/autostart"));
}

TEST_F(AutostartEntriesTest, FailuresChangeNothing)
{
    auto system = addSystem("a.desktop", entry("A"));
    // A path that does not exist throws PlatformError, whether it lies in the home or in a system
    // folder.
    EXPECT_THROW(setAutostartEntryEnabled(env.environment(), env.home() / "gone.desktop", false), PlatformError);
    EXPECT_THROW(setAutostartEntryEnabled(env.environment(), system.parent_path() / "b.desktop", false), PlatformError);

    // A user file of that name that is not an entry (here a dangling link) is never overwritten.
    addSystem("s.desktop", entry("S"));
    auto dangling = env.addHome({".config/autostart/s.desktop", Symlink{"/nowhere"}});
    EXPECT_EQ(autostartEntries(env.environment()).size(), 2u) << "a dangling link hides nothing";
    try {
        // The switch would write to the dangling link's name. It refuses with EEXIST in the
        // AutostartEntry domain rather than replacing or following the link.
        setAutostartEntryEnabled(env.environment(), env.systemRoot() / "etc/xdg/autostart/s.desktop", false);
        FAIL() << "expected an error";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.domain(), "AutostartEntry");
        EXPECT_EQ(e.code(), EEXIST);
    }
    // The link itself is still in place after the failed switch.
    EXPECT_TRUE(fileInfo(dangling)->isSymlink());
}

TEST_F(AutostartEntriesTest, AnUnwritableAutostartFolderIsAnError)
{
    if (!test::permissionsEnforced())
        GTEST_SKIP() << "permissions are not enforced for this user";
    auto system = addSystem("a.desktop", entry("A"));
    // The folder exists but is made read-only (0555), so writing the user copy fails instead of
    // creating the file.
    env.addHome({".config/autostart", Folder{}});
    ::chmod((env.home() / ".config/autostart").c_str(), 0555);
    EXPECT_THROW(setAutostartEntryEnabled(env.environment(), system, false), PlatformError);
    ::chmod((env.home() / ".config/autostart").c_str(), 0755);
    // Permissions are restored before the read-back, which sees the entry still on because nothing
    // was written.
    EXPECT_TRUE(autostartEntries(env.environment())[0].isEnabled());
}

}  // namespace
}  // namespace ormelin::platform
