/*
 * Checks which entries of a fake home's Library the leftover scanner reports as orphans, and what
 * it records for each. Each test fills a TestEnvironment, calls scan with the environment and a
 * set of installed identifiers, then looks the results up by URL. It checks which entries come
 * back, their inferred identifier, their category, their size and their order. The last test calls
 * the static candidateIdentifier directly on names.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "app_fixtures.h"
#include "apps/app_leftovers_scanner.h"
#include "apps/item_allocated_size.h"

namespace ormelin::apps {
namespace {

namespace fs = std::filesystem;
using namespace ormelin::apps::test;
using ormelin::test::TestEnvironment;

// 204,800 bytes: far over the minimum, so any case made with it that is not listed was left out by
// a rule, not by its size.
constexpr std::int64_t big = 200 * KiB;
// 94,208 bytes: with its folder's own blocks (4 KiB at most here), under the 100,000-byte minimum
constexpr std::int64_t justBelow = 92 * KiB;
// Given only to the LaunchAgents plist, which is listed, so a file with no folder around it passes
// the minimum on its own blocks.
constexpr std::int64_t justAbove = 100 * KiB; // 102,400 bytes

TEST(AppLeftoversScanner, ListsOnlyNamedOrphansOfApplicationsThatAreGone)
{
    TestEnvironment env;
    struct Case {
        const char* path;  // below the home folder; the entry is a folder holding data.bin unless it ends in .plist
        std::int64_t bytes;
        const char* inferred;  // nullptr: not listed
        const char* category;
    };
    // Each unlisted row tests one rule, as the results show: a name with no dot, com.apple in any
    // case, a case-only variant of an installed id, Ormelin's own com.drune.ormelin items, a
    // hidden name, and a folder not searched. The com.example.Installed.helper row shows that
    // having an installed id as its prefix does not make an entry installed.
    const Case cases[] = {
        {"Library/Application Support/com.example.Gone", big, "com.example.Gone", "Application Support"},
        {"Library/Preferences/com.example.Prefs.plist", big, "com.example.Prefs", "Preferences"},
        {"Library/Saved Application State/com.example.Saved.savedState", big, "com.example.Saved", "Saved State"},
        {"Library/Caches/com.example.Both.savedState.plist", big, "com.example.Both", "Caches"},
        {"Library/Preferences/Settings.plist", big, "Settings.plist", "Preferences"},
        {"Library/Group Containers/GROUP.com.apple.notes", big, "GROUP.com.apple.notes", "Group Containers"},
        {"Library/Containers/com.example.Installed.helper", big, "com.example.Installed.helper", "Containers"},
        {"Library/LaunchAgents/com.example.agent.plist", justAbove, "com.example.agent", "LaunchAgents"},
        {"Library/Logs/com.example.Small", justBelow, nullptr, nullptr},
        {"Library/Application Support/VendorFolder", big, nullptr, nullptr},
        {"Library/Caches/com.apple.Safari", big, nullptr, nullptr},
        {"Library/Caches/COM.APPLE.Music", big, nullptr, nullptr},
        {"Library/Caches/Apple.Something", big, nullptr, nullptr},
        {"Library/Containers/COM.EXAMPLE.INSTALLED", big, nullptr, nullptr},
        {"Library/Caches/com.drune.ormelin", big, nullptr, nullptr},
        {"Library/Preferences/com.drune.ormelin.plist", big, nullptr, nullptr},
        {"Library/Saved Application State/com.drune.ormelin.savedState", big, nullptr, nullptr},
        {"Library/Caches/.com.example.hidden", big, nullptr, nullptr},
        {"Library/HTTPStorages/com.example.NotSearched", big, nullptr, nullptr},
        {"Library/Logs/com.example.Link", 0, nullptr, nullptr},  // a link to a big folder: measured as a link
    };
    // A target of 819,200 bytes outside Library, so the Link case would pass the minimum if the
    // scanner followed the link instead of measuring the link itself.
    env.addHome({"elsewhere/big.bin", 4 * big});
    for (const auto& c : cases) {
        const std::string path = c.path;
        // Folder cases get a data.bin inside, so a folder's size comes from what it holds plus its
        // own blocks.
        if (path.ends_with("Link"))
            env.addHome({path, Symlink{(env.home() / "elsewhere").string()}});
        else if (path.ends_with(".plist"))
            env.addHome({path, c.bytes});
        else
            env.addHome({path + "/data.bin", c.bytes});
    }

    // The installed set holds one id; COM.EXAMPLE.INSTALLED is then left out, so the comparison
    // with installed ids ignores case.
    const auto orphans = AppLeftoversScanner().scan(env.environment(), {"com.example.Installed"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto url = env.home() / c.path;
        // The lookup is by the full path, so the listed item must be the entry itself, not its
        // parent folder or the data.bin inside it.
        auto it = std::find_if(orphans.begin(), orphans.end(), [&](const OrphanLeftover& o) { return o.url == url; });
        if (!c.inferred) {
            EXPECT_EQ(it, orphans.end());
            continue;
        }
        ASSERT_NE(it, orphans.end());
        EXPECT_EQ(it->id, url.native());
        EXPECT_EQ(it->inferredBundleID, c.inferred);
        EXPECT_EQ(it->category, c.category);
        // The scanner's size must agree with itemAllocatedSize for folders and plain files alike.
        EXPECT_EQ(it->sizeBytes, itemAllocatedSize(url));
    }
    // Eight is the number of rows with an inferred id, so no entry outside the table, such as the
    // elsewhere folder, may appear.
    EXPECT_EQ(orphans.size(), 8u);
}

// Sizes 204,800, 614,400 and 204,800 bytes: Largest goes first, and the two equal ones keep the
// order in which their categories were searched.
TEST(AppLeftoversScanner, OrdersLargestFirstKeepingTheFoundOrderOfEqualSizes)
{
    TestEnvironment env;
    env.addHome({"Library/Application Support/com.example.First/a.bin", big});
    env.addHome({"Library/Caches/com.example.Largest/a.bin", 3 * big});
    env.addHome({"Library/Logs/com.example.Second/a.bin", big});
    const auto orphans = AppLeftoversScanner().scan(env.environment(), {});
    ASSERT_EQ(orphans.size(), 3u);
    EXPECT_EQ(orphans[0].inferredBundleID, "com.example.Largest");
    EXPECT_EQ(orphans[1].inferredBundleID, "com.example.First");
    EXPECT_EQ(orphans[2].inferredBundleID, "com.example.Second");
}

// The data of a program that is still installed is no orphan, whether or not the
// inventory lists that program: a Flatpak whose deployment cannot be read, a package's
// desktop entry of that id, any entry of the system.
TEST(AppLeftoversScanner, AFolderOfAnInstalledProgramIsNoOrphan)
{
    TestEnvironment env;
    // The flag says whether the folder is expected among the orphans.
    const std::pair<const char*, bool> cases[] = {
        {".var/app/org.example.Gone", true},              // uninstalled: an orphan
        {".var/app/org.example.Undeployed", false},       // still in the system installation
        {".var/app/org.example.Shared", false},           // in the user's installation too
        {".var/app/org.gnome.Evolution", false},          // a package's entry has its id
        {".var/app/org.example.Launcher", false},         // the user's own entry has it
        {"Library/Application Support/evolution.data", false},  // the package's name
    };
    for (const auto& [path, orphan] : cases)
        env.addHome({std::string(path) + "/data.bin", big});
    // Only a file deep inside the system installation's app folder, with no current link beside
    // it, is enough to count the id as installed.
    env.addSystem({"var/lib/flatpak/app/org.example.Undeployed/x86_64/stable/files/x", Text{"x"}});
    // The current link points at a target that is never created, and the id still counts as
    // installed.
    env.addHome({".local/share/flatpak/app/org.example.Shared/current", Symlink{"x86_64/stable"}});
    // A desktop entry's file name carries the id; its Exec and Name differ from it.
    env.addSystem({"usr/share/applications/org.gnome.Evolution.desktop",
                   Text{"[Desktop Entry]\nType=Application\nName=Evolution\nExec=evolution\n"}});
    env.addHome({".local/share/applications/org.example.Launcher.desktop",
                 Text{"[Desktop Entry]\nType=Application\nName=Launcher\nExec=launch\n"}});
    // The dpkg status record names the package exactly as the Application Support folder is named.
    env.addSystem({"var/lib/dpkg/status", Text{"Package: evolution.data\nStatus: install ok installed\nVersion: 1\n"}});

    const auto orphans = AppLeftoversScanner().scan(env.environment(), {});
    for (const auto& [path, orphan] : cases) {
        const auto url = env.home() / path;
        EXPECT_EQ(std::any_of(orphans.begin(), orphans.end(), [&](const OrphanLeftover& o) { return o.url == url; }), orphan)
            << path;
    }
}

// An empty environment yields an empty list, not an error.
TEST(AppLeftoversScanner, NoLibraryGivesNothing)
{
    TestEnvironment env;
    EXPECT_TRUE(AppLeftoversScanner().scan(env.environment(), {}).empty());
}

TEST(AppLeftoversScanner, AnUnreadableItemMeasuresWhatCanBeRead)
{
    // Mode bits do not stop the root user, so the test cannot make the folder unreadable.
    if (!permissionsEnforced())
        GTEST_SKIP() << "permissions are not enforced for this user";
    TestEnvironment env;
    env.addHome({"Library/Caches/com.example.Closed/a.bin", big});
    env.addHome({"Library/Caches/com.example.Open/a.bin", big});
    ::chmod((env.home() / "Library/Caches/com.example.Closed").c_str(), 0);
    // With mode 0 nothing inside Closed can be listed, so it measures only its own blocks, under
    // the minimum, and only Open remains.
    const auto orphans = AppLeftoversScanner().scan(env.environment(), {});
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0].inferredBundleID, "com.example.Open");
}

TEST(AppLeftoversScanner, ReadsTheCandidateOffTheName)
{
    struct Case {
        std::string name, candidate;
    };
    // .plist is taken off first, then .savedState, so both suffixes go only in that order. A
    // trailing .PLIST stays, so the match is case-sensitive. Settings.plist and Vendor come back
    // whole.
    const Case cases[] = {
        {"com.example.A.plist", "com.example.A"},
        {"com.example.A.savedState", "com.example.A"},
        {"com.example.A.savedState.plist", "com.example.A"},
        {"com.example.A.plist.savedState", "com.example.A.plist"},
        {"Settings.plist", "Settings.plist"},
        {"Vendor", "Vendor"},
        {"com.example.A.PLIST", "com.example.A.PLIST"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppLeftoversScanner::candidateIdentifier(c.name), c.candidate);
    }
}

}  // namespace
}  // namespace ormelin::apps
