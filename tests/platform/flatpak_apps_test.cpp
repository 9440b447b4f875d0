// Flatpak applications as the user's and the system's installation keep them: the active
// deployment's metadata, exported entry, icon and metainfo.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/file_system.h"
#include "platform/flatpak_apps.h"
#include "support/linux_app_fixtures.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace ormelin::platform {
namespace {

namespace fs = std::filesystem;
using test::addFlatpak;
using test::Folder;
using test::Symlink;
using test::TestEnvironment;
using test::Text;

// Returns null when no app has the id, so callers can ASSERT_TRUE before dereferencing.
const FlatpakApp* byId(const std::vector<FlatpakApp>& apps, const std::string& id)
{
    auto it = std::find_if(apps.begin(), apps.end(), [&](const FlatpakApp& a) { return a.id == id; });
    return it == apps.end() ? nullptr : &*it;
}

TEST(FlatpakApps, ReadsTheActiveDeploymentOfBothInstallations)
{
    TestEnvironment env;
    // addFlatpak returns the app's folder, which appFolder is compared with below.
    const auto notes = addFlatpak(env, {.id = "org.example.Notes", .name = "Notes", .command = "notes", .version = "2.1",
                                        .origin = "flathub"});
    // This app is in the system installation and has no current link, and its command is an
    // absolute /app path. It is still listed, as the count below shows.
    const auto paint = addFlatpak(env, {.id = "org.example.Paint", .system = true, .command = "/app/bin/paint",
                                        .currentLink = false});
    // Passed over: no active deployment, a name that is no id, a "current" link that leaves.
    env.addHome({".local/share/flatpak/app/org.example.Broken/x86_64/stable/files/x", Text{"x"}});
    env.addHome({".local/share/flatpak/app/--help/current", Symlink{"x86_64/stable"}});
    addFlatpak(env, {.id = "org.example.Escape"});
    // Escape's current link is replaced by one that climbs out of the installation, so its
    // deployment is not used and the app is left out.
    fs::remove(env.home() / ".local/share/flatpak/app/org.example.Escape/current");
    env.addHome({".local/share/flatpak/app/org.example.Escape/current", Symlink{"../../../../../../etc"}});

    auto environment = env.environment();
    // With German preferred, the name comes from the de translation the fixture writes, hence
    // "Notes (de)".
    environment.preferredLanguages = {"de"};
    const auto apps = flatpakApps(environment);
    // Of the five app folders created, only Notes and Paint are listed.
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0].id, "org.example.Notes");  // the user's installation first

    const auto* a = byId(apps, "org.example.Notes");
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->isSystemInstallation);
    EXPECT_EQ(a->appFolder, notes);
    // The active deployment lies at arch/branch/commit beneath the app folder.
    EXPECT_EQ(a->deployment, notes / "x86_64/stable/0123abcd");
    EXPECT_EQ(a->name, "Notes (de)");
    EXPECT_EQ(a->version, "2.1");  // the newest release
    EXPECT_EQ(a->command, "notes");
    // A bare command is resolved under the deployment's files/bin folder.
    EXPECT_EQ(a->executable, a->deployment / "files/bin/notes");
    EXPECT_EQ(a->desktopEntry, a->deployment / "export/share/applications/org.example.Notes.desktop");
    EXPECT_EQ(a->iconFile, a->deployment / "export/share/icons/hicolor/128x128/apps/org.example.Notes.png");
    EXPECT_EQ(a->origin, "flathub");
    EXPECT_EQ(a->componentId, "org.example.Notes");  // its metainfo's <id>

    a = byId(apps, "org.example.Paint");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isSystemInstallation);
    EXPECT_EQ(a->appFolder, paint);
    EXPECT_EQ(a->name, "org.example.Paint");  // no exported entry: the id
    EXPECT_FALSE(a->version);
    // /app/bin/paint maps to files/bin/paint, because /app is the deployment's files folder inside
    // the sandbox.
    EXPECT_EQ(a->executable, a->deployment / "files/bin/paint");
    EXPECT_FALSE(a->desktopEntry);
    // Paint's deployment has no recorded origin and its installation holds no ref, so the origin
    // is empty rather than guessed.
    EXPECT_EQ(a->origin, "");  // no deploy record and no ref: not known
    EXPECT_EQ(a->componentId, "org.example.Paint");
}

// The remote an app came from: its deploy record's first text, else the ref its
// installation tracks; never a name that is no remote's.
TEST(FlatpakApps, TheOriginIsTheRemoteItWasInstalledFrom)
{
    TestEnvironment env;
    // Each call below is given only the deployment folder, and flatpakOrigin finds the origin from
    // there.
    const auto recorded = addFlatpak(env, {.id = "org.example.A", .origin = "local-repo"});
    const auto byRef = addFlatpak(env, {.id = "org.example.B"});
    // B has no recorded origin, but the user's repo holds a ref for it under the flathub remote,
    // and that ref supplies the name.
    env.addHome({".local/share/flatpak/repo/refs/remotes/flathub/app/org.example.B/x86_64/stable", Text{"0123abcd"}});
    const auto odd = addFlatpak(env, {.id = "org.example.C", .origin = "../../etc"});
    const auto unrecorded = addFlatpak(env, {.id = "org.example.D"});
    EXPECT_EQ(flatpakOrigin(recorded / "x86_64/stable/0123abcd"), "local-repo");
    EXPECT_EQ(flatpakOrigin(byRef / "x86_64/stable/0123abcd"), "flathub");
    // "../../etc" is not a remote's name, so the recorded text is rejected and the origin is
    // empty.
    EXPECT_EQ(flatpakOrigin(odd / "x86_64/stable/0123abcd"), "");
    // D has neither a recorded origin nor a ref, so nothing is known.
    EXPECT_EQ(flatpakOrigin(unrecorded / "x86_64/stable/0123abcd"), "");
}

