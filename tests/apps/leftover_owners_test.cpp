// A leftover of a Linux application is a folder of the XDG folders named exactly after a
// name the application owns, that nothing else installed names: never a name that merely
// contains one, never another program's folder.
#include <gtest/gtest.h>

#include <QStringList>

#include "app_fixtures.h"
#include "apps/installed_apps_scanner.h"
#include "apps/leftover_owners.h"
#include "support/linux_app_fixtures.h"
#include "support/qt_print.h"

namespace ormelin::apps {
namespace {

namespace fs = std::filesystem;
using ormelin::test::addDpkgDatabase;
using ormelin::test::addFlatpak;
using ormelin::test::desktopEntryText;
using ormelin::test::KiB;
using ormelin::test::Text;
using test::findApp;

// The applications of the machine the fault was seen on, and others that name the same
// folders:
//   Telegram       Flatpak org.telegram.desktop (command telegram-desktop)
//   Field Notes    Flatpak com.example.FieldNotes (command field-notes)
//   GIMP (Flatpak) Flatpak org.example.Gimp (command gimp), beside the package gimp
//   mpv            Flatpak io.mpv.Mpv (command mpv: three characters)
//   Evolution      AppImage ~/Applications/Evolution.AppImage, beside the package evolution
//   Evolution Mail package evolution (org.gnome.Evolution.desktop, /usr/bin/evolution)
//   VLC            package vlc (vlc.desktop); its program /usr/bin/vlc is vlc-bin's, built from vlc
//   GNU Image Manipulation Program  package gimp (gimp.desktop, /usr/bin/gimp-2.10)
//   Calculator     package gnome-calculator (org.gnome.Calculator.desktop)
//   Pytool         package pytool, whose entry runs python3 (python3-minimal's)
struct OwnersFixture {
    ormelin::test::TestEnvironment env;

