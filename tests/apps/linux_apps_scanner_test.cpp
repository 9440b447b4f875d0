// The applications Linux keeps outside bundles: Flatpaks, AppImages and the desktop
// applications of dpkg packages, with their leftovers, running state and last use.
#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>

#include "apps/installed_apps_scanner.h"
#include "apps/item_allocated_size.h"
#include "apps/linux_apps_scanner.h"
#include "apps/running_set.h"
#include "app_fixtures.h"
#include "linux_apps_fixture.h"
#include "platform/file_system.h"
#include "support/qt_print.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace ormelin::apps {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using ormelin::test::Symlink;
using ormelin::test::Text;
using test::appNames;
using test::findApp;
using test::LinuxAppsFixture;

std::vector<InstalledApp> scan(const platform::Environment& environment)
{
    return InstalledAppsScanner({"com.drune.ormelin", "com.apple.finder", "com.apple.systempreferences"}).scan(environment);
}

TEST(LinuxApps, EachSourceGivesItsRecords)
{
    LinuxAppsFixture f;
    const auto apps = scan(f.env.environment());
    EXPECT_EQ(appNames(apps), (QStringList{"Base Tools", "Editor", "Notes", "Obsidian", "Paint", "tool"}));

    const auto* a = findApp(apps, "Notes");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->kind, AppKind::flatpak);
    EXPECT_EQ(a->id, "org.example.Notes");
    EXPECT_EQ(a->bundleIdentifier, "org.example.Notes");
    EXPECT_EQ(a->bundleURL, f.notes);
    EXPECT_FALSE(a->isSystemInstallation);
    EXPECT_EQ(a->shortVersion, "2.1");
    EXPECT_EQ(a->bundleSizeBytes, itemAllocatedSize(f.notes));
    EXPECT_GE(a->bundleSizeBytes, 64 * ormelin::test::KiB);
    EXPECT_EQ(a->executable, f.notes / "x86_64/stable/0123abcd/files/bin/notes");
    EXPECT_TRUE(a->iconFile);
    EXPECT_EQ(a->leftoverPaths, std::vector<fs::path>{f.notesData});  // its data, found by id
    EXPECT_EQ(a->leftoverSizeBytes, itemAllocatedSize(f.notesData));
    EXPECT_TRUE(a->lastOpened);

    a = findApp(apps, "Paint");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->kind, AppKind::flatpak);
    EXPECT_TRUE(a->isSystemInstallation);
    EXPECT_EQ(a->bundleURL, f.paint);
    EXPECT_TRUE(a->leftoverPaths.empty());

    a = findApp(apps, "Obsidian");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->kind, AppKind::appImage);
    EXPECT_EQ(a->id, f.obsidian.native());
    EXPECT_FALSE(a->bundleIdentifier);
    EXPECT_EQ(a->bundleSizeBytes, itemAllocatedSize(f.obsidian));
    EXPECT_EQ(a->leftoverPaths, std::vector<fs::path>{f.obsidianEntry});  // ~/.config/obsidian: a name it does not own
    EXPECT_EQ(a->iconFile, f.env.home() / ".local/share/icons/hicolor/256x256/apps/appimagekit_1_obsidian.png");

    a = findApp(apps, "tool");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->kind, AppKind::appImage);
    EXPECT_TRUE(a->leftoverPaths.empty());
    EXPECT_FALSE(a->iconFile);

    a = findApp(apps, "Editor");  // one record for the package's two shown entries
    ASSERT_TRUE(a);
    EXPECT_EQ(a->kind, AppKind::package);
    EXPECT_EQ(a->id, "org.example.Editor");
    EXPECT_EQ(a->bundleURL, f.editorEntry);
    EXPECT_EQ(a->packageName, "editor");
    EXPECT_EQ(a->version, "3.4-1");
    EXPECT_EQ(a->shortVersion, "3.4");  // the upstream version
    EXPECT_EQ(a->bundleSizeBytes, 2000 * 1024);
    EXPECT_FALSE(a->isSystem);
    EXPECT_EQ(a->executable, f.env.systemRoot() / "usr/bin/editor");
    EXPECT_EQ(a->iconFile, f.env.systemRoot() / "usr/share/icons/hicolor/64x64/apps/org.example.Editor.png");
    EXPECT_EQ(a->leftoverPaths, (std::vector<fs::path>{f.editorConfig, f.editorCache}));

    a = findApp(apps, "Base Tools");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isSystem);  // an essential package
    EXPECT_EQ(a->packageName, "base-tools");
    EXPECT_FALSE(a->executable);
    EXPECT_FALSE(a->lastOpened);  // its entry is read by every menu: no trace of use
}

