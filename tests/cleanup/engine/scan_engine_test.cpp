/*
 * Checks ScannerRegistry and ScanEngine. One test covers the registry's fixed list of scanners.
 * Others drive the engine with FakeScanners to check that results are gathered by category with
 * empty ones dropped, that a single failure ends the scan and stops the others, and how progress
 * records are formed. ScanEngine::throttledTo is checked for delivering records on its context
 * object's thread, at most once per interval, always with the latest record, and not after the
 * context is gone. The last two tests run the real registry over a TestEnvironment: no path may be
 * offered in two categories, and cache and log items come under System Junk only.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include <QCoreApplication>
#include <QThread>
#include <QtTest/QTest>

#include "cleanup/engine/scan_engine.h"
#include "cleanup/engine/scanner_registry.h"
#include "engine_test_support.h"
#include "support/test_environment.h"

namespace ormelin::cleanup {
namespace {

using namespace ormelin::cleanup::test;

using ormelin::test::TestEnvironment;

std::shared_ptr<ScanEngine> engineOver(std::vector<std::shared_ptr<JunkScanner>> scanners)
{
    // Wraps the given scanners in a registry. An empty list is allowed.
    return std::make_shared<ScanEngine>(std::make_shared<ScannerRegistry>(std::move(scanners)));
}

TEST(ScannerRegistry, HoldsTheSevenScannersInOrder)
{
    TestEnvironment env;
    ScannerRegistry registry(env.environment(), std::make_shared<RunningAppRegistry>(env.environment()));
    std::vector<CleanupCategory> categories;
    for (const auto& scanner : registry.scanners())
        categories.push_back(scanner->category());
    // The registry's order is fixed, and progress positions follow it.
    EXPECT_EQ(categories, (std::vector<CleanupCategory>{
                              CleanupCategory::systemJunk, CleanupCategory::trashBins,
                              CleanupCategory::mailAttachments, CleanupCategory::xcodeJunk,
                              CleanupCategory::browserCaches, CleanupCategory::downloads,
                              CleanupCategory::languageFiles}));
    // One scanner for each category that is not filled inside another's.
    for (const auto& row : cleanupCategories)
        EXPECT_EQ(std::count(categories.begin(), categories.end(), row.category), row.filledInside ? 0 : 1) << row.name;
    // The set must match exactly, so adding or removing a name breaks this test.
    EXPECT_EQ(ScannerRegistry::neverTouchCaches(),
              (std::set<std::string>{"com.apple.bird", "com.apple.akd", "com.apple.WebKit.PluginCache",
                                     "com.apple.Safari"}));
}

TEST(ScanEngine, CollectsNonEmptyResultsByCategory)
{
    auto engine = engineOver({
        std::make_shared<FakeScanner>(CleanupCategory::systemJunk),
        std::make_shared<FakeScanner>(CleanupCategory::trashBins, std::vector<JunkNode>{leaf("t", 1)}),
        std::make_shared<FakeScanner>(CleanupCategory::downloads, std::vector<JunkNode>{leaf("a", 1), leaf("b", 2)}),
    });
    // The systemJunk scanner returns no nodes, so its category is missing from the map. The
    // downloads nodes keep the order the scanner returned them in.
    auto result = engine->scan({});
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result.at(CleanupCategory::trashBins).size(), 1u);
    EXPECT_EQ(names(result.at(CleanupCategory::downloads)), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(engineOver({})->scan({}).empty());
}

TEST(ScanEngine, OneFailureFailsTheScanAndStopsTheOthers)
{
    auto waiting = std::make_shared<FakeScanner>(CleanupCategory::browserCaches, std::vector<JunkNode>{leaf("w", 1)});
    // This scanner is never released, so its scan can only end through a stop request.
    waiting->waitForRelease = true;
    auto failing = std::make_shared<FakeScanner>(CleanupCategory::xcodeJunk);
    failing->error = "Disk on fire.";
    auto engine = engineOver({
        std::make_shared<FakeScanner>(CleanupCategory::trashBins, std::vector<JunkNode>{leaf("t", 1)}),
        std::make_shared<FakeScanner>(CleanupCategory::downloads, std::vector<JunkNode>{leaf("d", 1)}),
        waiting,
        failing,
    });
    try {
        // The engine ends only if the failing scanner's error leads to a stop request for the
        // others. The failure's message is passed on unchanged as a std::runtime_error.
        engine->scan({});
        FAIL() << "the scan should have failed";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Disk on fire.");
    }
    // sawStop is set only when the stop came before any release, so the waiting scanner was
    // cancelled and did not finish.
    EXPECT_TRUE(waiting->sawStop);
}

TEST(ScanEngine, ProgressNamesTheReportingScannerAndItsPosition)
{
    auto trash = std::make_shared<FakeScanner>(CleanupCategory::trashBins);
    trash->locations = {"/home/u/.local/share/Trash"};
    auto junk = std::make_shared<FakeScanner>(CleanupCategory::systemJunk);
    junk->locations = {"/home/u/Library/Caches/a", "/home/u/Library/Caches/b"};
    auto engine = engineOver({junk, trash, std::make_shared<FakeScanner>(CleanupCategory::downloads)});

    std::vector<ScanProgress> records;
    // One record is made for each location reported, three in all. The scanners may report from
    // different threads, so the records are sorted by path before checking.
    engine->scan([&](const ScanProgress& p) { records.push_back(p); });
    ASSERT_EQ(records.size(), 3u);
    std::sort(records.begin(), records.end(),
              [](const ScanProgress& a, const ScanProgress& b) { return a.currentPath < b.currentPath; });
    // The third field is the reporting scanner's position in the registry (junk 0, trash 1), and
    // the fourth is the number of scanners, 3.
    EXPECT_EQ(records[0], (ScanProgress{"/home/u/.local/share/Trash", CleanupCategory::trashBins, 1, 3}));
    EXPECT_EQ(records[1], (ScanProgress{"/home/u/Library/Caches/a", CleanupCategory::systemJunk, 0, 3}));
}

// A location longer than the system names at once shows as its last components: a walk
// far below PATH_MAX reports every entry, and the whole path each time would cost the scan
// more than the walk.
TEST(ScanEngine, ProgressOfAPathLongerThanPathMaxShowsItsEnd)
{
    const std::string folder(200, 'c');
    std::string deep = "/home/u/.local/state";
    // 200-character components are appended until the path is longer than PATH_MAX. The file name
    // then makes the path one component longer still.
    while (deep.size() <= PATH_MAX)
        deep += "/" + folder;
    deep += "/x.log";
    auto junk = std::make_shared<FakeScanner>(CleanupCategory::systemJunk);
    junk->locations = {deep};
    std::vector<ScanProgress> records;
    engineOver({junk})->scan([&](const ScanProgress& p) { records.push_back(p); });
    ASSERT_EQ(records.size(), 1u);
    const auto& shown = records[0].currentPath;
    // The shown path starts with an ellipsis and a slash, followed by whole components.
    EXPECT_TRUE(shown.starts_with("\u2026/" + folder + "/")) << shown.substr(0, 40);
    EXPECT_TRUE(shown.ends_with("/" + folder + "/x.log"));
    // The bound allows PATH_MAX bytes of path plus room for the ellipsis prefix.
    EXPECT_LE(shown.size(), std::size_t(PATH_MAX) + 4);
}

TEST(ScanEngine, ThrottledRecordsRunOnTheContextThreadWhileItLives)
{
    auto scanner = std::make_shared<FakeScanner>(CleanupCategory::trashBins);
    scanner->locations = {"/a", "/b"};
    auto engine = engineOver({scanner});

    // The context is created on the test thread, which is the application thread, so deliveries
    // belong there.
    auto context = std::make_unique<QObject>();
    std::vector<std::string> delivered;
    bool onContextThread = true;
    auto progress = ScanEngine::throttledTo(context.get(), 1ms, [&](const ScanProgress& p) {
        onContextThread = onContextThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        delivered.push_back(p.currentPath);
    });
    // The scan runs on a separate thread. After join, nothing has been delivered, because records
    // are queued to the context and only run when its thread processes events, as qWaitFor does.
    std::thread worker([&] { engine->scan(progress); });
    worker.join();
    EXPECT_TRUE(delivered.empty());  // queued, not called on the scanning thread
    EXPECT_TRUE(QTest::qWaitFor([&] { return !delivered.empty() && delivered.back() == "/b"; }, 10'000));
    // /a and /b were both offered before the first delivery, so only the later one arrives.
    EXPECT_EQ(delivered, (std::vector<std::string>{"/b"}));  // both came before the first delivery
    EXPECT_TRUE(onContextThread);

    // Records that arrive once the context is gone are dropped.
    std::thread late([&] { engine->scan(progress); });
    late.join();
    context.reset();
    QTest::qWait(20);  // nothing is to come: time for a delivery, were one on its way
    EXPECT_EQ(delivered.size(), 1u);
}

// Bursts of records, each offered in one go: every burst reaches the context once, with its
// last record, and never sooner than an interval after the delivery before.
TEST(ScanEngine, ThrottledRecordsComeOncePerIntervalWithTheLastFigure)
{
    using Clock = std::chrono::steady_clock;
    constexpr auto interval = 40ms;
    struct Case {
        const char* name;
        std::vector<int> bursts;  // records in each burst
    };
    const Case cases[] = {
        {"one record", {1}},
        {"a burst of many", {20'000}},
        {"bursts one after another", {3, 20'000, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QObject context;
        std::vector<std::pair<std::string, Clock::time_point>> delivered;
        auto progress = ScanEngine::throttledTo(&context, interval, [&](const ScanProgress& p) {
            delivered.emplace_back(p.currentPath, Clock::now());
        });
        std::vector<std::string> lasts;
        int offered = 0;
        for (int size : c.bursts) {
            for (int i = 0; i < size; ++i)
                progress(ScanProgress{.currentPath = std::to_string(++offered), .totalCategories = 1});
            lasts.push_back(std::to_string(offered));
            // The loop waits for each burst's delivery before offering the next one, so each burst
            // yields exactly one delivery.
            ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == lasts.size(); }, 10'000));
        }
        QTest::qWait(int(2 * interval.count()));  // nothing more is to come: two intervals for it
        std::vector<std::string> paths;
        for (const auto& [path, when] : delivered)
            paths.push_back(path);
        EXPECT_EQ(paths, lasts);
        // Consecutive deliveries must be at least one interval apart, with 1 ms of slack.
        for (std::size_t i = 1; i < delivered.size(); ++i)
            EXPECT_GE(delivered[i].second - delivered[i - 1].second, interval - 1ms);
    }
}

// A scanning thread that reports without a pause while the context's loop runs: the records
// come at most once per interval, and the last one comes.
TEST(ScanEngine, ThrottledRecordsFromARunningScanAreBoundedByTheInterval)
{
    using Clock = std::chrono::steady_clock;
    constexpr auto interval = 25ms;
    QObject context;
    std::vector<std::string> delivered;
    auto progress = ScanEngine::throttledTo(&context, interval,
                                            [&](const ScanProgress& p) { delivered.push_back(p.currentPath); });
    std::atomic<bool> done{false};
    const auto start = Clock::now();
    std::thread worker([&] {
        // The worker offers 300,000 records without pausing while the test thread's event loop
        // delivers them.
        for (int i = 1; i <= 300'000; ++i)
            progress(ScanProgress{.currentPath = std::to_string(i), .totalCategories = 1});
        done = true;
    });
    // The wait ends only once the worker is done and the very last record, "300000", has been
    // delivered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done && !delivered.empty() && delivered.back() == "300000"; }, 30'000));
    const auto elapsed = Clock::now() - start;
    worker.join();
    // elapsed / interval counts whole intervals. For example, 1 s at 25 ms allows at most 40 + 1 =
    // 41 deliveries.
    EXPECT_LE(double(delivered.size()), double(elapsed / interval) + 1);
}

// Browser caches lie inside cache folders; the more specific category, Browser Caches,
// keeps them, so no path (nor anything inside it) is listed in two categories.
TEST(ScanEngine, APathIsOfferedInOneCategoryOnly)
{
    struct Case {
        const char* what;
        std::vector<ormelin::test::FixtureEntry> junk;  // below home
        std::vector<const char*> userCaches;             // System Junk's cache items
        std::vector<const char*> browserCaches;
    };
    // Under the Linux cache home, the Chrome Cache and Firefox cache2 folders belong to Browser
    // Caches, and only pip is a System Junk cache item. In the macOS-style folder, the Chrome,
    // Firefox Profiles and Edge folders belong to Browser Caches, and only com.example.app is a
    // System Junk cache item.
    const std::vector<Case> cases{
        {"the Linux cache home",
         {{".cache/google-chrome/Default/Cache/a", 4 * MiB},
          {".cache/google-chrome/Default/GPUCache/a", 2 * MiB},
          {".cache/mozilla/firefox/p.default/cache2/a", 3 * MiB},
          {".cache/mozilla/firefox/p.default/startupCache/a", 2 * MiB},
          {".cache/pip/a", 2 * MiB}},
         {".cache/pip"},
         {".cache/google-chrome/Default/Cache", ".cache/mozilla/firefox/p.default/cache2"}},
        {"the macOS-style cache folder",
         {{"Library/Caches/Google/Chrome/Default/a", 4 * MiB},
          {"Library/Caches/Google/Drive/a", 2 * MiB},
          {"Library/Caches/Firefox/Profiles/p.default/a", 3 * MiB},
          {"Library/Caches/Microsoft Edge/Default/a", 2 * MiB},
          {"Library/Caches/com.example.app/a", 2 * MiB}},
         {"Library/Caches/com.example.app"},
         {"Library/Caches/Google/Chrome", "Library/Caches/Firefox/Profiles", "Library/Caches/Microsoft Edge"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestEnvironment env;
        for (const auto& entry : c.junk)
            env.addHome(entry);
        // This uses the real registry, with no running applications.
        ScanEngine engine(std::make_shared<ScannerRegistry>(env.environment(), nothingRunning()));
        auto result = engine.scan({});
        std::map<CleanupCategory, std::vector<std::filesystem::path>> leaves;
        // Collects each category's leaf paths relative to home.
        std::function<void(CleanupCategory, const JunkNode&)> collect = [&](CleanupCategory category,
                                                                           const JunkNode& node) {
            if (node.isLeaf())
                leaves[category].push_back(node.url.lexically_relative(env.home()));
            for (const auto& child : node.children)
                collect(category, child);
        };
        for (const auto& [category, nodes] : result)
            for (const auto& node : nodes)
                collect(category, node);
        for (auto& [category, paths] : leaves)
            std::sort(paths.begin(), paths.end());
        auto expected = [](std::vector<const char*> paths) {
            std::vector<std::filesystem::path> out(paths.begin(), paths.end());
            std::sort(out.begin(), out.end());
            return out;
        };
        EXPECT_EQ(leaves[CleanupCategory::systemJunk], expected(c.userCaches));
        EXPECT_EQ(leaves[CleanupCategory::browserCaches], expected(c.browserCaches));
        for (const auto& [category, paths] : leaves)
            for (const auto& [other, otherPaths] : leaves)
                for (const auto& a : paths)
                    for (const auto& b : otherPaths)
                        if (category != other) {
                            // Paths from different categories must be disjoint. lexically_relative
                            // gives "." for equal paths and a path without ".." when b lies inside
                            // a, and both of those fail. Only a path leading out through "..", or
                            // an empty one, passes.
                            const auto relative = b.lexically_relative(a);
                            EXPECT_TRUE(relative.empty() || *relative.begin() == "..") << a << " holds " << b;
                        }
    }
}

TEST(ScanEngine, DefaultRegistryNeverReportsCacheOrLogCategories)
{
    TestEnvironment env;
    env.addHome({"Library/Caches/com.example.a/x", 2 * MiB});
    env.addHome({"Library/Logs/big.log", 2 * MiB});
    env.addHome({".local/share/Trash/files/x", 2 * MiB});
    // The running-application registry is built the same way as nothingRunning(): no applications
    // at the fixed moment.
    ScanEngine engine(std::make_shared<ScannerRegistry>(
        env.environment(), std::make_shared<RunningAppRegistry>([] { return std::vector<std::string>{}; },
                                                                [] { return fixedNow(); })));
    std::mutex mutex;
    std::vector<ScanProgress> records;
    // Records are collected under a mutex because scanners may report from several threads.
    auto result = engine.scan([&](const ScanProgress& p) {
        std::lock_guard lock(mutex);
        records.push_back(p);
    });
    // Only System Junk and Trash Bins have items. The cache and the log each come as a group under
    // System Junk, so userCaches and userLogs never appear in the result or in progress.
    EXPECT_EQ(result.size(), 2u);
    EXPECT_TRUE(result.contains(CleanupCategory::systemJunk));
    EXPECT_TRUE(result.contains(CleanupCategory::trashBins));
    EXPECT_EQ(result.at(CleanupCategory::systemJunk).size(), 2u);  // the cache group and the log group
    for (const auto& record : records) {
        // Each record counts the seven scanners, and Trash Bins always reports from position 1.
        EXPECT_EQ(record.totalCategories, 7);
        EXPECT_NE(record.currentCategory, CleanupCategory::userCaches);
        EXPECT_NE(record.currentCategory, CleanupCategory::userLogs);
        if (record.currentCategory == CleanupCategory::trashBins) {
            EXPECT_EQ(record.categoriesScanned, 1);
        }
    }
}

}  // namespace
}  // namespace ormelin::cleanup