    OwnersFixture()
    {
        addFlatpak(env, {.id = "org.telegram.desktop", .name = "Telegram", .command = "telegram-desktop"});
        addFlatpak(env, {.id = "com.example.FieldNotes", .name = "Field Notes", .command = "field-notes"});
        addFlatpak(env, {.id = "org.example.Gimp", .name = "GIMP (Flatpak)", .command = "gimp"});
        addFlatpak(env, {.id = "io.mpv.Mpv", .name = "mpv", .command = "mpv"});
        env.addHome({"Applications/Evolution.AppImage", 64 * KiB});

        auto entry = [&](const std::string& file, const std::string& name, const std::string& exec) {
            env.addSystem({"usr/share/applications/" + file, Text{desktopEntryText({.name = name, .exec = exec})}});
        };
        entry("org.gnome.Evolution.desktop", "Evolution Mail", "evolution %U");
        entry("vlc.desktop", "VLC", "/usr/bin/vlc --started-from-file %U");
        entry("gimp.desktop", "GNU Image Manipulation Program", "gimp-2.10 %U");
        entry("org.gnome.Calculator.desktop", "Calculator", "gnome-calculator");
        entry("pytool.desktop", "Pytool", "python3 /usr/share/pytool/main.py");
        for (const char* program : {"usr/bin/evolution", "usr/bin/vlc", "usr/bin/gimp-2.10", "usr/bin/gnome-calculator",
                                    "usr/bin/python3"})
            env.addSystem({program, Text{"ELF"}});
        addDpkgDatabase(env, {
            {.name = "evolution", .files = {"/usr/bin/evolution", "/usr/share/applications/org.gnome.Evolution.desktop"}},
            {.name = "evolution-data-server", .files = {"/usr/lib/evolution-data-server/x"}},
            {.name = "vlc", .files = {"/usr/share/applications/vlc.desktop"}},
            {.name = "vlc-bin", .extraFields = "Source: vlc\n", .files = {"/usr/bin/vlc"}},
            {.name = "gimp", .files = {"/usr/bin/gimp-2.10", "/usr/share/applications/gimp.desktop"}},
            {.name = "gnome-calculator",
             .files = {"/usr/bin/gnome-calculator", "/usr/share/applications/org.gnome.Calculator.desktop"}},
            {.name = "pytool", .files = {"/usr/share/applications/pytool.desktop", "/usr/share/pytool/main.py"}},
            {.name = "python3-minimal", .files = {"/usr/bin/python3"}},
        });
    }
};

TEST(LeftoverOwners, AFolderIsAnApplicationsOnlyByAWholeNameNoOneElseNames)
{
    OwnersFixture f;
    struct Case {
        const char* folder;  // below the home folder
        const char* owner;   // the application's name; empty: no one's
    };
    const Case cases[] = {
        // The Flatpak's id and its program, whole.
        {".config/org.telegram.desktop", "Telegram"},
        {".local/share/telegram-desktop", "Telegram"},
        {".config/telegram-desktop-backup", ""},        // contains a name, is none
        {".local/share/desktop-directories", ""},       // the desktop's own, merely containing "desktop"
        {".cache/gnome-desktop-thumbnailer", ""},
        {".config/com.example.FieldNotes", "Field Notes"},
        {".local/share/field-notes", "Field Notes"},
        {".local/state/notes-sync", ""},                // an unrelated program's
        {".local/state/notes", ""},
        // The mail program's folders, not an AppImage's that shares its name.
        {".local/share/evolution", "Evolution Mail"},
        {".config/evolution", "Evolution Mail"},
        // A package's name of three characters; its program comes from another package of its source.
        {".config/vlc", "VLC"},
        // Named by two installed programs: no one's.
        {".config/GIMP", ""},
        // Three characters and no package's: no one's.
        {".config/mpv", ""},
        {".local/share/gnome-calculator", "Calculator"},
        {".cache/calculator", ""},                      // a piece of the id, not the id
        {".config/pytool", "Pytool"},
        {".config/python3", ""},                        // the interpreter its entry runs is another package's
    };
    for (const auto& c : cases)
        f.env.addHome({std::string(c.folder) + "/data", 8 * KiB});

    const auto apps = InstalledAppsScanner({"com.drune.ormelin"}).scan(f.env.environment());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const auto path = f.env.home() / c.folder;
        QStringList owners;
        for (const auto& app : apps)
            if (std::find(app.leftoverPaths.begin(), app.leftoverPaths.end(), path) != app.leftoverPaths.end())
                owners << app.name;
        EXPECT_EQ(owners, c.owner[0] ? QStringList{QString::fromUtf8(c.owner)} : QStringList{});
    }
    // The AppImage's file name is its own; the mail program's folders are not.
    const auto* appImage = findApp(apps, "Evolution");
    ASSERT_TRUE(appImage);
    EXPECT_EQ(appImage->kind, AppKind::appImage);
    EXPECT_TRUE(appImage->leftoverPaths.empty());
}

// The rule on its own: whole names only, short names only a package's, a name someone else
// names no one's.
TEST(LeftoverOwners, OwnsOnlyUncontestedWholeNames)
{
    LeftoverOwners owners;
    const LeftoverOwners::Owner vlc{.claimant = "package:vlc", .names = {"vlc", "vlc-data"}, .shortNames = {"vlc"}};
    const LeftoverOwners::Owner mpv{.claimant = "flatpak:io.mpv.Mpv", .names = {"io.mpv.mpv", "mpv"}};
    const LeftoverOwners::Owner gimp{.claimant = "package:gimp", .names = {"gimp"}, .shortNames = {}};
    owners.add(vlc);
    owners.add(mpv);
    owners.add(gimp);
    owners.claim(QStringLiteral("VLC"), "package:vlc");     // its own source again: no contest
    owners.claim(QStringLiteral("GIMP"), "flatpak:org.gimp.GIMP");

    EXPECT_TRUE(owners.owns(vlc, "vlc"));
    EXPECT_TRUE(owners.owns(vlc, "vlc-data"));
    EXPECT_FALSE(owners.owns(vlc, "vlc-data-old"));
    EXPECT_FALSE(owners.owns(mpv, "mpv"));            // short, and no package's
    EXPECT_TRUE(owners.owns(mpv, "io.mpv.mpv"));
    EXPECT_FALSE(owners.owns(gimp, "gimp"));          // named by another program too
    EXPECT_TRUE(owners.isClaimed("gimp"));
    EXPECT_FALSE(owners.isClaimed("notes"));
}

}  // namespace
}  // namespace ormelin::apps