// A process runs an application when it runs one of the application's own files: a
// package's program that its launcher script starts, a program in an AppImage's mount.
TEST(LinuxApps, RunningIsReadFromTheUsersProcesses)
{
    LinuxAppsFixture f;
    f.env.addProc({"301/exe", Symlink{f.obsidian.native()}});
    f.env.addProc({"302/exe", Symlink{"/app/bin/paint"}});
    f.env.addProc({"302/cgroup", Text{"0::/user.slice/user@1000.service/app.slice/app-flatpak-org.example.Paint-5.scope\n"}});
    f.env.addProc({"303/exe", Symlink{(f.env.systemRoot() / "usr/lib/editor/editor-bin").native()}});
    f.env.addProc({"304/exe", Symlink{"/tmp/.mount_toolAb12/usr/bin/tool"}});
    f.env.addProc({"304/environ", Text{"APPIMAGE=" + f.tool.native() + std::string("\0", 1) + "APPDIR=/tmp/.mount_toolAb12" +
                                       std::string("\0", 1)}});
    f.env.addProc({"305/exe", Symlink{(f.env.systemRoot() / "usr/lib/libother.so").native()}});  // no application's
    const auto apps = scan(f.env.environment());
    for (const char* name : {"Obsidian", "Paint", "Editor", "tool"})
        EXPECT_TRUE(findApp(apps, name)->isRunning) << name;
    for (const char* name : {"Notes", "Base Tools"})
        EXPECT_FALSE(findApp(apps, name)->isRunning) << name;

    // The processes an uninstall asks to quit, by the same rules.
    EXPECT_EQ(processesOf(f.env.environment(), *findApp(apps, "Editor")), std::vector<pid_t>{303});
    EXPECT_EQ(processesOf(f.env.environment(), *findApp(apps, "tool")), std::vector<pid_t>{304});
    EXPECT_EQ(processesOf(f.env.environment(), *findApp(apps, "Obsidian")), std::vector<pid_t>{301});
    EXPECT_TRUE(processesOf(f.env.environment(), *findApp(apps, "Notes")).empty());
}

