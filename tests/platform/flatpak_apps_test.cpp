// Flatpak applications as the user's and the system's installation keep them: the active
// deployment's metadata, exported entry, icon and metainfo.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/flatpak_apps.h"
#include "support/linux_app_fixtures.h"

namespace ormelin::platform {
namespace {

namespace fs = std::filesystem;
using test::addFlatpak;
using test::Folder;
using test::Symlink;
using test::TestEnvironment;
using test::Text;

const FlatpakApp* byId(const std::vector<FlatpakApp>& apps, const std::string& id)
{
    auto it = std::find_if(apps.begin(), apps.end(), [&](const FlatpakApp& a) { return a.id == id; });
    return it == apps.end() ? nullptr : &*it;
}

TEST(FlatpakApps, ReadsTheActiveDeploymentOfBothInstallations)
{
    TestEnvironment env;
    const auto notes = addFlatpak(env, {.id = "org.example.Notes", .name = "Notes", .command = "notes", .version = "2.1"});
    const auto paint = addFlatpak(env, {.id = "org.example.Paint", .system = true, .command = "/app/bin/paint",
                                        .currentLink = false});
    // Passed over: no active deployment, a name that is no id, a "current" link that leaves.
    env.addHome({".local/share/flatpak/app/org.example.Broken/x86_64/stable/files/x", Text{"x"}});
    env.addHome({".local/share/flatpak/app/--help/current", Symlink{"x86_64/stable"}});
    addFlatpak(env, {.id = "org.example.Escape"});
    fs::remove(env.home() / ".local/share/flatpak/app/org.example.Escape/current");
    env.addHome({".local/share/flatpak/app/org.example.Escape/current", Symlink{"../../../../../../etc"}});

    auto environment = env.environment();
    environment.preferredLanguages = {"de"};
    const auto apps = flatpakApps(environment);
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0].id, "org.example.Notes");  // the user's installation first

    const auto* a = byId(apps, "org.example.Notes");
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->isSystemInstallation);
    EXPECT_EQ(a->appFolder, notes);
    EXPECT_EQ(a->deployment, notes / "x86_64/stable/0123abcd");
    EXPECT_EQ(a->name, "Notes (de)");
    EXPECT_EQ(a->version, "2.1");  // the newest release
    EXPECT_EQ(a->command, "notes");
    EXPECT_EQ(a->executable, a->deployment / "files/bin/notes");
    EXPECT_EQ(a->desktopEntry, a->deployment / "export/share/applications/org.example.Notes.desktop");
    EXPECT_EQ(a->iconFile, a->deployment / "export/share/icons/hicolor/128x128/apps/org.example.Notes.png");
    EXPECT_TRUE(a->accessed);

    a = byId(apps, "org.example.Paint");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isSystemInstallation);
    EXPECT_EQ(a->appFolder, paint);
    EXPECT_EQ(a->name, "org.example.Paint");  // no exported entry: the id
    EXPECT_FALSE(a->version);
    EXPECT_EQ(a->executable, a->deployment / "files/bin/paint");
    EXPECT_FALSE(a->desktopEntry);
}

TEST(FlatpakApps, NoInstallationGivesNothing)
{
    TestEnvironment env;
    EXPECT_TRUE(flatpakApps(env.environment()).empty());
}

TEST(FlatpakApps, IdsAreCheckedBeforeTheyAreHandedToFlatpak)
{
    struct Case {
        const char* id;
        bool valid;
    };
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

TEST(FlatpakApps, AProcessControlGroupNamesItsApp)
{
    struct Case {
        const char* cgroup;
        const char* id;
    };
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
