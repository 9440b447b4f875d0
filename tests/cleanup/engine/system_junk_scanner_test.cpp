#include <gtest/gtest.h>

#include "cleanup/engine/cache_scanner.h"
#include "cleanup/engine/log_scanner.h"
#include "cleanup/engine/scanner_registry.h"
#include "cleanup/engine/system_junk_scanner.h"
#include "engine_test_support.h"
#include "platform/walker.h"
#include "support/du_size.h"
#include "support/test_environment.h"

#include <set>

#include <sys/stat.h>
#include <unistd.h>

namespace ormelin::cleanup {
namespace {

using namespace ormelin::cleanup::test;

using ormelin::test::FixtureTree;
using ormelin::test::Folder;
using ormelin::test::Symlink;
using ormelin::test::TestEnvironment;
using ormelin::test::Text;

std::string infoPlist(const std::string& identifier, const std::string& displayName = {})
{
    std::string plist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>CFBundleIdentifier</key><string>)" + identifier + "</string>";
    if (!displayName.empty())
        plist += "<key>CFBundleDisplayName</key><string>" + displayName + "</string>";
    return plist + "</dict></plist>\n";
}

class SystemJunkScannerTest : public ::testing::Test {
protected:
    SystemJunkScannerTest()
    {
        env.setNow(fixedNow());
        runningApps = std::make_shared<RunningAppRegistry>([this] { return running; }, [] { return fixedNow(); },
                                                           [this] { return programs; });
    }

    CacheScanner cacheScanner()
    {
        return CacheScanner(CleanupCategory::userCaches, ScannerRegistry::neverTouchCaches(), env.environment(),
                            runningApps);
    }
    LogScanner logScanner() { return LogScanner(CleanupCategory::userLogs, env.environment(), runningApps); }
    SystemJunkScanner systemJunkScanner()
    {
        return SystemJunkScanner(CleanupCategory::systemJunk,
                                 std::make_unique<CacheScanner>(cacheScanner()),
                                 std::make_unique<LogScanner>(logScanner()), env.environment());
    }

    TestEnvironment env;
    std::vector<std::string> running;
    std::vector<std::string> programs;  // file names of running executables
    std::shared_ptr<RunningAppRegistry> runningApps;
};

TEST_F(SystemJunkScannerTest, CacheFoldersAboveOneMebibyteAreOffered)
{
    // What each folder takes as du counts it, its own blocks included.
    struct Case {
        const char* name;
        std::int64_t bytes;
        bool offered;
    };
    const Case cases[] = {
        {"exactly.one.mebibyte", MiB, false},
        {"one.block.more", MiB + 4 * KiB, true},
        {"com.apple.Safari", 50 * MiB, false},   // never touched
        {"com.apple.safari", 3 * MiB, true},     // only the exact name is protected
        {"com.apple.bird", 3 * MiB, false},
        {"SomeTool", 2 * MiB, true},
    };
    for (const auto& c : cases)
        addFolderTaking(env.home(), std::string("Library/Caches/") + c.name, c.bytes);
    env.addHome({"Library/Caches/plain-file.bin", 50 * MiB});
    env.addHome({"Library/Caches/.hidden/data.bin", 50 * MiB});
    env.addHome({"Library/Caches/link", Symlink{"com.apple.safari"}});
    // What a folder holds under hidden names counts too: it goes to the Trash with it.
    env.addHome({"Library/Caches/MostlyHidden/shown.bin", 512 * KiB});
    env.addHome({"Library/Caches/MostlyHidden/.store/blob", MiB});
    ASSERT_EQ(ormelin::test::duSize(env.home() / "Library/Caches/exactly.one.mebibyte"), MiB);

    LocationLog log;
    auto items = cacheScanner().scan(log.callback(), {});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto found = std::find_if(items.begin(), items.end(),
                                  [&](const JunkNode& n) { return n.url.filename() == c.name; });
        EXPECT_EQ(found != items.end(), c.offered);
    }
    const auto hidden = std::find_if(items.begin(), items.end(),
                                     [&](const JunkNode& n) { return n.url.filename() == "MostlyHidden"; });
    ASSERT_NE(hidden, items.end());
    EXPECT_EQ(hidden->sizeBytes, ormelin::test::duSize(hidden->url));
    // Every visible entry is reported, the plain file, the link and never-touch ones included.
    auto reported = log.relativeTo(env.home() / "Library/Caches");
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported, (std::vector<std::string>{"MostlyHidden", "SomeTool", "com.apple.Safari", "com.apple.bird",
                                                  "com.apple.safari", "exactly.one.mebibyte", "link",
                                                  "one.block.more", "plain-file.bin"}));
    for (const auto& item : items) {
        EXPECT_EQ(item.kind, JunkNode::Kind::appCache);
        EXPECT_TRUE(item.isSelected);
        EXPECT_TRUE(item.isLeaf());
    }
}