// Where each application's updates come from, as its own system records it: apt's
// candidate archive (asked of apt-cache once), the Flatpak's remote, the AppImage's update
// information. Nothing is downloaded or compared.
TEST(LinuxApps, UpdateChannelsComeFromEachSourcesRecord)
{
    LinuxAppsFixture f;
    f.env.addSystem({"var/lib/apt/lists", ormelin::test::Folder{}});
    f.env.addSystem({"usr/share/metainfo/org.example.Editor.metainfo.xml",
                     Text{"<component type=\"desktop-application\"><id>org.example.Editor</id></component>"}});
    ormelin::test::addDpkgDatabase(f.env, {
        {.name = "editor", .version = "1:3.4-1", .installedSizeKiB = 2000,
         .files = {"/usr/bin/editor", "/usr/share/applications/org.example.Editor.desktop",
                   "/usr/share/metainfo/org.example.Editor.metainfo.xml"}},
        {.name = "base-tools", .installedSizeKiB = 500, .extraFields = "Essential: yes\nPriority: required\n",
         .files = {"/usr/share/applications/base-tools.desktop"}},
    });
    ormelin::test::writeFakeProgram(
        f.fakeBin, "apt-cache",
        "echo \"$@\" >> '" + (f.fakeBin / "apt-cache.args").native() + "'\n"
        "cat <<'EOF'\neditor:\n  Installed: 1:3.4-1\n  Candidate: 1:3.4-2\n  Version table:\n     1:3.4-2 500\n"
        "        500 http://deb.debian.org/debian-security bookworm-security/main amd64 Packages\n"
        " *** 1:3.4-1 500\n        500 http://deb.debian.org/debian bookworm/main amd64 Packages\n"
        "base-tools:\n  Installed: 1.0\n  Candidate: 1.0\n  Version table:\n *** 1.0 100\n        100 /var/lib/dpkg/status\n"
        "EOF\n");
    f.env.addHome({".local/share/flatpak/app/org.example.Notes/x86_64/stable/0123abcd/deploy",
                   Text{std::string("flathub\0", 8) + "0123abcd"}});
    std::filesystem::remove(f.obsidian);
    f.env.addHome({"Applications/Obsidian-1.4.16.AppImage",
                   Text{ormelin::test::appImageElf("gh-releases-zsync|obsidianmd|obsidian-releases|latest|Obsidian-*.AppImage.zsync")}});

    const auto apps = InstalledAppsScanner({"com.drune.ormelin"}, {f.fakeBin}).scan(f.env.environment());
    struct Case {
        const char* name;
        std::optional<UpdateChannel> channel;
    };
    const Case cases[] = {
        {"Editor", UpdateChannel{.kind = UpdateChannel::Kind::aptArchive,
                                 .origin = "deb.debian.org/debian-security bookworm-security/main",
                                 .address = "appstream:org.example.Editor"}},
        {"Base Tools", std::nullopt},  // only the installed copy: no archive offers it
        {"Notes", UpdateChannel{.kind = UpdateChannel::Kind::flatpakRemote, .origin = "flathub",
                                .address = "appstream:org.example.Notes"}},
        {"Paint", std::nullopt},       // its remote is not recorded
        {"Obsidian", UpdateChannel{.kind = UpdateChannel::Kind::appImageFeed,
                                   .origin = "github.com/obsidianmd/obsidian-releases",
                                   .address = "https://github.com/obsidianmd/obsidian-releases/releases"}},
        {"tool", std::nullopt},        // carries no update information
    };
    for (const auto& c : cases) {
        const auto* app = findApp(apps, c.name);
        ASSERT_TRUE(app) << c.name;
        EXPECT_EQ(app->updateChannel, c.channel) << c.name;
    }
    EXPECT_EQ(findApp(apps, "Editor")->shortVersion, "3.4");  // the upstream version, without the epoch
    EXPECT_EQ(findApp(apps, "Editor")->version, "1:3.4-1");
    // One question for every package, below the fixture's system root.
    EXPECT_EQ(ormelin::test::readText(f.fakeBin / "apt-cache.args"),
              "-o Dir=" + f.env.systemRoot().native() + " policy base-tools editor\n");
}

TEST(LinuxApps, IgnoredIdentifiersAndMissingSourcesGiveNothing)
{
    LinuxAppsFixture f;
    const auto apps = InstalledAppsScanner({"org.example.Notes", "org.example.Editor"}).scan(f.env.environment());
    EXPECT_FALSE(findApp(apps, "Notes"));
    EXPECT_FALSE(findApp(apps, "Editor"));
    EXPECT_TRUE(findApp(apps, "Paint"));

    // Desktop entries without dpkg's database are no package's.
    fs::remove(f.env.systemRoot() / "var/lib/dpkg/status");
    fs::remove_all(f.env.systemRoot() / "var/lib/dpkg/info");
    EXPECT_FALSE(findApp(scan(f.env.environment()), "Editor"));

    ormelin::test::TestEnvironment empty;
    EXPECT_TRUE(scan(empty.environment()).empty());
}

