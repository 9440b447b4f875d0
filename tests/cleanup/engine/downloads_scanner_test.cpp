/*
 * Tests the scanner that offers entries directly under the home Downloads folder that are both
 * large by allocated size and older than a 30-day cutoff (2,592,000 seconds), judging each entry
 * by its own modification time. A fixed clock and a test environment build each fixture, and
 * LocationLog or a lambda records the path passed to the scan's progress callback. The tests also
 * pin down hidden-entry skipping, size ordering, cancellation through a stop token, and an absent
 * folder.
 */
#include <gtest/gtest.h>

#include "cleanup/engine/downloads_scanner.h"
#include "engine_test_support.h"
#include "platform/walker.h"
#include "support/du_size.h"
#include "support/test_environment.h"

namespace ormelin::cleanup {
namespace {

using namespace ormelin::cleanup::test;

using ormelin::test::setModifiedTime;
using ormelin::test::Allocated;
using ormelin::test::FixtureEntry;
using ormelin::test::Sparse;
using ormelin::test::TestEnvironment;

constexpr auto cutoffAge = std::chrono::seconds(2'592'000);

class DownloadsScannerTest : public ::testing::Test {
protected:
    // Pinning "now" makes every age below an exact offset, so entries can sit precisely on the
    // cutoff.
    DownloadsScannerTest() { env.setNow(fixedNow()); }
    DownloadsScanner scanner() { return DownloadsScanner(CleanupCategory::downloads, env.environment()); }
    TestEnvironment env;
};

TEST_F(DownloadsScannerTest, OffersLargeOldEntriesAtTheExactBoundaries)
{
    // Allocated sizes come in whole blocks: these are the nearest ones on each side of
    // 100,000,000 bytes.
    const std::int64_t below = (100'000'000 / block) * block;  // 99,999,744
    const std::int64_t above = below + block;
    struct Case {
        const char* name;
        FixtureEntry::Content content;
        Clock::duration age;
        bool offered;
    };
    const Case cases[] = {
        {"just-below.iso", Allocated{below}, cutoffAge + 1s, false},
        {"just-above.iso", Allocated{above}, cutoffAge + 1s, true},
        {"at-cutoff.iso", Allocated{above}, cutoffAge, false},   // not older than the cutoff
        {"recent.iso", Allocated{2 * above}, 29 * 24h, false},
        {"sparse.iso", Sparse{300'000'000}, 40 * 24h, false},                   // length is not size
    };
    for (const auto& c : cases)
        env.addHome({std::string("Downloads/") + c.name, c.content, fixedNow() - c.age});
    // Guards the premise: if the filesystem allocated anything other than exactly below, the
    // boundary case would prove nothing.
    ASSERT_EQ(platform::allocatedSize(env.home() / "Downloads/just-below.iso"), below);
    env.addHome({"Downloads/.hidden.iso", Allocated{above}, fixedNow() - 40 * 24h});

    LocationLog log;
    auto items = scanner().scan(log.callback(), {});
    // The callback fires once per visible entry, so the five cases count but the hidden file does
    // not.
    EXPECT_EQ(log.paths.size(), std::size(cases));
    EXPECT_EQ(names(items), (std::vector<std::string>{"just-above.iso"}));
    ASSERT_EQ(items.size(), 1u);
    // Offered downloads start unselected.
    EXPECT_FALSE(items[0].isSelected);
    EXPECT_EQ(items[0].kind, JunkNode::Kind::largeOldDownload);
    EXPECT_EQ(items[0].sizeBytes, above);
    // The reported time is the file's own, here one second past the cutoff.
    EXPECT_EQ(items[0].mtime, fixedNow() - cutoffAge - 1s);
}

TEST_F(DownloadsScannerTest, FoldersAreOneItemJudgedByTheirOwnDate)
{
    env.addHome({"Downloads/Project/a.bin", 60'000'000});
    env.addHome({"Downloads/Project/sub/b.bin", Allocated{60'000'000}, fixedNow()});  // recent contents do not count
    // Times are set after the contents are added, because creating entries inside a folder updates
    // its modification time.
    setModifiedTime(env.home() / "Downloads/Project", fixedNow() - 60 * 24h);
    env.addHome({"Downloads/Other/c.bin", Allocated{120'000'000}, fixedNow() - 60 * 24h});
    setModifiedTime(env.home() / "Downloads/Other", fixedNow() - 24h);  // the folder itself is recent
    auto items = scanner().scan({}, {});
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].displayName, "Project");
    // Size covers the whole tree, including the recent sub/b.bin, even though that file's date was
    // ignored.
    EXPECT_EQ(items[0].sizeBytes, ormelin::test::duSize(env.home() / "Downloads/Project"));
}

TEST_F(DownloadsScannerTest, SortsLargestFirstKeepingListingOrderForTies)
{
    const auto old = fixedNow() - 40 * 24h;
    env.addHome({"Downloads/a.iso", Allocated{120'000'000}, old});
    env.addHome({"Downloads/b.iso", Allocated{120'000'000}, old});
    env.addHome({"Downloads/c.iso", Allocated{300'000'000}, old});
    // Directory listing order depends on the platform, so the expected order of the two equal
    // 120,000,000-byte files is read from a real listing rather than assumed.
    std::vector<std::string> tieOrder;
    for (const auto& e : platform::listDirectory(env.home() / "Downloads"))
        if (e.name() != "c.iso")
            tieOrder.push_back(e.name());
    auto items = scanner().scan({}, {});
    EXPECT_EQ(names(items), (std::vector<std::string>{"c.iso", tieOrder[0], tieOrder[1]}));
}

TEST_F(DownloadsScannerTest, CancellingAtANamedEntryEndsTheScan)
{
    for (auto name : {"a.iso", "b.iso", "c.iso"})
        env.addHome({std::string("Downloads/") + name, 4 * KiB});
    const auto first = platform::listDirectory(env.home() / "Downloads").front().path;
    std::stop_source stop;
    std::vector<std::filesystem::path> seen;
    auto cancelAtFirst = [&](const std::filesystem::path& path) {
        seen.push_back(path);
        // Stopping while the first entry is reported must keep the scan from reaching any later
        // entry.
        if (path == first)
            stop.request_stop();
    };
    EXPECT_THROW(scanner().scan(cancelAtFirst, stop.get_token()), ScanCancelled);
    // Only the first entry was reported before the scan threw.
    EXPECT_EQ(seen, std::vector<std::filesystem::path>{first});
}

TEST_F(DownloadsScannerTest, MissingFolderGivesNothing)
{
    LocationLog log;
    EXPECT_TRUE(scanner().scan(log.callback(), {}).empty());
    // A missing folder reports no paths at all, not just an empty result.
    EXPECT_TRUE(log.paths.empty());
}

}  // namespace
}  // namespace ormelin::cleanup