TEST_F(SystemJunkScannerTest, CacheItemsSortLargestFirstAndNameInstalledApplications)
{
    env.addHome({"Library/Caches/com.example.editor/a.bin", 2 * MiB});
    env.addHome({"Library/Caches/com.example.viewer/a.bin", 2 * MiB});
    env.addHome({"Library/Caches/com.example.gone/a.bin", 5 * MiB});
    env.addHome({"Library/Caches/SomeTool/a.bin", 3 * MiB});
    env.addSystem({"Applications/Editor.app/Contents/Info.plist", Text{infoPlist("com.example.editor")}});
    env.addSystem({"Applications/View.app/Contents/Info.plist", Text{infoPlist("com.example.viewer", "Viewer Pro")}});
    running = {"com.example.editor"};
    // Folders of equal size keep their listing order.
    std::vector<std::string> listed;
    for (const auto& e : platform::listDirectory(env.home() / "Library/Caches"))
        if (e.name() == "com.example.editor" || e.name() == "com.example.viewer")
            listed.push_back(e.name() == "com.example.editor" ? "Editor" : "Viewer Pro");

    auto items = cacheScanner().scan({}, {});
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].displayName, "com.example.gone");
    EXPECT_EQ(items[1].displayName, "SomeTool");
    EXPECT_EQ(items[1].bundleID, std::nullopt);
    EXPECT_EQ((std::vector<std::string>{items[2].displayName, items[3].displayName}), listed);
    for (const auto& item : items) {
        SCOPED_TRACE(item.displayName);
        const bool isEditor = item.displayName == "Editor";
        EXPECT_EQ(item.isExcludedByRule, isEditor);
        EXPECT_EQ(item.isSelected, !isEditor);
    }
}

TEST_F(SystemJunkScannerTest, TheUsersCacheFolderIsScannedLikeLibraryCaches)
{
    env.addHome({"Library/Caches/com.example.editor/a", 3 * MiB});
    addFolderTaking(env.home(), ".cache/exactly-one-mebibyte", MiB, "a");
    env.addHome({".cache/pip/http/a", 5 * MiB});
    env.addHome({".cache/thumbnails/large/a.png", 4 * MiB});
    env.addHome({".cache/org.example.Viewer/a", 2 * MiB});
    env.addHome({".cache/com.apple.Safari/a", 2 * MiB});       // never touched, wherever it is
    env.addHome({".cache/plain-file.bin", 50 * MiB});          // files are never offered
    env.addHome({".cache/.hidden/a", 50 * MiB});
    env.addHome({".cache/pip-link", Symlink{"pip"}});           // links are never followed
    env.addHome({".cache/google-chrome/Default/Cache/a", 9 * MiB});  // Browser Caches offers it
    env.addHome({".cache/mozilla/firefox/x.default/cache2/a", 9 * MiB});
    env.addSystem({"Applications/Viewer.app/Contents/Info.plist", Text{infoPlist("org.example.Viewer", "Viewer")}});

    LocationLog log;
    auto items = cacheScanner().scan(log.callback(), {});
    std::vector<std::string> offered;
    for (const auto& item : items)
        offered.push_back(item.url.lexically_relative(env.home()).generic_string());
    EXPECT_EQ(offered, (std::vector<std::string>{".cache/pip", ".cache/thumbnails", "Library/Caches/com.example.editor",
                                                 ".cache/org.example.Viewer"}));
    EXPECT_EQ(items[0].displayName, "pip");
    EXPECT_EQ(items[0].bundleID, std::nullopt);
    EXPECT_EQ(items[3].displayName, "Viewer");  // a name with a "." is an identifier here too
    for (const auto& item : items) {
        EXPECT_EQ(item.kind, JunkNode::Kind::appCache);
        EXPECT_TRUE(item.isSelected);
        EXPECT_EQ(item.sizeBytes, ormelin::test::duSize(item.url));
    }
    // Every visible entry is reported, ~/Library/Caches first, the browsers' folders included.
    auto reported = log.relativeTo(env.home());
    ASSERT_EQ(reported.size(), 10u);
    EXPECT_EQ(reported.front(), "Library/Caches/com.example.editor");
    std::sort(reported.begin() + 1, reported.end());
    EXPECT_EQ(reported, (std::vector<std::string>{"Library/Caches/com.example.editor", ".cache/com.apple.Safari",
                                                  ".cache/exactly-one-mebibyte", ".cache/google-chrome",
                                                  ".cache/mozilla", ".cache/org.example.Viewer", ".cache/pip",
                                                  ".cache/pip-link", ".cache/plain-file.bin", ".cache/thumbnails"}));
}