TEST(LinuxApps, TheDesktopsSharedFoldersOrmelinsOwnAndNamesMerelyHoldingOneAreNeverLeftovers)
{
    LinuxAppsFixture f;
    f.env.addHome({".local/share/applications-notes/x", Text{"x"}});  // a name that merely contains one
    f.env.addHome({".config/autostart/notes.desktop", Text{"x"}});
    f.env.addHome({".local/share/com.drune.ormelin/notes", Text{"x"}});
    f.env.addHome({".local/state/notes/history", Text{"x"}});           // its program's name, whole
    f.env.addHome({".cache/ORG.EXAMPLE.NOTES/x", Text{"x"}});           // its id, in any case
    const auto apps = scan(f.env.environment());
    const auto* notes = findApp(apps, "Notes");
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->leftoverPaths, (std::vector<fs::path>{f.notesData, f.env.home() / ".cache/ORG.EXAMPLE.NOTES",
                                                           f.env.home() / ".local/state/notes"}));
}

// Sets a file's access time to a moment after its change time (the kernel sets the change
// time to now): a read of the program after it was installed.
system_clock::time_point readAfterInstalling(const fs::path& file, hours later)
{
    struct ::stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0);
    const auto read = platform::fileInfoFromStat(st).changed + later;
    const auto ns = duration_cast<nanoseconds>(read.time_since_epoch()).count();
    const struct timespec times[2] = {{time_t(ns / 1000000000), long(ns % 1000000000)}, {0, UTIME_OMIT}};
    EXPECT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    return time_point_cast<system_clock::duration>(read);
}

// The last use of each source comes from traces of use only, which the scan does not
// change: a read of its program since it was installed, the list of recently used files,
// and the latest change of its own folders. Installing leaves none: "never opened".
TEST(LinuxApps, LastUseIsATraceOfUseTheScanDoesNotChange)
{
    LinuxAppsFixture f;
    const auto yearAgo = system_clock::now() - hours(24 * 365);
    // The folders the scan measures and lists, dated back.
    for (const auto& folder : {f.notes, f.notes / "x86_64/stable/0123abcd", f.notesData, f.editorConfig, f.editorCache,
                               f.obsidianEntry})
        ormelin::test::setModifiedTime(folder, yearAgo);
    const auto obsidianRead = readAfterInstalling(f.obsidian, hours(1));
    const auto editorRead = readAfterInstalling(f.env.systemRoot() / "usr/bin/editor", hours(2));
    f.env.addHome({".local/share/recently-used.xbel",
                   Text{"<xbel xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"><bookmark "
                        "href=\"file:///x\"><info><metadata><bookmark:applications><bookmark:application name=\"Paint\" "
                        "exec=\"'paint %u'\" modified=\"2024-05-01T12:00:00Z\" count=\"1\"/></bookmark:applications>"
                        "</metadata></info></bookmark></xbel>"}});

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("scan " + std::to_string(round));
        const auto apps = scan(f.env.environment());
        struct Case {
            const char* name;
            std::optional<system_clock::time_point> lastOpened;
        };
        const Case cases[] = {
            {"Obsidian", obsidianRead},          // its file, read since it was made
            {"Editor", editorRead},              // its program; its folders are older
            {"Notes", yearAgo},                  // its data folder, changed as it ran
            {"Paint", system_clock::time_point(seconds(1714564800))},  // 2024, by the recently used list
            {"tool", std::nullopt},              // never read since it was installed
            {"Base Tools", std::nullopt},        // no program: its entry is no trace
        };
        for (const auto& c : cases) {
            const auto* app = findApp(apps, c.name);
            ASSERT_TRUE(app) << c.name;
            ASSERT_EQ(app->lastOpened.has_value(), c.lastOpened.has_value()) << c.name;
            if (c.lastOpened) {
                EXPECT_LT(abs(*app->lastOpened - *c.lastOpened), seconds(1)) << c.name;
            }
        }
    }
}

}  // namespace
}  // namespace ormelin::apps
