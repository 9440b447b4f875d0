#include <gtest/gtest.h>

#include "cleanup/engine/browser_cache_scanner.h"
#include "engine_test_support.h"
#include "platform/walker.h"
#include "support/test_environment.h"

namespace ormelin::cleanup::test {
namespace {

using ormelin::test::TestEnvironment;

constexpr std::int64_t block = 4 * KiB;

class BrowserCacheScannerTest : public ::testing::Test {
protected:
    BrowserCacheScannerTest() { env.setNow(fixedNow()); }
    BrowserCacheScanner scanner() { return BrowserCacheScanner(env.environment()); }
    TestEnvironment env;
};

TEST_F(BrowserCacheScannerTest, NoBrowsersNoNodesNoProgress)
{
    LocationLog log;
    EXPECT_TRUE(scanner().scan(log.callback(), {}).empty());
    EXPECT_TRUE(log.paths.empty());
    EXPECT_EQ(scanner().category(), CleanupCategory::browserCaches);
}

TEST_F(BrowserCacheScannerTest, ThresholdAndGrouping)
{
    const std::int64_t below = (1'000'000 / block) * block;  // 999,424: nearest block size under 1,000,000
    const std::int64_t above = below + block;
    // Chrome: only the second path qualifies, so it is the parent's location.
    env.addHome({"Library/Caches/Google/Chrome/x", below});
    env.addHome({"Library/Application Support/Google/Chrome/Default/Cache/x", above});
    // Safari: both paths qualify and share one last component.
    env.addHome({"Library/Containers/com.apple.Safari/Data/Library/Caches/com.apple.Safari/x", 2 * MiB});
    env.addHome({"Library/Caches/com.apple.Safari/x", 2 * MiB});
    // Firefox: below the threshold only.
    env.addHome({"Library/Caches/Firefox/Profiles/x", below});

    LocationLog log;
    auto result = scanner().scan(log.callback(), {});
    EXPECT_EQ(log.paths.size(), 5u);
    ASSERT_EQ(names(result), (std::vector<std::string>{"Safari", "Chrome"}));

    const auto& safari = result[0];
    ASSERT_EQ(safari.children.size(), 2u);
    EXPECT_EQ(safari.children[0].displayName, "Safari \u2014 com.apple.Safari");
    EXPECT_EQ(safari.children[1].displayName, "Safari \u2014 com.apple.Safari");
    EXPECT_NE(safari.children[0].url, safari.children[1].url);
    EXPECT_EQ(safari.url, safari.children[0].url);

    const auto& chrome = result[1];
    ASSERT_EQ(chrome.children.size(), 1u);
    EXPECT_EQ(chrome.children[0].displayName, "Chrome \u2014 Cache");
    EXPECT_EQ(chrome.url, env.home() / "Library/Application Support/Google/Chrome/Default/Cache");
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

TEST_F(BrowserCacheScannerTest, CancelledBeforeAnyPathThrows)
{
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(scanner().scan({}, stop.get_token()), ScanCancelled);  // even with nothing installed
}

}  // namespace
}  // namespace ormelin::cleanup::test