// Many cache folders are measured side by side: every entry is still reported once, in
// listing order, each offered folder has its own size, and a stop asked at an entry far
// down the list leaves every later one unreported.
TEST_F(SystemJunkScannerTest, ManyCacheFoldersAreReportedInOrderAndMeasuredEach)
{
    std::vector<std::string> big;
    for (int i = 0; i < 700; ++i) {
        const auto name = "entry-" + std::to_string(i);
        const bool isBig = i % 97 == 0;
        env.addHome({".cache/" + name + "/data", isBig ? 2 * MiB : 4 * KiB});
        if (isBig)
            big.push_back(name);
    }
    std::vector<std::string> listed;
    for (const auto& entry : platform::listDirectory(env.home() / ".cache"))
        listed.push_back(entry.name());

    LocationLog log;
    auto items = cacheScanner().scan(log.callback(), {});
    EXPECT_EQ(log.relativeTo(env.home() / ".cache"), listed);
    std::vector<std::string> offered;
    for (const auto& item : items) {
        offered.push_back(item.displayName);
        EXPECT_EQ(item.sizeBytes, ormelin::test::duSize(item.url));
    }
    std::sort(offered.begin(), offered.end());
    std::sort(big.begin(), big.end());
    EXPECT_EQ(offered, big);

    for (const std::size_t stopAt : {std::size_t(0), std::size_t(255), std::size_t(256), std::size_t(600)}) {
        SCOPED_TRACE(stopAt);
        std::stop_source stop;
        std::vector<std::string> reported;
        const LocationCallback progress = [&](const std::filesystem::path& location) {
            reported.push_back(location.filename().native());
            if (location.filename() == listed[stopAt])
                stop.request_stop();
        };
        EXPECT_THROW(cacheScanner().scan(progress, stop.get_token()), ScanCancelled);
        EXPECT_EQ(reported, std::vector<std::string>(listed.begin(), listed.begin() + std::ptrdiff_t(stopAt) + 1));
    }
}

TEST_F(SystemJunkScannerTest, CachesOfRunningProgramsAreListedExcluded)
{
    struct Case {
        const char* folder;
        bool excluded;
    };
    const Case cases[] = {
        {".cache/Ormelin", true},                 // the program "ormelin": names compare ignoring case
        {".cache/syncd", true},
        {".cache/com.example.editor", true},      // a running application's bundle identifier
        {".cache/syncd-old", false},
        {".cache/fontconfig", false},
        {"Library/Caches/syncd", false},          // ~/Library/Caches keeps the bundle-identifier rule only
        {"Library/Caches/com.example.editor", true},
    };
    for (const auto& c : cases)
        env.addHome({std::string(c.folder) + "/a", 2 * MiB});
    running = {"com.example.editor"};
    programs = {"ormelin", "SyncD"};

    auto items = cacheScanner().scan({}, {});
    ASSERT_EQ(items.size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        auto found = std::find_if(items.begin(), items.end(), [&](const JunkNode& n) { return n.url == env.home() / c.folder; });
        ASSERT_NE(found, items.end());
        EXPECT_EQ(found->isExcludedByRule, c.excluded);
        EXPECT_EQ(found->isSelected, !c.excluded);
    }
}

