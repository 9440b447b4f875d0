/*
 * Tests what BrowserCacheScanner offers: one parent node per browser, grouping the qualifying
 * cache folders of its profiles as selected leaf children. The tests cover a size threshold, and
 * ordering by total with ties kept in the scanner's table order. They also check display names
 * built from the names users gave their profiles, read from Chromium's Local State JSON and
 * Firefox's profiles.ini. Other tests cover caches of running browsers held back, a cache home
 * placed elsewhere, and cancellation before and between paths. Most tests build their trees in a
 * TestEnvironment whose clock is fixed, so times in the results are predictable.
 */
#include <gtest/gtest.h>

#include "cleanup/engine/browser_cache_scanner.h"
#include "cleanup/engine/browser_profiles.h"
#include "engine_test_support.h"
#include "platform/walker.h"
#include "support/du_size.h"
#include "support/test_environment.h"

namespace ormelin::cleanup {
namespace {

using namespace ormelin::cleanup::test;

using ormelin::test::Symlink;
using ormelin::test::Text;
using ormelin::test::TestEnvironment;

class BrowserCacheScannerTest : public ::testing::Test {
protected:
    // The clock is fixed before any scanner exists.
    BrowserCacheScannerTest() { env.setNow(fixedNow()); }
    // Each call builds a fresh scanner from the environment as it is now, so entries added later
    // in a test are seen.
    BrowserCacheScanner scanner() { return BrowserCacheScanner(env.environment()); }
    TestEnvironment env;
};

TEST_F(BrowserCacheScannerTest, NoBrowsersNoNodesNoProgress)
{
    LocationLog log;
    EXPECT_TRUE(scanner().scan(log.callback(), {}).empty());
    // With nothing installed, not even a progress report is made.
    EXPECT_TRUE(log.paths.empty());
    EXPECT_EQ(scanner().category(), CleanupCategory::browserCaches);
}

TEST_F(BrowserCacheScannerTest, ThresholdAndGrouping)
{
    // What a folder takes as du counts it, its own blocks included.
    const std::int64_t below = (1'000'000 / block) * block;  // 999,424: nearest block size under 1,000,000
    const std::int64_t above = below + block;
    // Chrome: only the second path qualifies, so it is the parent's location.
    addFolderTaking(env.home(), "Library/Caches/Google/Chrome", below, "x");
    addFolderTaking(env.home(), "Library/Application Support/Google/Chrome/Default/Cache", above, "x");
    // Safari: both paths qualify and share one last component.
    env.addHome({"Library/Containers/com.apple.Safari/Data/Library/Caches/com.apple.Safari/x", 2 * MiB});
    env.addHome({"Library/Caches/com.apple.Safari/x", 2 * MiB});
    // Firefox: below the threshold only.
    addFolderTaking(env.home(), "Library/Caches/Firefox/Profiles", below, "x");

    LocationLog log;
    auto result = scanner().scan(log.callback(), {});
    // Five locations are reported, one for each folder created here, whether or not it qualifies.
    EXPECT_EQ(log.paths.size(), 5u);
    // Safari comes first: its two folders of about 2 MiB each outweigh Chrome's single folder of
    // about 1 MB.
    ASSERT_EQ(names(result), (std::vector<std::string>{"Safari", "Chrome"}));

    const auto& safari = result[0];
    ASSERT_EQ(safari.children.size(), 2u);
    EXPECT_EQ(safari.children[0].displayName, "Safari \u2014 com.apple.Safari");
    EXPECT_EQ(safari.children[1].displayName, "Safari \u2014 com.apple.Safari");
    EXPECT_NE(safari.children[0].url, safari.children[1].url);
    // A parent's url is the url of its first child.
    EXPECT_EQ(safari.url, safari.children[0].url);

    const auto& chrome = result[1];
    ASSERT_EQ(chrome.children.size(), 1u);
    EXPECT_EQ(chrome.children[0].displayName, "Chrome \u2014 Cache");
    EXPECT_EQ(chrome.url, env.home() / "Library/Application Support/Google/Chrome/Default/Cache");
    // The parent holds no bytes of its own; totalBytes() sums its children, which here means the
    // one qualifying folder.
    EXPECT_EQ(chrome.sizeBytes, 0);
    EXPECT_EQ(chrome.totalBytes(), above);
    EXPECT_EQ(chrome.mtime, fixedNow());
    for (const auto& parent : result) {
        EXPECT_TRUE(parent.isSelected);
        EXPECT_EQ(parent.kind, JunkNode::Kind::browserCache);
        for (const auto& child : parent.children) {
            EXPECT_TRUE(child.isSelected);
            EXPECT_TRUE(child.isLeaf());
        }
    }
}

TEST_F(BrowserCacheScannerTest, BrowsersOrderByTotalThenTable)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::int64_t>> folders;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"two folders beat one larger folder",
         {{"Library/Caches/Arc/x", 150 * MiB}, {"Library/Application Support/Arc/User Data/Default/Cache/x", 150 * MiB},
          {"Library/Caches/Microsoft Edge/x", 250 * MiB}},
         {"Arc", "Edge"}},
        {"equal totals keep table order",
         {{"Library/Caches/Microsoft Edge/x", 4 * MiB}, {"Library/Caches/Google/Chrome/x", 4 * MiB}},
         {"Chrome", "Edge"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestEnvironment local;
        for (const auto& [path, bytes] : c.folders)
            local.addHome({path, bytes});
        EXPECT_EQ(names(BrowserCacheScanner(local.environment()).scan({}, {})), c.expected);
    }
}

// Each row names its browser and the profile it belongs to, by the name its user gave the
// profile where the browser records one (else the profile's folder).
TEST_F(BrowserCacheScannerTest, LinuxCacheFoldersOfEveryProfile)
{
    env.addHome({".cache/google-chrome/Default/Cache/Cache_Data/a", 3 * MiB});
    env.addHome({".cache/google-chrome/Default/Code Cache/js/a", 2 * MiB});
    env.addHome({".cache/google-chrome/Profile 1/Cache/Cache_Data/a", 4 * MiB});
    env.addHome({".cache/google-chrome/.hidden-profile/Cache/a", 4 * MiB});   // hidden: not a profile
    env.addHome({".cache/google-chrome/linked", Symlink{"Default"}});           // a link: not entered
    env.addHome({".cache/google-chrome/Small/Cache/a", 512 * KiB});           // below the threshold
    env.addHome({".config/google-chrome/Local State",
                 Text{R"({"profile":{"info_cache":{"Default":{"name":"Person 1"},"Profile 1":{"name":"Work"}}}})"}});
    env.addHome({".cache/chromium/Default/Cache/a", 2 * MiB});                  // Chromium's own, not Chrome's
    env.addHome({".cache/mozilla/firefox/x7k2.default-release/cache2/entries/a", 6 * MiB});
    env.addHome({".mozilla/firefox/profiles.ini",
                 Text{"[Install4F96D1932A9F858E]\nDefault=x7k2.default-release\n\n[Profile0]\nName=default-release\n"
                      "IsRelative=1\nPath=x7k2.default-release\n"}});
    env.addHome({"snap/firefox/common/.cache/mozilla/firefox/b.default/cache2/a", 2 * MiB});
    env.addHome({".var/app/com.microsoft.Edge/cache/microsoft-edge/Default/Cache/a", 2 * MiB});
    env.addHome({".cache/BraveSoftware/Brave-Browser/Default/Code Cache/a", 2 * MiB});
    env.addHome({"Library/Caches/BraveSoftware/Brave-Browser/a", 2 * MiB});    // the macOS folder comes first

    LocationLog log;
    auto result = scanner().scan(log.callback(), {});
    // The totals are Chrome 9 MiB (3+2+4), Firefox 8, Brave 4, Chromium 2 and Edge 2. Chromium and
    // Edge tie and keep table order.
    ASSERT_EQ(names(result), (std::vector<std::string>{"Chrome", "Firefox", "Brave", "Chromium", "Edge"}));
    auto childrenOf = [&](const JunkNode& parent) {
        std::vector<std::string> out;
        for (const auto& child : parent.children)
            out.push_back(child.url.lexically_relative(env.home()).generic_string() + " | " + child.displayName);
        return out;
    };
    // The names "Person 1" and "Work" come from Local State. Chromium's Default folder, which has
    // no such file, is named after its folder.
    EXPECT_EQ(childrenOf(result[0]), (std::vector<std::string>{
                                         ".cache/google-chrome/Default/Cache | Chrome — Person 1 — Cache",
                                         ".cache/google-chrome/Profile 1/Cache | Chrome — Work — Cache",
                                         ".cache/google-chrome/Default/Code Cache | Chrome — Person 1 — Code Cache",
                                     }));
    EXPECT_EQ(result[0].url, env.home() / ".cache/google-chrome/Default/Cache");
    // The first Firefox profile takes its name from profiles.ini. The snap profile, with no
    // matching entry, keeps its folder name.
    EXPECT_EQ(childrenOf(result[1]),
              (std::vector<std::string>{
                  ".cache/mozilla/firefox/x7k2.default-release/cache2 | Firefox — default-release — cache2",
                  "snap/firefox/common/.cache/mozilla/firefox/b.default/cache2 | Firefox — b.default — cache2",
              }));
    // Brave's macOS folder has no profile part in its name.
    EXPECT_EQ(childrenOf(result[2]), (std::vector<std::string>{
                                         "Library/Caches/BraveSoftware/Brave-Browser | Brave — Brave-Browser",
                                         ".cache/BraveSoftware/Brave-Browser/Default/Code Cache | Brave — Default — Code Cache",
                                     }));
    EXPECT_EQ(childrenOf(result[3]), (std::vector<std::string>{
                                         ".cache/chromium/Default/Cache | Chromium — Default — Cache",
                                     }));
    EXPECT_EQ(childrenOf(result[4]), (std::vector<std::string>{
                                         ".var/app/com.microsoft.Edge/cache/microsoft-edge/Default/Cache | Edge — Default — Cache",
                                     }));
    for (const auto& parent : result)
        for (const auto& child : parent.children)
            EXPECT_EQ(child.sizeBytes, ormelin::test::duSize(child.url)) << child.url;
    // The small profile was examined; the hidden and linked ones never were.
    auto reported = log.relativeTo(env.home());
    // A folder below the threshold is still reported as examined; it is just not offered.
    EXPECT_NE(std::find(reported.begin(), reported.end(), ".cache/google-chrome/Small/Cache"), reported.end());
    for (const auto& path : reported) {
        EXPECT_EQ(path.find(".hidden-profile"), std::string::npos);
        EXPECT_EQ(path.find("linked"), std::string::npos);
    }
}

// A browser that runs writes its caches while they are scanned: they are listed held back
// and unselected, as a running application's caches are; the other browsers' stay selected.
TEST_F(BrowserCacheScannerTest, ARunningBrowsersCachesAreHeldBack)
{
    env.addHome({".cache/chromium/Default/Cache/a", 2 * MiB});
    env.addHome({".cache/mozilla/firefox/p/cache2/a", 2 * MiB});
    env.addHome({"Library/Caches/com.apple.Safari/a", 2 * MiB});
    struct Case {
        const char* name;
        std::vector<std::string> programs, bundles;
        std::set<std::string> heldBack;
    };
    const Case cases[] = {
        {"nothing runs", {}, {}, {}},
        // /usr/bin/chromium is a script; the program that runs is /usr/lib/chromium/chromium.
        {"Chromium runs", {"chromium"}, {}, {"Chromium"}},
        {"Firefox ESR runs", {"firefox-esr"}, {}, {"Firefox"}},
        {"Safari runs", {}, {"com.apple.Safari"}, {"Safari"}},
        {"an unrelated program", {"chromium-helper"}, {"org.chromium.Other"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The registry's three callables supply, in order, the running bundle identifiers, the
        // current time and the running program names.
        auto registry = std::make_shared<RunningAppRegistry>([&] { return c.bundles; }, [] { return fixedNow(); },
                                                             [&] { return c.programs; });
        const auto result = BrowserCacheScanner(env.environment(), registry).scan({}, {});
        // A running browser's caches are still listed; only their selection changes.
        ASSERT_EQ(result.size(), 3u);
        for (const auto& parent : result) {
            // Parents are matched by display name, which is the browser's name.
            const bool heldBack = c.heldBack.contains(parent.displayName);
            EXPECT_EQ(parent.isSelected, !heldBack) << parent.displayName;
            for (const auto& child : parent.children) {
                EXPECT_EQ(child.isSelected, !heldBack) << child.displayName;
                // Held-back children are marked excluded by rule, as well as unselected.
                EXPECT_EQ(child.isExcludedByRule, heldBack) << child.displayName;
            }
        }
    }
}

TEST(BrowserProfiles, TheNamesUsersGaveTheirProfiles)
{
    // Profiles with an empty name or no name are dropped, and " Work " is trimmed to "Work".
    EXPECT_EQ(chromiumProfileNames(R"({"profile":{"info_cache":{"Default":{"name":"Person 1"},"Profile 3":{"name":" Work "},)"
                                   R"("Profile 4":{"name":""},"Profile 5":{}}}})"),
              (std::map<std::string, std::string>{{"Default", "Person 1"}, {"Profile 3", "Work"}}));
    EXPECT_TRUE(chromiumProfileNames("not json").empty());
    // Input that is not JSON, or whose "profile" member is not an object, gives no names.
    EXPECT_TRUE(chromiumProfileNames(R"({"profile":[]})").empty());

    // Keys are profile folder names. The absolute Path is reduced to its last component despite
    // its trailing slash, and the Install section and the profile without a Path are ignored.
    EXPECT_EQ(firefoxProfileNames("[General]\nStartWithLastProfile=1\n\n[Profile1]\nName=work\nIsRelative=1\n"
                                  "Path=ab12.work\n\n[Profile0]\nName=default-esr\nIsRelative=0\n"
                                  "Path=/home/u/.mozilla/firefox/cd34.default-esr/\n[Install1]\nName=not-a-profile\n"
                                  "Path=ef56.install\n[Profile2]\nName=no-path\n"),
              (std::map<std::string, std::string>{{"ab12.work", "work"}, {"cd34.default-esr", "default-esr"}}));
    EXPECT_TRUE(firefoxProfileNames("").empty());
}

TEST_F(BrowserCacheScannerTest, TheCacheHomeMayLieElsewhere)
{
    ormelin::test::FixtureTree elsewhere{{"cache/mozilla/firefox/p/cache2/a", 2 * MiB}};
    auto environment = env.environment();
    // Only cacheHome points elsewhere; the home stays the fixture's.
    environment.cacheHome = elsewhere / "cache";
    auto result = BrowserCacheScanner(environment).scan({}, {});
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].url, elsewhere / "cache/mozilla/firefox/p/cache2");
    // With cacheHome cleared, the elsewhere tree is no longer found, and the home itself holds no
    // browser caches.
    environment.cacheHome.clear();
    EXPECT_TRUE(BrowserCacheScanner(environment).scan({}, {}).empty());
}

TEST_F(BrowserCacheScannerTest, TheCacheHomeFoldersItOwns)
{
    // These are the folders under the cache home that this scanner claims as its own.
    EXPECT_EQ(BrowserCacheScanner::cacheHomeFolders(),
              (std::set<std::string>{"BraveSoftware", "chromium", "google-chrome", "microsoft-edge", "mozilla"}));
}

TEST_F(BrowserCacheScannerTest, CancelledBetweenProfilesThrows)
{
    env.addHome({".cache/google-chrome/A/Cache/a", 2 * MiB});
    env.addHome({".cache/google-chrome/B/Cache/a", 2 * MiB});
    std::stop_source stop;
    int examined = 0;
    auto progress = [&](const std::filesystem::path&) {
        // Stop is requested from inside the first progress report, that is, after the first
        // profile's path.
        if (++examined == 1)
            stop.request_stop();
    };
    EXPECT_THROW(scanner().scan(progress, stop.get_token()), ScanCancelled);
    // Exactly one path was reported, so the check that threw came before the second profile was
    // examined.
    EXPECT_EQ(examined, 1);
}

TEST_F(BrowserCacheScannerTest, CancelledBeforeAnyPathThrows)
{
    std::stop_source stop;
    // The token is already stopped before the scan begins, so the check comes before any path is
    // looked at.
    stop.request_stop();
    EXPECT_THROW(scanner().scan({}, stop.get_token()), ScanCancelled);  // even with nothing installed
}

}  // namespace
}  // namespace ormelin::cleanup
