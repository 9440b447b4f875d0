/*
 * Tests for the installed-applications scanner and its leftover search, run against a temporary
 * system root and home built by the fixtures. Each test lays out bundles or Library items on disk,
 * runs a scan or findLeftovers, and checks the returned records: the fields read from each
 * bundle's Info.plist, which bundles are found, the sort order, last-use times, running state,
 * leftover paths and sizes, and early stops. Every test builds its own TestEnvironment, so no
 * state is shared between them, and each calls defaultScanner() to get a scanner.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>

#include "app_fixtures.h"
#include "apps/installed_apps_scanner.h"
#include "apps/item_allocated_size.h"
#include "platform/file_system.h"
#include "support/fifo.h"

namespace ormelin::apps {
namespace {

namespace fs = std::filesystem;
using namespace ormelin::apps::test;
using ormelin::test::TestEnvironment;

// Builds the scanner every test uses; its list holds the three identifiers whose bundles the tests
// expect to be left out of the inventory.
InstalledAppsScanner defaultScanner()
{
    // The test that finds bundles shows this list matches identifiers by exact case: a bundle
    // declaring the identifier in capitals is still listed.
    return InstalledAppsScanner({"com.drune.ormelin", "com.apple.finder", "com.apple.systempreferences"});
}

TEST(InstalledAppsScanner, ReadsEachBundleKindIntoItsRecord)
{
    TestEnvironment env;
    const auto root = env.systemRoot();
    // Each map is an Info.plist body; the variants hold keys of the wrong type or unusable values
    // to show which fields fall back or stay empty.
    QVariantMap full = appInfo("com.example.Full", "Full Name");
    full.insert("CFBundleDisplayName", "Full Display");
    full.insert("CFBundleVersion", "512");
    full.insert("CFBundleShortVersionString", "5.1");
    full.insert("SUFeedURL", "https://example.com/appcast.xml");
    // The same keys stored as a binary property list must give the same version and feed as the
    // XML copy.
    QVariantMap binary = full;
    binary.insert("CFBundleIdentifier", "com.example.Binary");
    binary.insert("CFBundleDisplayName", "Binary Display");
    QVariantMap numericFeed = appInfo("com.example.Numeric", "Numeric");
    // A feed value that is a number, not text, leaves the record with no feed at all.
    numericFeed.insert("SUFeedURL", 42);
    QVariantMap badTypes = appInfo("com.example.Typed");
    badTypes.insert("CFBundleDisplayName", 7);
    badTypes.insert("CFBundleName", "Typed Name");
    badTypes.insert("CFBundleVersion", QVariantList{1, 2});
    QVariantMap notAURL = appInfo("com.example.Spaces", "Spaces");
    // A feed string that does not parse as a URL (a space in the host, a bad percent escape) is
    // also treated as no feed.
    notAURL.insert("SUFeedURL", "http://exa mple.com/%zz");

    addBundle(root, {.path = "Applications/Full.app", .info = full});
    addBundle(root, {.path = "Applications/Binary.app", .info = binary, .binaryInfo = true});
    addBundle(root, {.path = "Applications/Numeric.app", .info = numericFeed});
    addBundle(root, {.path = "Applications/Typed.app", .info = badTypes});
    addBundle(root, {.path = "Applications/Spaces.app", .info = notAURL});
    addBundle(root, {.path = "Applications/Example Tool.app", .info = appInfo("com.example.Tool")});
    addBundle(root, {.path = "Applications/Store.app", .info = appInfo("com.example.Store", "Store"), .appStoreReceipt = true});
    // No identifier key at all: the record falls back to its bundle path as id, as checked below.
    addBundle(root, {.path = "Applications/Anonymous.app", .info = {{"CFBundleName", "Anonymous"}}});

    const auto apps = defaultScanner().scan(env.environment());
    // All eight bundles must be listed; the joined names are printed on failure so a missing one
    // is easy to spot.
    ASSERT_EQ(apps.size(), 8u) << appNames(apps).join(", ").toStdString();

    // The display name wins over the bundle name when both are text.
    const auto* a = findApp(apps, "Full Display");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->id, "com.example.Full");
    EXPECT_EQ(a->bundleURL, root / "Applications/Full.app");
    EXPECT_EQ(a->version, "512");
    EXPECT_EQ(a->shortVersion, "5.1");
    EXPECT_TRUE(a->hasSparkleFeed);
    EXPECT_EQ(a->sparkleFeedURL, "https://example.com/appcast.xml");
    EXPECT_FALSE(a->isAppStore);
    EXPECT_FALSE(a->isSystem);
    EXPECT_FALSE(a->isRunning);
    // The bundle size must be exactly what itemAllocatedSize reports for the bundle folder.
    EXPECT_EQ(a->bundleSizeBytes, itemAllocatedSize(root / "Applications/Full.app"));
    EXPECT_GE(a->bundleSizeBytes, 16 * KiB);
    EXPECT_TRUE(a->lastOpened);

    a = findApp(apps, "Binary Display");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->id, "com.example.Binary");
    EXPECT_EQ(a->shortVersion, "5.1");
    EXPECT_TRUE(a->hasSparkleFeed);

    a = findApp(apps, "Numeric");
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->hasSparkleFeed);
    // The feed URL itself is empty, not just the flag.
    EXPECT_FALSE(a->sparkleFeedURL);

    a = findApp(apps, "Typed Name");  // a display name that is no text counts as missing
    ASSERT_TRUE(a);
    // A version stored as a list is dropped rather than turned into text.
    EXPECT_FALSE(a->version);

    a = findApp(apps, "Spaces");
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->hasSparkleFeed);

    a = findApp(apps, "Example Tool");  // neither name key: the file name without ".app"
    ASSERT_TRUE(a);
    EXPECT_EQ(a->id, "com.example.Tool");

    a = findApp(apps, "Store");
    ASSERT_TRUE(a);
    // A bundle with the store receipt fixture is flagged as a store app.
    EXPECT_TRUE(a->isAppStore);

    a = findApp(apps, "Anonymous");
    ASSERT_TRUE(a);
    // With no identifier, id equals the bundle path, and no leftovers are looked up or counted for
    // it.
    EXPECT_EQ(a->id, (root / "Applications/Anonymous.app").native());
    EXPECT_FALSE(a->bundleIdentifier);
    EXPECT_TRUE(a->leftoverPaths.empty());
    EXPECT_EQ(a->leftoverSizeBytes, 0);
}

TEST(InstalledAppsScanner, FindsBundlesOnlyWhereAndAsTheyShouldBe)
{
    TestEnvironment env;
    const auto root = env.systemRoot();
    addBundle(root, {.path = "Applications/Top.app", .info = appInfo("com.example.Top", "Top")});
    addBundle(root, {.path = "Applications/Utilities/Util.app", .info = appInfo("com.example.Util", "Util")});
    addBundle(env.home(), {.path = "Applications/Mine.app", .info = appInfo("com.example.Mine", "Mine")});
    addBundle(root, {.path = "Applications/Tools/Nested.app", .info = appInfo("com.example.Nested", "Nested")});
    addBundle(root, {.path = "Applications/.Hidden.app", .info = appInfo("com.example.Hidden", "Hidden")});
    addBundle(root, {.path = "Applications/Upper.APP", .info = appInfo("com.example.Upper", "Upper")});
    addBundle(root, {.path = "Applications/Finder.app", .info = appInfo("com.apple.finder", "Finder")});
    addBundle(root, {.path = "Applications/Ormelin.app", .info = appInfo("com.drune.ormelin", "Ormelin")});
    addBundle(root, {.path = "Applications/Shouty.app", .info = appInfo("COM.APPLE.FINDER", "Shouty")});
    ormelin::test::writeFixtureEntry(root, {"Applications/Plain.app", 4 * KiB});  // a file, not a bundle

    const auto apps = defaultScanner().scan(env.environment());
    // Only four names survive: nested Tools folders are not searched, hidden and upper-case ".APP"
    // bundles are skipped, the two identifiers in the scanner's list are dropped, and a plain file
    // named ".app" is not a bundle.
    EXPECT_EQ(appNames(apps), (QStringList{"Mine", "Shouty", "Top", "Util"}));
    // Only folders that exist are search roots: the system Applications, its Utilities subfolder,
    // and the home Applications, in that order.
    EXPECT_EQ(InstalledAppsScanner::searchRoots(env.environment()),
              (std::vector<fs::path>{root / "Applications", root / "Applications/Utilities", env.home() / "Applications"}));
}

TEST(InstalledAppsScanner, BadBundlesAreListedUnderTheirFileName)
{
    TestEnvironment env;
    const auto root = env.systemRoot();
    // Each fixture below is a bundle whose Info.plist is missing, cut short, binary noise, too
    // large, too deep, or has an array rather than a dictionary at its root.
    ormelin::test::writeFixtureEntry(root, {"Applications/Empty.app", Folder{}});
    ormelin::test::writeFixtureEntry(root, {"Applications/Malformed.app/Contents/Info.plist", Text{"<plist><dict><key>"}});
    ormelin::test::writeFixtureEntry(root, {"Applications/Garbage.app/Contents/Info.plist", Text{std::string(5000, '\x01')}});
    // Larger than any property list the system reads: refused without parsing.
    std::string huge = "<?xml version=\"1.0\"?><plist><dict><key>CFBundleIdentifier</key><string>com.example.Huge</string>"
                       "<key>Padding</key><string>" + std::string(9 << 20, 'x') + "</string></dict></plist>";
    ormelin::test::writeFixtureEntry(root, {"Applications/Huge.app/Contents/Info.plist", Text{huge}});
    // Nested far deeper than any real property list: refused rather than parsed.
    std::string nested = "<?xml version=\"1.0\"?><plist><dict><key>CFBundleIdentifier</key><string>com.example.Deep</string>"
                         "<key>Deep</key>";
    // 100000 nested arrays are opened and then closed, so the file stays well formed and is
    // refused only for its depth.
    for (int i = 0; i < 100000; ++i)
        nested += "<array>";
    for (int i = 0; i < 100000; ++i)
        nested += "</array>";
    nested += "</dict></plist>";
    ormelin::test::writeFixtureEntry(root, {"Applications/Deep.app/Contents/Info.plist", Text{nested}});
    ormelin::test::writeFixtureEntry(root, {"Applications/List.app/Contents/Info.plist",
                                            Text{"<?xml version=\"1.0\"?><plist><array><string>x</string></array></plist>"}});

    const auto apps = defaultScanner().scan(env.environment());
    // All six are still listed, named after their folder without ".app".
    EXPECT_EQ(appNames(apps), (QStringList{"Deep", "Empty", "Garbage", "Huge", "List", "Malformed"}));
    for (const auto& app : apps) {
        SCOPED_TRACE(app.name.toStdString());
        EXPECT_FALSE(app.bundleIdentifier);
        // With no readable identifier, each record's id is its bundle path.
        EXPECT_EQ(app.id, app.bundleURL.native());
    }
    // The oversized plist is not parsed, yet the bundle is still measured: its size exceeds the 9
    // MiB of padding (9 << 20 bytes).
    EXPECT_GT(findApp(apps, "Huge")->bundleSizeBytes, 9 << 20);
}

TEST(InstalledAppsScanner, AnInfoPlistThatIsAFifoIsPassedOverWithoutWaiting)
{
    TestEnvironment env;
    // The bundle has a real Contents/MacOS folder, but its Info.plist is a named pipe that no
    // process writes to.
    ormelin::test::writeFixtureEntry(env.systemRoot(), {"Applications/Pipe.app/Contents/MacOS", Folder{}});
    const auto fifo = ormelin::test::makeFifo(env.systemRoot() / "Applications/Pipe.app/Contents/Info.plist");
    // The scan runs on its own thread so the test can detect a hang instead of hanging with it.
    auto scan = std::async(std::launch::async, [&] { return defaultScanner().scan(env.environment()); });
    // The helper checks that the scan finishes while the pipe still has no writer.
    ASSERT_TRUE(ormelin::test::endsWithoutAWriter(scan, {fifo}));
    // The pipe bundle is listed under its folder name like any other unreadable bundle.
    EXPECT_EQ(appNames(scan.get()), QStringList{"Pipe"});
}

TEST(InstalledAppsScanner, SortsNamesTheWayFileBrowsersDo)
{
    TestEnvironment env;
    const auto root = env.systemRoot();
    const char* names_[] = {"Example 10", "example 3", "Example 2", "Zeta", "alpha", "Example 1"};
    // In each designated initializer the path is evaluated before the identifier, so paths run
    // App0 to App5 and identifiers n1 to n6, all distinct.
    int n = 0;
    for (const char* name : names_)
        addBundle(root, {.path = "Applications/App" + std::to_string(n++) + ".app",
                         .info = appInfo(QString("com.example.n%1").arg(n), name)});
    // Expected order ignores case and compares digit runs as numbers: "Example 2" sorts before
    // "Example 10", and "alpha" before "Example 1".
    EXPECT_EQ(appNames(defaultScanner().scan(env.environment())),
              (QStringList{"alpha", "Example 1", "Example 2", "example 3", "Example 10", "Zeta"}));
    // The numeric order must hold for every language list tried, including an empty one and the
    // "C" locale.
    for (const auto& languages : std::vector<std::vector<std::string>>{{"en"}, {"de"}, {}, {"C"}}) {
        SCOPED_TRACE(languages.empty() ? "" : languages[0]);
        EXPECT_LT(nameCollator(languages).compare("Example 2", "Example 10"), 0);
    }
}

// Last use is the bundle's access time: read before the scan lists the bundle to measure
// it, and left as it was by that listing, so a second scan reads the same.
TEST(InstalledAppsScanner, LastUseIsNotTheScansOwnTrace)
{
    TestEnvironment env;
    const auto yearAgo = std::chrono::system_clock::now() - std::chrono::hours(24 * 365);
    const auto notes = addBundle(env.systemRoot(), {.path = "Applications/Notes.app", .info = appInfo("com.example.Notes", "Notes")});
    // A bundle with an empty Info.plist must still get a last-use time.
    const auto bare = addBundle(env.home(), {.path = "Applications/Bare.app", .info = {}});
    for (const auto& bundle : {notes, bare})
        for (const auto& folder : {bundle, bundle / "Contents", bundle / "Contents/MacOS"})
            ormelin::test::setModifiedTime(folder, yearAgo);
    // The second round proves that the first scan's listing left the access time unchanged.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("scan " + std::to_string(round));
        const auto apps = defaultScanner().scan(env.environment());
        ASSERT_EQ(apps.size(), 2u);
        for (const auto& app : apps) {
            ASSERT_TRUE(app.lastOpened) << app.name.toStdString();
            // Last use must lie within one second of the time set a year back, not near the
            // present.
            EXPECT_LT(std::chrono::abs(*app.lastOpened - yearAgo), std::chrono::seconds(1)) << app.name.toStdString();
            // After each scan the bundle's access time must still equal exactly the time set
            // before it.
            EXPECT_EQ(platform::fileInfo(app.bundleURL)->accessed, yearAgo) << app.name.toStdString();
        }
    }
}

// The scanner does not merge copies: the same identifier in two folders yields two records.
TEST(InstalledAppsScanner, CopiesInTwoFoldersGiveTwoRecordsWithOneId)
{
    TestEnvironment env;
    addBundle(env.systemRoot(), {.path = "Applications/Notes.app", .info = appInfo("com.example.Notes", "Notes")});
    addBundle(env.home(), {.path = "Applications/Notes.app", .info = appInfo("com.example.Notes", "Notes")});
    const auto apps = defaultScanner().scan(env.environment());
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0].id, apps[1].id);
    EXPECT_NE(apps[0].bundleURL, apps[1].bundleURL);
}

TEST(InstalledAppsScanner, MarksApplicationsRunningWhenScanned)
{
    TestEnvironment env;
    const auto busy = addBundle(env.systemRoot(), {.path = "Applications/Busy.app", .info = appInfo("com.example.Busy", "Busy")});
    addBundle(env.systemRoot(), {.path = "Applications/Idle.app", .info = appInfo("com.example.Idle", "Idle")});
    // A fake process with pid 4242 runs from the Busy bundle's path; only that bundle must be
    // marked running.
    addRunningProcess(env, 4242, busy);
    const auto apps = defaultScanner().scan(env.environment());
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_TRUE(findApp(apps, "Busy")->isRunning);
    EXPECT_FALSE(findApp(apps, "Idle")->isRunning);
}

TEST(InstalledAppsScanner, MatchesLeftoversByIdentifierTailAndName)
{
    TestEnvironment env;
    const auto home = env.home();
    // Each row is one Library item plus the three apps it should or should not be found for; one
    // item can belong to more than one app.
    struct Item {
        const char* path;
        bool notes;     // a leftover of Notes (com.example.Notes)
        bool notesPro;  // a leftover of Notes Pro (com.other.NotesPro)
        bool app;       // a leftover of "App" (com.example.app)
    };
    const Item items[] = {
        {"Library/Preferences/com.example.Notes.plist", true, false, false},
        {"Library/Application Support/Notes", true, false, false},
        {"Library/Caches/notes-backup", true, false, false},
        {"Library/Logs/Notes Pro", true, true, false},
        {"Library/Containers/com.other.notespro", true, true, false},
        {"Library/Caches/com.example.app.cache", false, false, true},
        {"Library/Caches/MyApp", false, false, false},  // "app" is too short a tail and name
        {"Library/Caches/.notes-hidden", false, false, false},
        {"Library/Caches/Unrelated", false, false, false},
        {"Library/Saved Application State/com.example.Notes.savedState", true, false, false},
        {"Library/WebKit/com.example.Notes", true, false, false},
        {"Library/Notes-not-searched", false, false, false},  // not one of the ten folders
    };
    // Every item is a folder holding an 8 KiB file, so each match has a measurable size.
    for (const auto& item : items)
        env.addHome({std::string(item.path) + "/data.bin", 8 * KiB});

    const auto listing = LeftoverListing::library(env.environment());
    struct Case {
        const char* identifier;
        QString name;
        // A pointer to one of Item's flags, choosing which column of the table gives this case's
        // expected matches.
        bool Item::*expected;
    };
    const Case cases[] = {
        {"com.example.Notes", "Notes", &Item::notes},
        {"com.other.NotesPro", "Notes Pro", &Item::notesPro},
        {"com.example.app", "App", &Item::app},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        auto found = InstalledAppsScanner::findLeftovers(listing, c.identifier, c.name);
        std::vector<fs::path> expected;
        std::int64_t total = 0;
        // The expected list keeps only items flagged for this app that start with one of the
        // searched folders, so the unsearched Library item drops out.
        for (const auto& folder : InstalledAppsScanner::leftoverFolders())
            for (const auto& item : items)
                if (item.*(c.expected) && std::string(item.path).rfind(folder + "/", 0) == 0) {
                    expected.push_back(home / item.path);
                    total += itemAllocatedSize(home / item.path);
                }
        // Both lists are sorted because this test checks which items match, not their order.
        std::sort(expected.begin(), expected.end());
        auto paths = found.paths;
        std::sort(paths.begin(), paths.end());
        EXPECT_EQ(paths, expected);
        // The total must equal the sum of each expected item's allocated size.
        EXPECT_EQ(found.totalBytes, total);
        // Sizes run in step with paths, one per path, each the item's own allocated size.
        ASSERT_EQ(found.sizes.size(), found.paths.size());
        for (std::size_t i = 0; i < found.paths.size(); ++i)
            EXPECT_EQ(found.sizes[i], itemAllocatedSize(found.paths[i])) << found.paths[i];
    }
}

TEST(InstalledAppsScanner, RecordsEachLeftoverWithItsOwnSizeInFolderOrder)
{
    TestEnvironment env;
    addBundle(env.systemRoot(), {.path = "Applications/Notes.app", .info = appInfo("com.example.Notes", "Notes")});
    env.addHome({"Library/Logs/Notes/log.txt", 12 * KiB});
    // A hidden file under the leftover folder and contents inside a ".bundle" package must both be
    // counted.
    env.addHome({"Library/Application Support/Notes/db/.index", 40 * KiB});
    env.addHome({"Library/Application Support/Notes/Plug.bundle/Contents/x", 8 * KiB});
    env.addHome({"Library/Caches/elsewhere/big.bin", 512 * KiB});
    // A link named after the identifier that points to a 512 KiB folder; only the link itself may
    // be measured.
    env.addHome({"Library/Caches/com.example.Notes", Symlink{"elsewhere"}});

    const auto apps = defaultScanner().scan(env.environment());
    ASSERT_EQ(apps.size(), 1u);
    const auto& app = apps[0];
    const auto home = env.home();
    // Unlike the previous test, order is checked as is: Application Support, then Caches, then
    // Logs.
    EXPECT_EQ(app.leftoverPaths, (std::vector<fs::path>{home / "Library/Application Support/Notes",
                                                         home / "Library/Caches/com.example.Notes",
                                                         home / "Library/Logs/Notes"}));
    const std::vector<std::int64_t> sizes{
        itemAllocatedSize(home / "Library/Application Support/Notes"),
        platform::fileInfo(home / "Library/Caches/com.example.Notes")->allocatedSize,
        itemAllocatedSize(home / "Library/Logs/Notes"),
    };
    EXPECT_EQ(app.leftoverSizes, sizes);
    // 48 KiB is the 40 KiB hidden file plus the 8 KiB package file.
    EXPECT_GE(sizes[0], 48 * KiB);  // hidden files and package contents count
    EXPECT_LT(sizes[1], 512 * KiB);  // the link, not what it points to
    // The record's leftover total is the sum of the three per-item sizes.
    EXPECT_EQ(app.leftoverSizeBytes, sizes[0] + sizes[1] + sizes[2]);
}

TEST(InstalledAppsScanner, NoApplicationFoldersGiveAnEmptyInventory)
{
    TestEnvironment env;
    // An empty environment has no Applications folders, so there are no roots and no records.
    EXPECT_TRUE(InstalledAppsScanner::searchRoots(env.environment()).empty());
    EXPECT_TRUE(defaultScanner().scan(env.environment()).empty());
}

TEST(InstalledAppsScanner, AStopRequestEndsTheScanEarly)
{
    TestEnvironment env;
    for (int i = 0; i < 5; ++i)
        addBundle(env.systemRoot(), {.path = "Applications/A" + std::to_string(i) + ".app",
                                     .info = appInfo(QString("com.example.a%1").arg(i))});
    std::stop_source stop;
    // The stop is requested before the scan starts, so the scan must return no records.
    stop.request_stop();
    EXPECT_TRUE(defaultScanner().scan(env.environment(), stop.get_token()).empty());
}

TEST(InstalledAppsScanner, AStopRequestEndsTheLeftoverSearchBetweenItems)
{
    // Leftovers are measured one by one; a search asked to stop measures nothing more.
    TestEnvironment env;
    env.addHome({"Library/Caches/com.example.editor/a.bin", 2 * ormelin::test::MiB});
    env.addHome({"Library/Preferences/com.example.editor.plist", Text{"x"}});
    const auto listing = LeftoverListing::library(env.environment());
    // Without a stop, both the cache folder and the preferences file are found.
    const auto all = InstalledAppsScanner::findLeftovers(listing, "com.example.editor", "Editor");
    EXPECT_EQ(all.paths.size(), 2u);
    std::stop_source stop;
    stop.request_stop();
    // The same search with an already-stopped token must return no paths and no bytes.
    const auto stopped = InstalledAppsScanner::findLeftovers(listing, "com.example.editor", "Editor", nullptr,
                                                             stop.get_token());
    EXPECT_TRUE(stopped.paths.empty());
    EXPECT_EQ(stopped.totalBytes, 0);
}

}  // namespace
}  // namespace ormelin::apps