TEST_F(SystemJunkScannerTest, CacheHomeAnywhereButNeverTwice)
{
    // Only the cache home exists, and lies outside the home folder.
    FixtureTree elsewhere{{"cache/tool/a", 2 * MiB}};
    auto environment = env.environment();
    environment.cacheHome = elsewhere / "cache";
    auto scan = [&] {
        return CacheScanner(CleanupCategory::userCaches, ScannerRegistry::neverTouchCaches(), environment, runningApps)
            .scan({}, {});
    };
    auto items = scan();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].url, elsewhere / "cache/tool");

    // A cache home that is ~/Library/Caches itself (here through a link) is scanned once.
    env.addHome({"Library/Caches/tool/a", 2 * MiB});
    env.addHome({"cache-link", Symlink{"Library/Caches"}});
    environment.cacheHome = env.home() / "cache-link";
    EXPECT_EQ(scan().size(), 1u);
    environment.cacheHome = env.home() / "Library/Caches";
    EXPECT_EQ(scan().size(), 1u);
    environment.cacheHome.clear();  // no cache home at all
    EXPECT_EQ(scan().size(), 1u);
}

TEST_F(SystemJunkScannerTest, AnUnreadableCacheFolderIsPassedOver)
{
    if (!ormelin::test::permissionsEnforced())
        GTEST_SKIP() << "permissions are not enforced for this user";
    env.addHome({".cache/open/a", 2 * MiB});
    env.addHome({".cache/locked/a", 2 * MiB});
    ::chmod((env.home() / ".cache/locked").c_str(), 0);
    auto items = cacheScanner().scan({}, {});
    ::chmod((env.home() / ".cache/locked").c_str(), 0755);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].url.filename(), "open");
    ::chmod((env.home() / ".cache").c_str(), 0);
    EXPECT_TRUE(cacheScanner().scan({}, {}).empty());
    ::chmod((env.home() / ".cache").c_str(), 0755);
}

TEST_F(SystemJunkScannerTest, LogEntriesAreFilesOrFoldersWithFamilyNames)
{
    struct Case {
        const char* name;
        bool isFolder;
        std::int64_t bytes;
        const char* shownAs;  // null: not offered
    };
    const Case cases[] = {
        {"JetBrains", true, 2 * MiB, "JetBrains"},
        {"jetbrains-toolbox.log", false, 2 * MiB, "JetBrains"},
        {"JetBrainsDiagnostics", true, 2 * MiB, "JetBrains"},
        {"DiagnosticReports", true, 2 * MiB, "Diagnostics"},
        {"diagnostics.log", false, 2 * MiB, "Diagnostics"},
        {"install.log", false, 50 * MiB, "install.log"},
        {"small.log", false, MiB, nullptr},
        {"SmallFolder", true, MiB, nullptr},
    };
    // A folder's bytes are what it takes as du counts it, its own blocks included.
    for (const auto& c : cases) {
        if (c.isFolder)
            addFolderTaking(env.home(), std::string("Library/Logs/") + c.name, c.bytes, "x.log");
        else
            env.addHome({std::string("Library/Logs/") + c.name, c.bytes});
    }
    env.addHome({"Library/Logs/.hidden.log", 50 * MiB});

    LocationLog log;
    auto items = logScanner().scan(log.callback(), {});
    EXPECT_EQ(log.paths.size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto found = std::find_if(items.begin(), items.end(),
                                  [&](const JunkNode& n) { return n.url.filename() == c.name; });
        ASSERT_EQ(found != items.end(), c.shownAs != nullptr);
        if (!c.shownAs)
            continue;
        EXPECT_EQ(found->displayName, c.shownAs);
        EXPECT_EQ(found->kind, JunkNode::Kind::systemLog);
        EXPECT_EQ(found->sizeBytes, ormelin::test::duSize(found->url));
    }
    EXPECT_EQ(items.front().url.filename(), "install.log");
}

TEST_F(SystemJunkScannerTest, LogOfARunningIdentifierIsExcluded)
{
    env.addHome({"Library/Logs/install.log", 2 * MiB});
    env.addHome({"Library/Logs/com.example.editor", 2 * MiB});
    running = {"com.example.editor"};
    auto items = logScanner().scan({}, {});
    ASSERT_EQ(items.size(), 2u);
    for (const auto& item : items)
        EXPECT_EQ(item.isExcludedByRule, item.url.filename() == "com.example.editor") << item.url;
}