// Installing a deployment changes its files; only a read after that is a use of the app.
TEST(FlatpakApps, OnlyAReadSinceInstallingIsAUse)
{
    TestEnvironment env;
    const auto folder = addFlatpak(env, {.id = "org.example.Notes", .name = "Notes", .command = "notes"});
    const auto program = folder / "x86_64/stable/0123abcd/files/bin/notes";
    // Just after installing, the program's access time is not later than its change time, so no
    // use is reported.
    ASSERT_FALSE(flatpakApps(env.environment()).front().accessed);  // as installed
    // A read after the change: an access time later than the change time.
    struct ::stat st {};
    ASSERT_EQ(::stat(program.c_str(), &st), 0);
    // The new access time is one hour after the change time, as fileInfoFromStat reads it back
    // from stat.
    const auto read = fileInfoFromStat(st).changed + std::chrono::hours(1);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(read.time_since_epoch()).count();
    // utimensat takes the access time, then the modification time; UTIME_OMIT leaves the
    // modification time alone. The count is split into seconds and nanoseconds:
    // 1'700'000'000'500'000'000 ns gives 1'700'000'000 s and 500'000'000 ns.
    const struct timespec times[2] = {{time_t(ns / 1000000000), long(ns % 1000000000)}, {0, UTIME_OMIT}};
    ASSERT_EQ(::utimensat(AT_FDCWD, program.c_str(), times, 0), 0);
    const auto accessed = flatpakApps(env.environment()).front().accessed;
    ASSERT_TRUE(accessed);
    // Truncating the difference to seconds lets the check pass when the file system keeps less
    // than nanosecond precision.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(*accessed - read).count(), 0);
}

TEST(FlatpakApps, NoInstallationGivesNothing)
{
    TestEnvironment env;
    // With no installation folder at all, the result is an empty list rather than an error.
    EXPECT_TRUE(flatpakApps(env.environment()).empty());
}

TEST(FlatpakApps, IdsAreCheckedBeforeTheyAreHandedToFlatpak)
{
    struct Case {
        const char* id;
        bool valid;
    };
    // A valid id has at least two non-empty dot-separated parts. No part starts with a digit, the
    // id does not start with a dash, and characters such as ';', space, '/' or '$' are rejected.
    const Case cases[] = {
        {"org.gnome.Calculator", true}, {"com.example.my-app", true}, {"io.github.x_y.App2", true},
        {"org", false},                 {"", false},                  {"--user", false},
        {"-org.example.A", false},      {"org..example", false},      {"org.example.", false},
        {"org.1example", false},        {"org.example;rm", false},    {"org.example A", false},
        {"org/example.A", false},       {"org.example.$(id)", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isValidFlatpakId(c.id), c.valid) << c.id;
}

TEST(FlatpakApps, TheNewestReleaseOfTheMetainfoIsTheVersion)
{
    struct Case {
        const char* name;
        const char* xml;
        std::optional<std::string> version;
    };
    // Only a release directly inside releases counts, and the first one listed is taken. A release
    // without a version, or text that is not XML, gives no version.
    const Case cases[] = {
        {"first release", "<component><releases><release version=\"3.0\"/><release version=\"2.0\"/></releases></component>",
         "3.0"},
        {"no releases", "<component><name>X</name></component>", std::nullopt},
        {"release outside releases", "<component><release version=\"9\"/></component>", std::nullopt},
        {"empty version", "<component><releases><release date=\"2020-01-01\"/></releases></component>", std::nullopt},
        {"not XML", "garbage <<", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(metainfoVersion(c.xml), c.version) << c.name;
}

TEST(FlatpakApps, TheMetainfoGivesTheComponentId)
{
    // Only the component's own id element counts, trimmed of surrounding spaces. An id inside
    // provides, or an empty one, gives none.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"<component type=\"desktop-application\"><id>org.gnome.Calculator</id><name>Calculator</name></component>",
         "org.gnome.Calculator"},
        {"<component><id> firefox-esr.desktop </id></component>", "firefox-esr.desktop"},
        {"<component><provides><id>other</id></provides></component>", std::nullopt},  // not the component's
        {"<component><id></id></component>", std::nullopt},
        {"garbage <<", std::nullopt},
    };
    for (const auto& [xml, id] : cases)
        EXPECT_EQ(metainfoId(xml), id) << xml;
}

TEST(FlatpakApps, AProcessControlGroupNamesItsApp)
{
    struct Case {
        const char* cgroup;
        const char* id;
    };
    // The id is taken from an app-flatpak-<id>-<number>.scope unit, and a trailing newline is
    // allowed. A non-flatpak unit, a missing or non-numeric number, an id that fails validation
    // ("bad"), or empty input gives "".
    const Case cases[] = {
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-flatpak-org.gnome.Calculator-41235.scope\n",
         "org.gnome.Calculator"},
        {"0::/user.slice/user@1000.service/app.slice/app-flatpak-com.example.my-app-7.scope", "com.example.my-app"},
        {"0::/user.slice/user@1000.service/app.slice/app-gnome-org.gnome.Terminal-3.scope\n", ""},
        {"0::/user.slice/app-flatpak-org.example.A-x.scope", ""},
        {"0::/user.slice/app-flatpak-org.example.A.scope", ""},
        {"0::/user.slice/app-flatpak-bad-12.scope", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(flatpakIdFromCgroup(c.cgroup), c.id) << c.cgroup;
}

}  // namespace
}  // namespace ormelin::platform
