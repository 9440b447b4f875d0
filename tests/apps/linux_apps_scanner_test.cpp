// The applications Linux keeps outside bundles: Flatpaks, AppImages and the desktop
// applications of dpkg packages, with their leftovers, running state and last use.
#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>

#include "apps/installed_apps_scanner.h"
#include "apps/item_allocated_size.h"
#include "apps/linux_apps_scanner.h"
#include "app_fixtures.h"
#include "linux_apps_fixture.h"
#include "platform/file_system.h"
#include "support/qt_print.h"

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
    EXPECT_GE(a->bundleSizeBytes, 64 * test::KiB);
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
    EXPECT_EQ(a->leftoverPaths, (std::vector<fs::path>{f.obsidianEntry, f.obsidianConfig}));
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
    EXPECT_TRUE(a->lastOpened);  // the entry's own time stands in for its program's
}

TEST(LinuxApps, RunningIsReadFromTheUsersProcesses)
{
    LinuxAppsFixture f;
    f.env.addProc({"301/exe", Symlink{f.obsidian.native()}});
    f.env.addProc({"302/exe", Symlink{"/app/bin/paint"}});
    f.env.addProc({"302/cgroup", Text{"0::/user.slice/app.slice/app-flatpak-org.example.Paint-5.scope\n"}});
    f.env.addProc({"303/exe", Symlink{(f.env.systemRoot() / "usr/bin/editor").native()}});
    const auto apps = scan(f.env.environment());
    for (const char* name : {"Obsidian", "Paint", "Editor"})
        EXPECT_TRUE(findApp(apps, name)->isRunning) << name;
    for (const char* name : {"Notes", "tool", "Base Tools"})
        EXPECT_FALSE(findApp(apps, name)->isRunning) << name;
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

TEST(LinuxApps, LeftoversAreNamedAfterTheIdTheNameOrTheProgramOfFourCharactersOrMore)
{
    struct Case {
        const char* name;
        InstalledApp app;
        std::vector<QString> keys;
    };
    const Case cases[] = {
        {"flatpak", {.name = "Text Editor", .bundleIdentifier = "org.gnome.TextEditor", .kind = AppKind::flatpak,
                     .executable = "/d/files/bin/gnome-text-editor"},
         {"org.gnome.texteditor", "texteditor", "text editor", "gnome-text-editor"}},
        {"short pieces are dropped", {.name = "Vim", .bundleIdentifier = "vim", .kind = AppKind::package,
                                      .executable = "/usr/bin/vim"},
         {}},
        {"no repeats", {.name = "Gimp", .bundleIdentifier = "gimp", .kind = AppKind::package, .executable = "/usr/bin/gimp"},
         {"gimp"}},
        {"an AppImage's file name is no key", {.name = "Obsidian", .kind = AppKind::appImage,
                                              .executable = "/h/Applications/Obsidian-1.4.16.AppImage"},
         {"obsidian"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinuxAppsScanner::leftoverKeys(c.app), c.keys) << c.name;
}

TEST(LinuxApps, TheDesktopsSharedFoldersAndOrmelinsOwnAreNeverLeftovers)
{
    LinuxAppsFixture f;
    f.env.addHome({".local/share/applications-notes/x", Text{"x"}});  // a name that merely contains one
    f.env.addHome({".config/autostart/notes.desktop", Text{"x"}});
    f.env.addHome({".local/share/com.drune.ormelin/notes", Text{"x"}});
    f.env.addHome({".local/state/notes/history", Text{"x"}});
    const auto apps = scan(f.env.environment());
    const auto* notes = findApp(apps, "Notes");
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->leftoverPaths, (std::vector<fs::path>{f.notesData, f.env.home() / ".local/share/applications-notes",
                                                           f.env.home() / ".local/state/notes"}));
}

// The last use of each source: its program's access time (an AppImage's own file), read
// before anything of the scan touches the application, and later still where the list of
// recently used files says so. A year back stays a year back however often it is scanned.
TEST(LinuxApps, LastUseIsReadFromWhatTheScanDoesNotChange)
{
    LinuxAppsFixture f;
    const auto yearAgo = system_clock::now() - hours(24 * 365);
    for (const auto& path : {f.obsidian, f.notes / "x86_64/stable/0123abcd/files/bin/notes",
                             f.env.systemRoot() / "usr/bin/editor", f.baseEntry})
        ormelin::test::setModifiedTime(path, yearAgo);
    // The folders the scan measures and the entries it reads, dated back too.
    for (const auto& folder : {f.notes, f.notes / "x86_64/stable/0123abcd", f.notesData})
        ormelin::test::setModifiedTime(folder, yearAgo);
    f.env.addHome({".local/share/recently-used.xbel",
                   Text{"<xbel xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"><bookmark "
                        "href=\"file:///x\"><info><metadata><bookmark:applications><bookmark:application name=\"Paint\" "
                        "exec=\"'paint %u'\" modified=\"2024-05-01T12:00:00Z\" count=\"1\"/></bookmark:applications>"
                        "</metadata></info></bookmark></xbel>"}});
    ormelin::test::setModifiedTime(f.paint / "x86_64/stable/0123abcd/files/bin/paint", system_clock::time_point(hours(24 * 365 * 50)));

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("scan " + std::to_string(round));
        const auto apps = scan(f.env.environment());
        for (const char* name : {"Obsidian", "Notes", "Editor", "Base Tools"}) {
            const auto* app = findApp(apps, name);
            ASSERT_TRUE(app && app->lastOpened) << name;
            EXPECT_LT(abs(*app->lastOpened - yearAgo), seconds(1)) << name;
        }
        // 2020 by its program, 2024 by the recently used list: the later.
        EXPECT_EQ(findApp(apps, "Paint")->lastOpened, system_clock::time_point(seconds(1714564800)));
    }
}

}  // namespace
}  // namespace ormelin::apps