// Where a Linux desktop keeps the user's logs: *.log files and "log"/"logs" folders under
// $XDG_STATE_HOME, the previous session's ~/.xsession-errors.old and the X server's old
// logs; each offered above 1 MiB, as the logs of ~/Library/Logs are.
TEST_F(SystemJunkScannerTest, LinuxUserLogsAreOfferedByTheSameRules)
{
    struct Case {
        const char* path;  // below the home folder
        std::int64_t bytes;
        const char* item;    // the item that holds it, below the home folder; null: not offered
        const char* shownAs;
    };
    const Case cases[] = {
        {".local/state/editor/lsp.log", 2 * MiB, ".local/state/editor/lsp.log", "editor/lsp.log"},
        {".local/state/editor/small.log", MiB, nullptr, nullptr},  // not above 1 MiB
        {".local/state/top.log", 3 * MiB, ".local/state/top.log", "top.log"},
        {".local/state/syncer/logs/a.txt", MiB, ".local/state/syncer/logs", "syncer/logs"},
        {".local/state/syncer/logs/deeper/b.log", MiB, ".local/state/syncer/logs", "syncer/logs"},
        {".local/state/tool/log/out", 2 * MiB, ".local/state/tool/log", "tool/log"},
        {".local/state/JetBrains/IdeaIC/log/idea.log", 2 * MiB, ".local/state/JetBrains/IdeaIC/log", "JetBrains"},
        {".local/state/tool/history", 5 * MiB, nullptr, nullptr},        // no log
        {".local/state/tool/old.log.1", 5 * MiB, nullptr, nullptr},       // no log by its name
        {".local/state/.hidden/secret.log", 5 * MiB, nullptr, nullptr},   // hidden
        {".local/state/Logs/x.bin", 5 * MiB, nullptr, nullptr},           // only "log" and "logs"
        {".xsession-errors.old", 2 * MiB, ".xsession-errors.old", ".xsession-errors.old"},
        {".xsession-errors", 5 * MiB, nullptr, nullptr},                  // the running session's
        {".local/share/xorg/Xorg.0.log.old", 2 * MiB, ".local/share/xorg/Xorg.0.log.old", "Xorg.0.log.old"},
        {".local/share/xorg/Xorg.0.log", 5 * MiB, nullptr, nullptr},      // the running server's
    };
    for (const auto& c : cases)
        env.addHome({c.path, c.bytes});
    env.addHome({".local/state/app/link.log", Symlink{"../top.log"}});  // a link is no log of its own
    env.addHome({".local/state/app/fifo.log", Folder{}});  // a folder named like a log file is no log either

    LocationLog reported;
    const auto items = logScanner().scan(reported.callback(), {});
    std::set<std::string> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        if (!c.item)
            continue;
        // Every item is reported as it is taken up.
        EXPECT_NE(std::find(reported.paths.begin(), reported.paths.end(), env.home() / c.item), reported.paths.end());
        expected.insert(c.item);
        const auto found = std::find_if(items.begin(), items.end(),
                                        [&](const JunkNode& n) { return n.url == env.home() / c.item; });
        ASSERT_NE(found, items.end());
        EXPECT_EQ(found->displayName, c.shownAs);
        EXPECT_EQ(found->kind, JunkNode::Kind::systemLog);
        EXPECT_TRUE(found->isSelected);
        EXPECT_EQ(found->sizeBytes, ormelin::test::duSize(found->url));
    }
    std::set<std::string> offered;
    for (const auto& item : items)
        offered.insert(item.url.lexically_relative(env.home()).native());
    EXPECT_EQ(offered, expected);
    EXPECT_EQ(items.front().url.filename(), "top.log");  // the largest first

    // $XDG_STATE_HOME names the folder; the default one is then not looked at.
    auto elsewhere = env.environment();
    elsewhere.stateHome = env.base() / "state";
    ormelin::test::writeFixtureEntry(elsewhere.stateHome, {"player/player.log", 2 * MiB});
    const auto moved = LogScanner(CleanupCategory::userLogs, elsewhere, runningApps).scan({}, {});
    std::set<std::string> names;
    for (const auto& item : moved)
        names.insert(item.displayName);
    EXPECT_EQ(names, (std::set<std::string>{"player/player.log", ".xsession-errors.old", "Xorg.0.log.old"}));
}

// A log that a program of the user holds open is still being written: it is listed but
// excluded and left unselected (a folder while any file in it is held), as a running
// application's cache is. What other users' programs hold does not count.
TEST_F(SystemJunkScannerTest, LogsAProgramHoldsOpenAreListedExcluded)
{
    const auto lsp = env.addHome({".local/state/editor/lsp.log", 2 * MiB});
    const auto current = env.addHome({".local/state/syncer/logs/current.log", 2 * MiB});
    env.addHome({".local/state/syncer/logs/older.log", MiB});
    env.addHome({".local/state/other.log", 2 * MiB});
    env.addHome({".xsession-errors.old", 2 * MiB});
    // The descriptors of two processes, as /proc shows them: links to the open files.
    env.addProc({"4021/fd/0", Symlink{"/dev/null"}});
    env.addProc({"4021/fd/5", Symlink{lsp.native()}});
    env.addProc({"4021/fd/6", Symlink{"socket:[98765]"}});
    env.addProc({"4100/fd/12", Symlink{current.native()}});

    const auto excluded = [](const std::vector<JunkNode>& items) {
        std::set<std::string> names;
        for (const auto& item : items) {
            EXPECT_EQ(item.isSelected, !item.isExcludedByRule) << item.displayName;
            if (item.isExcludedByRule)
                names.insert(item.displayName);
        }
        return names;
    };
    const auto items = logScanner().scan({}, {});
    EXPECT_EQ(items.size(), 4u);
    EXPECT_EQ(excluded(items), (std::set<std::string>{"editor/lsp.log", "syncer/logs"}));

    auto otherUser = env.environment();
    otherUser.userId = ::getuid() + 1;  // the fixture's /proc entries belong to us
    EXPECT_TRUE(excluded(LogScanner(CleanupCategory::userLogs, otherUser, runningApps).scan({}, {})).empty());
}

TEST_F(SystemJunkScannerTest, GroupsCachesThenLogs)
{
    EXPECT_TRUE(systemJunkScanner().scan({}, {}).empty());  // neither folder exists

    env.addHome({"Library/Logs/big.log", 2 * MiB});
    LocationLog noCaches;
    auto onlyLogs = systemJunkScanner().scan(noCaches.callback(), {});
    ASSERT_EQ(onlyLogs.size(), 1u);
    EXPECT_EQ(onlyLogs[0].displayName, "User Log Files");
    EXPECT_EQ(noCaches.relativeTo(env.home()), (std::vector<std::string>{"Library/Logs/big.log"}));

    env.addHome({"Library/Caches/com.example.a/x", 3 * MiB});
    env.addHome({"Library/Caches/com.example.b/x", 2 * MiB});
    running = {"com.example.b"};
    runningApps->refresh();  // the earlier scans' set is less than five seconds old
    LocationLog log;
    auto groups = systemJunkScanner().scan(log.callback(), {});
    ASSERT_EQ(groups.size(), 2u);
    const auto& caches = groups[0];
    EXPECT_EQ(caches.displayName, "User Cache Files");
    EXPECT_EQ(caches.kind, JunkNode::Kind::appCache);
    EXPECT_EQ(caches.sizeBytes, 0);
    EXPECT_EQ(caches.totalBytes(), caches.children[0].sizeBytes + caches.children[1].sizeBytes);
    EXPECT_FALSE(caches.isSelected);  // one child belongs to a running application
    EXPECT_EQ(caches.mtime, fixedNow());
    EXPECT_EQ(groups[1].displayName, "User Log Files");
    EXPECT_EQ(groups[1].kind, JunkNode::Kind::systemLog);
    EXPECT_TRUE(groups[1].isSelected);
    // Cache entries are reported before log entries.
    auto reported = log.relativeTo(env.home());
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported.back(), "Library/Logs/big.log");
}

TEST_F(SystemJunkScannerTest, TheRunningSetIsAskedOncePerFiveSeconds)
{
    int asked = 0;
    auto now = fixedNow();
    runningApps = std::make_shared<RunningAppRegistry>([&] { ++asked; return running; }, [&] { return now; });
    env.addHome({"Library/Caches/x/a", 2 * MiB});
    env.addHome({"Library/Logs/y", 2 * MiB});
    systemJunkScanner().scan({}, {});
    EXPECT_EQ(asked, 1);  // the log scan reuses the cache scan's refresh
    now += 6s;
    systemJunkScanner().scan({}, {});
    EXPECT_EQ(asked, 2);
}

}  // namespace
}  // namespace ormelin::cleanup
