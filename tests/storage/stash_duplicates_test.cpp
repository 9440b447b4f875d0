/*
 * Tests for the duplicate finder. DuplicatesScanner scans a test home and reports files of equal
 * content as items sharing a group key. ContentPartition and its samplers compare listed
 * candidates, either side by side in chunks or by digest. ContentDigest hashes content in which
 * zeros may arrive as runs or holes. Each test writes files into a fresh TestEnvironment home or
 * FixtureTree, runs one of these, and checks the groups and keys against test::sha256Hex or
 * ContentDigest. Some tests change files after listing to check that such files are left out.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>
#include <set>
#include <span>

#include "stash_fixtures.h"
#include "storage/content_digest.h"
#include "storage/content_partition.h"
#include "storage/content_sampler.h"
#include "storage/duplicates_scanner.h"
#include "support/test_environment.h"

namespace ormelin::storage {
namespace {

using ormelin::test::KiB;
using ormelin::test::MiB;

// One file for a table-driven case, written with test::writeBytes under the home; `allocated` lets
// two files hold equal bytes yet differ in reserved size.
struct File {
    std::string path;  // home-relative
    std::string content;
    std::int64_t allocated = 0;  // reserve at least this much (0: as written)
};

// The groups found comparing side by side (the files opened and read through a ring, and
// without one) and by digest (as for more files than are kept open), in chunks small enough
// that the files span several.
std::vector<std::pair<std::string, std::vector<ContentGroup>>> groupsEachWay(const std::vector<ContentCandidate>& files)
{
    std::vector<std::pair<std::string, std::vector<ContentGroup>>> out;
    ContentPartition partition;
    // Chunks of 64 KiB make the callers' files span many chunks: a 700 KiB file spans 700 / 64 ≈
    // 11 of them, and an 8 MiB file spans 128.
    partition.chunkBytes = 64 * KiB;
    out.emplace_back("side by side", partition.groups(files));
    // The second run differs from the first only in this Buffers, whose StatBatch is built with
    // false; the label ties that argument to the ring-less path.
    ContentPartition::Buffers noRing;
    noRing.ring = std::make_unique<platform::StatBatch>(false);
    out.emplace_back("side by side, without a ring", partition.groups(files, {}, &noRing));
    // The partition is reused, so this must follow the two side-by-side runs; with at most one
    // open file, any group of two or more is compared by digest.
    partition.maxOpenFiles = 1;
    out.emplace_back("by digest", partition.groups(files));
    return out;
}

// The scan result as (home-relative path, group key) pairs.
std::vector<std::pair<std::string, std::string>> scanGroups(const ormelin::test::TestEnvironment& env,
                                                            const DuplicatesScanner& scanner = {})
{
    std::vector<std::pair<std::string, std::string>> out;
    // A missing group key becomes "-", so an item reported without a key shows up in comparisons
    // instead of being dropped silently.
    for (const auto& item : scanner.scan(env.environment()))
        out.emplace_back(item.url.lexically_relative(env.home()).native(), item.groupKey.value_or("-"));
    return out;
}

TEST(StashDuplicates, GroupsFilesWithTheSameContent)
{
    // a and b have the same length but are used as different contents, so size alone cannot group
    // them.
    const std::string a = test::patternBytes(100'000, 1);
    const std::string b = test::patternBytes(100'000, 2);
    const std::string big = test::patternBytes(3 * MiB, 3);
    std::string bigTailDiffers = big;
    // Flipping one bit of the last byte keeps the length and the first MiB equal, so only a
    // comparison that reaches the end can tell them apart.
    bigTailDiffers.back() ^= 1;
    std::string bigMiddleDiffers = big;
    // The offset MiB + MiB / 2 = 1,572,864 lies past the first MiB and far from the end, so
    // neither a head nor a tail sample sees the change.
    bigMiddleDiffers[MiB + MiB / 2] ^= 1;
    // 60 KiB is expected to be ignored and 64 KiB reported, which places the scanner's smallest
    // size between the two.
    const std::string small = test::patternBytes(60 * KiB, 4);
    const std::string at = test::patternBytes(64 * KiB, 5);

    struct Case {
        const char* name;
        std::vector<File> files;
        std::vector<std::pair<std::string, std::string>> expected;
    };
    // EXPECT_EQ compares these lists in order, so each expected list also fixes the order in which
    // the scanner reports members of a group.
    const Case cases[] = {
        {"two copies, Desktop before Documents",
         {{"Documents/a.bin", a}, {"Desktop/a copy.bin", a}},
         {{"Desktop/a copy.bin", test::sha256Hex(a)}, {"Documents/a.bin", test::sha256Hex(a)}}},
        {"equal first MiB, different end",
         {{"Documents/x.bin", big}, {"Documents/y.bin", bigTailDiffers}}, {}},
        {"equal first MiB and end, different middle",
         {{"Documents/x.bin", big}, {"Documents/y.bin", bigMiddleDiffers}}, {}},
        {"large copies",
         {{"Documents/x.bin", big}, {"Downloads/y.bin", big}},
         {{"Downloads/y.bin", test::sha256Hex(big)}, {"Documents/x.bin", test::sha256Hex(big)}}},
        {"same content, different allocation",
         {{"Documents/a.bin", a}, {"Documents/b.bin", a, 256 * KiB}}, {}},
        {"below the smallest size", {{"Documents/s1.bin", small}, {"Documents/s2.bin", small}}, {}},
        {"at the smallest size",
         {{"Documents/s1.bin", at}, {"Documents/s2.bin", at}},
         {{"Documents/s1.bin", test::sha256Hex(at)}, {"Documents/s2.bin", test::sha256Hex(at)}}},
        {"three of one size, two equal",
         {{"Documents/1.bin", a}, {"Documents/2.bin", b}, {"Documents/3.bin", a}},
         {{"Documents/1.bin", test::sha256Hex(a)}, {"Documents/3.bin", test::sha256Hex(a)}}},
        {"hidden, packaged, too deep or outside the roots",
         {{"Documents/.hidden/a.bin", a},
          {"Documents/Tool.app/Contents/a.bin", a},
          {"Documents/1/2/3/4/5/6/7/8/a.bin", a},
          {"Pictures/a.bin", a},
          {"Documents/a.bin", a}},
         {}},
        {"empty content with reserved blocks", {{"Documents/e1", "", 128 * KiB}, {"Documents/e2", "", 128 * KiB}}, {}},
    };
    // Each case gets a new environment, so files from one case cannot pair with files from
    // another.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ormelin::test::TestEnvironment env;
        for (const auto& f : c.files)
            test::writeBytes(env.home() / f.path, f.content, f.allocated);
        EXPECT_EQ(scanGroups(env), c.expected);
    }
}

// More files of one size than are compared side by side are sampled first (their first and
// last bytes), the others compared with their last bytes first: either way the groups are
// those of a byte comparison.
TEST(StashDuplicates, ManyFilesOfOneSize)
{
    // Every file here is 80 KiB, so size never separates them. Both counts are run so the paths
    // described above can be reached at a small and a larger count.
    for (int files : {6, 40}) {
        SCOPED_TRACE(files);
        ormelin::test::TestEnvironment env;
        const std::string base = test::patternBytes(80 * KiB, 90);
        std::vector<std::pair<std::string, std::string>> expected;
        for (int i = 0; i < files; ++i) {
            std::string content = test::patternBytes(80 * KiB, 100 + unsigned(i));
            // Kind 1 and kind 2 differ from base by one byte XOR char(1 + i). For i < 40 that mask
            // is nonzero and different for each i, so no two varied files are equal. For example,
            // i = 1 flips the last byte by 1 and i = 4 flips it by 5.
            if (i % 3 == 1)
                content = base, content.back() ^= char(1 + i);  // differs from the others in its last byte
            else if (i % 3 == 2)
                content = base, content[40 * KiB] ^= char(1 + i);  // in its middle
            const auto name = "Documents/f" + std::to_string(100 + i);
            test::writeBytes(env.home() / name, content);
            // Copies fall at i = 0, 5, 10, …; with 6 files that gives two pairs, and with 40 files
            // eight pairs.
            if (i % 5 == 0) {  // a copy, of each kind in turn
                test::writeBytes(env.home() / (name + "-copy"), content);
                expected.emplace_back(name, test::sha256Hex(content));
                expected.emplace_back(name + "-copy", test::sha256Hex(content));
            }
        }
        auto got = scanGroups(env);
        // Both sides are sorted because only membership and keys are checked here, not report
        // order.
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
    }
}

TEST(StashDuplicates, ItemsCarryTheirSizeDatesAndCategory)
{
    ormelin::test::TestEnvironment env;
    const std::string a = test::patternBytes(100'000, 7);
    test::writeBytes(env.home() / "Desktop/a.bin", a);
    test::writeBytes(env.home() / "Documents/a.bin", a);
    auto items = DuplicatesScanner{}.scan(env.environment());
    ASSERT_EQ(items.size(), 2u);
    for (const auto& item : items) {
        EXPECT_EQ(item.category, ClutterCategory::duplicates);
        // The size reported is the allocated size on disk, as read through test::allocatedOf, not
        // the content length.
        EXPECT_EQ(item.sizeBytes, test::allocatedOf(item.url));
        EXPECT_EQ(item.id, item.url.native());
        EXPECT_TRUE(item.modified && item.lastAccessed);
        ASSERT_TRUE(item.groupKey);
        // 64 characters is the length of a hex-encoded SHA-256 digest: 32 bytes at two characters
        // each.
        EXPECT_EQ(item.groupKey->size(), 64u);
    }
}

TEST(StashDuplicates, OrderBySizeThenKey)
{
    ormelin::test::TestEnvironment env;
    // Two groups of 500,000 bytes and one of 2,000,000: the big one first, then by key.
    const std::string big = test::patternBytes(2'000'000, 10);
    std::vector<std::string> mids;
    // Seeds 11 and 12 give the two 500,000-byte contents; the loop stops once two are held.
    for (unsigned seed = 11; mids.size() < 2; ++seed)
        mids.push_back(test::patternBytes(500'000, seed));
    for (int copy = 0; copy < 2; ++copy) {
        test::writeBytes(env.home() / ("Documents/big" + std::to_string(copy)), big);
        for (std::size_t m = 0; m < mids.size(); ++m)
            test::writeBytes(env.home() / ("Documents/mid" + std::to_string(m) + "-" + std::to_string(copy)), mids[m]);
    }
    auto items = DuplicatesScanner{}.scan(env.environment());
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(*items[0].groupKey, test::sha256Hex(big));
    EXPECT_EQ(*items[1].groupKey, test::sha256Hex(big));
    // Items 2 and 4 start the two 500,000-byte groups, so the group with the lower key must come
    // first; items 2 and 3 must be one group.
    EXPECT_LT(*items[2].groupKey, *items[4].groupKey);
    EXPECT_EQ(*items[2].groupKey, *items[3].groupKey);
    // Sizes never increase along the whole report, groups of equal size included.
    for (std::size_t i = 1; i < items.size(); ++i)
        EXPECT_GE(items[i - 1].sizeBytes, items[i].sizeBytes);
}

TEST(StashDuplicates, OneDigestAtTwoSizesMakesTwoGroupsWithOneKey)
{
    ormelin::test::TestEnvironment env;
    const std::string a = test::patternBytes(100'000, 20);
    test::writeBytes(env.home() / "Documents/p1", a);
    test::writeBytes(env.home() / "Documents/p2", a);
    // The q files reserve 512 KiB, so they are larger on disk than the p files. The same bytes
    // therefore form two groups, one per size, each keyed by the SHA-256 of a.
    test::writeBytes(env.home() / "Documents/q1", a, 512 * KiB);
    test::writeBytes(env.home() / "Documents/q2", a, 512 * KiB);
    auto items = DuplicatesScanner{}.scan(env.environment());
    ASSERT_EQ(items.size(), 4u);
    // The larger q group comes first, which puts p1 at index 2 after q1 and q2.
    EXPECT_EQ(items[0].url.filename(), "q1");
    EXPECT_EQ(items[2].url.filename(), "p1");
    for (const auto& item : items)
        EXPECT_EQ(*item.groupKey, test::sha256Hex(a));
    EXPECT_GT(items[0].sizeBytes, items[2].sizeBytes);
}

TEST(StashDuplicates, LinksAndOneFileUnderTwoNames)
{
    struct Case {
        const char* name;
        bool thirdCopy;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"hard link and symbolic link only", false, {}},
        {"hard link plus a real copy", true, {"Documents/a.bin", "Documents/z copy.bin"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ormelin::test::TestEnvironment env;
        const std::string a = test::patternBytes(100'000, 30);
        test::writeBytes(env.home() / "Documents/a.bin", a);
        // The hard link gives one file a second name, and the symlink points to a.bin relative to
        // its own folder. Neither is expected to count as a copy of a.bin.
        ASSERT_EQ(::link((env.home() / "Documents/a.bin").c_str(), (env.home() / "Documents/hard.bin").c_str()), 0);
        ASSERT_EQ(::symlink("a.bin", (env.home() / "Documents/soft.bin").c_str()), 0);
        if (c.thirdCopy)
            test::writeBytes(env.home() / "Documents/z copy.bin", a);
        std::vector<std::string> got;
        for (const auto& [path, key] : scanGroups(env))
            got.push_back(path);
        // "Documents/z copy.bin" sorts after both "Documents/a.bin" and "Documents/hard.bin"
        // because 'z' follows 'a' and 'h', so it is last after sorting.
        std::sort(got.begin(), got.end());
        if (c.thirdCopy) {
            // exactly one of the two names of the linked file, and the copy
            ASSERT_EQ(got.size(), 2u);
            EXPECT_EQ(got[1], "Documents/z copy.bin");
            // Which name of the linked file is kept is not fixed, so either is accepted.
            EXPECT_TRUE(got[0] == "Documents/a.bin" || got[0] == "Documents/hard.bin");
        } else {
            EXPECT_EQ(got, c.expected);
        }
    }
}

TEST(StashDuplicates, UnreadableCopiesAndOddNames)
{
    ormelin::test::TestEnvironment env;
    const std::string a = test::patternBytes(100'000, 40);
    const std::string b = test::patternBytes(100'000, 41);
    // The odd name holds escaped bytes that are written into the path as they stand.
    const std::string odd = "Documents/\xe9t\xe9.bin";
    test::writeBytes(env.home() / "Documents/a1.bin", a);
    test::writeBytes(env.home() / "Documents/a2.bin", a);
    test::writeBytes(env.home() / odd, b);
    test::writeBytes(env.home() / "Documents/b2.bin", b);
    ::mkfifo((env.home() / "Documents/pipe.bin").c_str(), 0644);
    if (ormelin::test::permissionsEnforced())
        ::chmod((env.home() / "Documents/a2.bin").c_str(), 0);
    auto got = scanGroups(env);
    ::chmod((env.home() / "Documents/a2.bin").c_str(), 0644);
    std::vector<std::string> paths;
    for (const auto& [path, key] : got)
        paths.push_back(path);
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> expected = {"Documents/b2.bin", odd};
    if (!ormelin::test::permissionsEnforced())
        expected = {"Documents/a1.bin", "Documents/a2.bin", "Documents/b2.bin", odd};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(paths, expected);
    ::unlink((env.home() / odd).c_str());  // the temporary folder's own cleanup cannot name it
}

// Rewrites a file in place with `content` (same length) and puts its modification time back,
// as some tools do; waits until the change time differs from before, which it does at the
// next tick of the file system's clock.
void rewriteKeepingModifiedTime(const std::filesystem::path& path, const std::string& content)
{
    struct ::stat before;
    // The times are taken before writing so they can be put back, and so the change time can be
    // compared afterwards.
    ASSERT_EQ(::lstat(path.c_str(), &before), 0);
    // A ten-second limit turns a file-system clock that never advances into a failure instead of
    // an endless loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        // The write starts at offset 0 and has the same length, so the file size stays the same
        // and only the bytes change.
        ASSERT_EQ(::pwrite(fd, content.data(), content.size(), 0), ssize_t(content.size()));
        const struct ::timespec times[2] = {before.st_atim, before.st_mtim};
        // futimens restores the access and modification times, but setting times also moves the
        // change time to now, which is what the loop waits to see differ.
        ASSERT_EQ(::futimens(fd, times), 0);
        ::close(fd);
        struct ::stat after;
        ASSERT_EQ(::lstat(path.c_str(), &after), 0);
        // The modification time must read back exactly as it was, so only the change time gives
        // the rewrite away.
        ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        // If the change time still equals the old one, the clock has not ticked; the loop writes
        // again until it does.
        if (after.st_ctim.tv_sec != before.st_ctim.tv_sec || after.st_ctim.tv_nsec != before.st_ctim.tv_nsec)
            return;
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
    }
}

// A copy replaced or rewritten after its content was compared leaves the group: the path no
// longer holds what was compared, and keeping it could let Smart Select trash the only copy.
TEST(StashDuplicates, MembersChangedBeforeReportingAreDropped)
{
    const std::string a = test::patternBytes(300 * KiB, 70);
    std::string other = a;
    // other differs from a at 150 KiB, inside the 300 KiB file, so a renamed-over copy has the
    // same size but different bytes.
    other[150 * KiB] ^= 1;
    enum class Change { none, renamedOver, rewrittenInPlace, renamedOverWithSameBytes };
    struct Case {
        const char* name;
        int copies;
        Change change;  // done to the last copy
        std::vector<std::string> expected;
    };
    // In a pair, losing one member leaves a group of one, which is not reported. With three
    // copies, the two untouched copies remain a group.
    const Case cases[] = {
        {"unchanged", 2, Change::none, {"Documents/c0.bin", "Documents/c1.bin"}},
        {"pair, one renamed over", 2, Change::renamedOver, {}},
        {"pair, one rewritten with its time put back", 2, Change::rewrittenInPlace, {}},
        {"pair, one renamed over by the same bytes", 2, Change::renamedOverWithSameBytes, {}},
        {"three, one renamed over", 3, Change::renamedOver, {"Documents/c0.bin", "Documents/c1.bin"}},
        {"three, one rewritten with its time put back", 3, Change::rewrittenInPlace,
         {"Documents/c0.bin", "Documents/c1.bin"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ormelin::test::TestEnvironment env;
        for (int i = 0; i < c.copies; ++i)
            test::writeBytes(env.home() / ("Documents/c" + std::to_string(i) + ".bin"), a);
        // The change is always made to the last copy, c1 or c2, so the untouched copies are c0 and
        // c1.
        const auto last = env.home() / ("Documents/c" + std::to_string(c.copies - 1) + ".bin");
        DuplicatesScanner scanner;
        int calls = 0;
        // The hook receives the paths of one group before it is reported. It must run once, with
        // every copy in that group.
        scanner.beforeReport = [&](const std::vector<std::filesystem::path>& paths) {
            ++calls;
            EXPECT_EQ(paths.size(), std::size_t(c.copies));
            const auto temporary = env.home() / "Documents/.c.tmp";
            switch (c.change) {
            case Change::none:
                break;
            case Change::renamedOver:
            case Change::renamedOverWithSameBytes:
                // The new content is written beside the target and renamed onto it, so the path
                // names a different file from the one that was compared.
                test::writeBytes(temporary, c.change == Change::renamedOver ? other : a);
                ASSERT_EQ(::rename(temporary.c_str(), last.c_str()), 0);
                break;
            case Change::rewrittenInPlace:
                rewriteKeepingModifiedTime(last, other);
                break;
            }
        };
        std::vector<std::string> got;
        for (const auto& [path, key] : scanGroups(env, scanner)) {
            got.push_back(path);
            // Members that survive keep the key of the compared content, a.
            EXPECT_EQ(key, test::sha256Hex(a));
        }
        std::sort(got.begin(), got.end());
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(got, c.expected);
    }
}

// Every strategy of comparing content must give the same groups.
TEST(StashContentPartition, SideBySideAndByDigestAgree)
{
    ormelin::test::FixtureTree t;
    const std::string x = test::patternBytes(700 * KiB, 50);
    std::string xEnd = x;
    // xEnd and xStart differ from x only in the top bit of their last or first byte, so they split
    // from x late or early in a comparison.
    xEnd.back() ^= 0x80;
    std::string xStart = x;
    xStart.front() ^= 0x80;
    struct Case {
        const char* name;
        std::vector<std::string> contents;
        std::vector<std::vector<std::size_t>> expected;
    };
    const Case cases[] = {
        {"all equal", {x, x, x}, {{0, 1, 2}}},
        {"all differ", {x, xEnd, xStart}, {}},
        {"two groups interleaved", {x, xEnd, x, xEnd, xStart}, {{0, 2}, {1, 3}}},
        {"split after the first chunk", {xEnd, x, x, xEnd}, {{0, 3}, {1, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ContentCandidate> files;
        for (std::size_t i = 0; i < c.contents.size(); ++i) {
            // File names join the case name and the index, so each case writes new files into the
            // shared tree.
            auto path = test::writeBytes(t / (std::string(c.name) + std::to_string(i)), c.contents[i]);
            files.push_back({path, *platform::fileInfo(path)});
        }
        for (const auto& [way, groups] : groupsEachWay(files)) {
            SCOPED_TRACE(way);
            ASSERT_EQ(groups.size(), c.expected.size());
            for (std::size_t g = 0; g < groups.size(); ++g) {
                EXPECT_EQ(groups[g].members, c.expected[g]);
                // A group's key is the SHA-256 of its first member's content, which is the content
                // of every member.
                EXPECT_EQ(groups[g].key, test::sha256Hex(c.contents[c.expected[g].front()]));
            }
        }
    }
}

// Sampling on helper threads while files are still being added gives each file added the
// sample it has on its own, whatever the number of helpers; a stopped sampler gives none.
TEST(StashContentSampler, SamplesEveryFileAdded)
{
    ormelin::test::FixtureTree t;
    std::vector<ContentCandidate> files;
    for (int i = 0; i < 100; ++i) {
        // Seeds run through i % 7, so many of the 100 files share content. Sampling is checked per
        // file, not per group.
        auto path = test::writeBytes(t / ("f" + std::to_string(i)), test::patternBytes(20 * KiB, unsigned(i % 7)));
        files.push_back({path, *platform::fileInfo(path)});
    }
    const ContentPartition partition;
    for (int helpers : {0, 1, 3}) {
        for (bool stopped : {false, true}) {
            SCOPED_TRACE(testing::Message() << helpers << " helpers" << (stopped ? ", stopped" : ""));
            std::stop_source stop;
            if (stopped)
                stop.request_stop();
            ContentSampler sampler(partition, helpers, stop.get_token());
            // Only even indices are added; finish(files.size()) must still return one entry per
            // file. For example, index 3 gets nullopt and index 4 gets the sample of files[4].
            for (std::size_t i = 0; i < files.size(); i += 2)  // every other file
                sampler.add(i, files[i]);
            const auto samples = sampler.finish(files.size());
            ASSERT_EQ(samples.size(), files.size());
            for (std::size_t i = 0; i < files.size(); ++i)
                EXPECT_EQ(samples[i], i % 2 == 0 && !stopped ? partition.sample(files[i]) : std::nullopt) << i;
        }
    }
}

// Sampling a batch at a time gives each file what sample() gives it alone, with and without a
// ring, in batches larger than a ring: files shorter than a sample, as long as one or two,
// longer; none for an empty file, a vanished one, one rewritten or replaced since it was
// listed, one listed as a link; and a pipe put in a file's place with a writer that never
// writes is not waited on.
TEST(StashContentSampler, BatchesSampleAsEachFileAlone)
{
    ormelin::test::FixtureTree t;
    ContentPartition partition;
    // Samples of 4096 bytes make the lengths below fall shorter than one sample (1, 4095), at
    // exactly one or two (4096, 8192), and just past two (8193) or far past (300 KiB).
    partition.sampleBytes = 4096;
    std::vector<ContentCandidate> files;
    auto add = [&](const std::string& name, const std::string& content) {
        auto path = test::writeBytes(t / name, content);
        files.push_back({path, *platform::fileInfo(path)});
    };
    for (std::size_t length : {std::size_t(1), std::size_t(4095), std::size_t(4096), std::size_t(8192),
                               std::size_t(8193), std::size_t(300 * KiB)})
        add("len" + std::to_string(length), test::patternBytes(length, unsigned(length)));
    add("empty", "");
    add("vanished", "x");
    add("rewritten", test::patternBytes(20 * KiB, 1));
    add("replaced", test::patternBytes(20 * KiB, 2));
    add("pipe", test::patternBytes(20 * KiB, 3));
    // Six length files, five special files, these 300 and the link make 312 files, so the batch of
    // files.size() is the large batch the comment above describes.
    for (int i = 0; i < 300; ++i)
        add("many" + std::to_string(i), test::patternBytes(10 * KiB, unsigned(i % 5)));
    ASSERT_EQ(::symlink("len1", (t / "link").c_str()), 0);
    files.push_back({(t / "link").native(), *platform::fileInfo(t / "link")});

    // Every change below comes after the listing, so each affected file's listed information no
    // longer matches the file.
    std::filesystem::remove(t / "vanished");
    test::writeBytes(t / "rewritten", test::patternBytes(20 * KiB, 4));
    // The modification time is moved an hour ahead so the rewrite cannot go unseen, even within
    // one tick.
    ormelin::test::setModifiedTime(t / "rewritten", std::chrono::system_clock::now() + std::chrono::hours(1));
    std::filesystem::remove(t / "replaced");
    // replaced is removed and written again with its same bytes, so only the file behind the path
    // has changed.
    test::writeBytes(t / "replaced", test::patternBytes(20 * KiB, 2));
    std::filesystem::remove(t / "pipe");
    ASSERT_EQ(::mkfifo((t / "pipe").c_str(), 0644), 0);
    // A writer held open on the pipe means a reader would wait for data instead of reaching end of
    // file.
    const int writer = ::open((t / "pipe").c_str(), O_RDWR | O_CLOEXEC);  // a writer that never writes
    ASSERT_GE(writer, 0);

    const std::set<std::string> none = {"empty", "vanished", "rewritten", "replaced", "pipe", "link"};
    std::vector<std::optional<std::uint64_t>> alone;
    // sample() on each file alone gives the reference that every batch run must match.
    for (const auto& file : files)
        alone.push_back(partition.sample(file));
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto name = std::filesystem::path(files[i].path).filename().native();
        EXPECT_EQ(alone[i].has_value(), !none.contains(name)) << name;
    }
    for (bool useRing : {true, false}) {
        for (std::size_t batch : {std::size_t(1), std::size_t(7), files.size()}) {
            SCOPED_TRACE(testing::Message() << "ring " << useRing << ", batches of " << batch);
            // Sampling runs on another thread so that a read stuck on the pipe shows up as a
            // timeout rather than a hung test.
            auto work = std::async(std::launch::async, [&] {
                ContentPartition::BatchSampler sampler(partition, useRing);
                std::vector<std::optional<std::uint64_t>> samples(files.size());
                // The pointers refer into files, which is not changed while they are used.
                CandidateSet all;
                for (const auto& file : files)
                    all.push_back(&file);
                for (std::size_t from = 0; from < files.size(); from += batch) {
                    // The last batch is shorter: with 312 files and batches of 7, 44 full batches
                    // leave 4 files.
                    const auto n = std::min(batch, files.size() - from);
                    sampler.sample(std::span(all).subspan(from, n), std::span(samples).subspan(from, n));
                }
                return samples;
            });
            if (work.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
                ::close(writer);  // the read then ends
                work.wait();
                FAIL() << "waited on the pipe";
            }
            const auto samples = work.get();
            for (std::size_t i = 0; i < files.size(); ++i)
                EXPECT_EQ(samples[i], alone[i]) << files[i].path;
        }
    }
    ::close(writer);
}

// Sets compared together (of different lengths, some split on the way, one too large to
// compare side by side) give each set the groups it gets on its own.
TEST(StashContentPartition, SetsComparedTogetherGiveTheirOwnGroups)
{
    ormelin::test::FixtureTree t;
    const std::string x = test::patternBytes(700 * KiB, 90);
    std::string xMiddle = x;
    xMiddle[350 * KiB] ^= 1;
    const std::string y = test::patternBytes(100 * KiB, 91);
    const std::string z = test::patternBytes(300 * KiB, 92);
    // The expected groups per set are two (x and xMiddle pairs), one, one, none (a single file)
    // and one. Set 4 has three members, which is more than the two open files allowed below.
    const std::vector<std::vector<std::string>> contents = {
        {x, xMiddle, x, xMiddle}, {y, y}, {z, z, z}, {y}, {x, x, x}};
    std::vector<std::vector<ContentCandidate>> sets;
    int n = 0;
    for (const auto& set : contents) {
        auto& files = sets.emplace_back();
        for (const auto& content : set) {
            auto path = test::writeBytes(t / ("f" + std::to_string(n++)), content);
            files.push_back({path, *platform::fileInfo(path)});
        }
    }
    ContentPartition partition;
    partition.chunkBytes = 64 * KiB;
    partition.maxOpenFiles = 2;  // the last set is compared by digest
    // Each CandidateSet points into sets, which is complete before any pointer is taken and is not
    // changed afterwards.
    std::vector<CandidateSet> all;
    for (const auto& set : sets) {
        auto& refs = all.emplace_back();
        for (const auto& file : set)
            refs.push_back(&file);
    }
    const auto together = partition.groupsOfEach(all);
    ASSERT_EQ(together.size(), sets.size());
    for (std::size_t s = 0; s < sets.size(); ++s) {
        SCOPED_TRACE(s);
        // Each set on its own uses the strategy it met in the joint run: by digest for set 4, side
        // by side for the others.
        partition.maxOpenFiles = s == 4 ? 2 : 32;
        const auto alone = partition.groups(sets[s]);
        ASSERT_EQ(together[s].size(), alone.size());
        for (std::size_t g = 0; g < alone.size(); ++g) {
            EXPECT_EQ(together[s][g].members, alone[g].members);
            EXPECT_EQ(together[s][g].key, alone[g].key);
            EXPECT_EQ(alone[g].key, test::sha256Hex(contents[s][alone[g].members.front()]));
        }
    }
    EXPECT_EQ(together[0].size(), 2u);
    EXPECT_EQ(together[3].size(), 0u);
    EXPECT_EQ(together[4].size(), 1u);
}

TEST(StashContentPartition, FilesThatChangeOrVanishAfterListingAreLeftOut)
{
    ormelin::test::FixtureTree t;
    const std::string x = test::patternBytes(300 * KiB, 60);
    std::vector<ContentCandidate> files;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        auto path = test::writeBytes(t / name, x);
        files.push_back({path, *platform::fileInfo(path)});
    }
    // c is rewritten with other bytes after it was listed, d is replaced by another file, e by
    // a pipe whose writer never writes
    std::string other = x;
    other[1000] ^= 1;
    test::writeBytes(t / "c", other);
    // The modification time is moved an hour ahead so the rewrite shows in the file's metadata
    // even within one clock tick.
    ormelin::test::setModifiedTime(t / "c", std::chrono::system_clock::now() + std::chrono::hours(1));
    ::rename((t / "d").c_str(), (t / "d-old").c_str());
    // d now names a new file with the same bytes; the listed file lives on as d-old.
    test::writeBytes(t / "d", x);
    std::filesystem::remove(t / "e");
    ASSERT_EQ(::mkfifo((t / "e").c_str(), 0644), 0);
    const int writer = ::open((t / "e").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    // 32 open files compare the five side by side; 1 forces comparison by digest.
    for (std::size_t maxOpen : {std::size_t(32), std::size_t(1)}) {
        SCOPED_TRACE(maxOpen);
        ContentPartition partition;
        partition.maxOpenFiles = maxOpen;
        auto work = std::async(std::launch::async, [&] { return partition.groups(files); });
        if (work.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            ::close(writer);  // the pipe then ends: a waiting read returns
            work.wait();
            FAIL() << "waited on the pipe";
        }
        auto groups = work.get();
        ASSERT_EQ(groups.size(), 1u);
        // Only a and b (indices 0 and 1) keep the content they had when listed.
        EXPECT_EQ(groups[0].members, (std::vector<std::size_t>{0, 1}));
        EXPECT_FALSE(partition.sample(files[2]));
        EXPECT_FALSE(partition.sample(files[3]));
        // The replaced file gets neither a sample nor a digest, although its bytes equal x.
        EXPECT_FALSE(partition.digest(files[3]));
    }
    ::close(writer);
    ::rename((t / "a").c_str(), (t / "gone").c_str());
    // Once a's path no longer exists, a default partition gives it no sample, and a and b no
    // longer form a group because b stands alone.
    EXPECT_FALSE(ContentPartition{}.sample(files[0]));
    EXPECT_TRUE(ContentPartition{}.groups({files[0], files[1]}).empty());
}

// A file of `length` bytes that holds `data` at each offset given and holes everywhere else.
std::filesystem::path writeSparse(const std::filesystem::path& path, std::int64_t length,
                                  const std::vector<std::pair<std::int64_t, std::string>>& data)
{
    std::filesystem::create_directories(path.parent_path());
    // O_TRUNC starts from an empty file, so every range not written below is a hole.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    EXPECT_GE(fd, 0);
    for (const auto& [offset, bytes] : data)
        EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), offset), ssize_t(bytes.size()));
    // ftruncate extends the file to its full length without writing, so the range after the last
    // data is a hole too.
    EXPECT_EQ(::ftruncate(fd, length), 0);
    ::close(fd);
    return path;
}

std::string digestOf(const std::vector<std::string>& pieces, bool zerosAsRuns)
{
    ContentDigest digest;
    for (const auto& piece : pieces) {
        // With zerosAsRuns, an all-zero piece is fed as a run of zeros, the way a hole is fed, and
        // other pieces are fed as bytes.
        if (zerosAsRuns && piece.find_first_not_of('\0') == std::string::npos)
            digest.addZeros(std::int64_t(piece.size()));
        else
            digest.addData(piece.data(), piece.size());
    }
    return digest.hexResult();
}

// The digest names content alone: however the bytes arrive (pieces of any size, zeros read or
// skipped as holes), equal content gives one digest and different content another; content
// without a long zero run gives its plain SHA-256.
TEST(StashContentDigest, DependsOnTheContentAlone)
{
    // zeros is exactly a long run and shortZeros is one byte shorter, so the cases sit on both
    // sides of the limit.
    const auto run = std::size_t(ContentDigest::longZeroRun);
    const std::string x = test::patternBytes(300 * KiB, 80);
    const std::string zeros(run, '\0');
    const std::string shortZeros(run - 1, '\0');
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        bool plain;  // the plain SHA-256 of the bytes
    };
    const std::vector<Case> cases = {
        {"no zeros", {x, x}, true},
        {"a zero run one byte short of long", {x, shortZeros, x}, true},
        {"only a short zero run", {shortZeros}, true},
        {"a long run between data", {x, zeros, x}, false},
        {"a long run split over pieces", {x, zeros.substr(0, 1000), zeros, x}, false},
        {"a long run at the start", {zeros, x}, false},
        {"a long run at the end", {x, zeros, zeros}, false},
        {"a longer run", {x, zeros, zeros, x}, false},
        {"the run one byte later", {x, std::string(1, x[0]), zeros, x.substr(1)}, false},
    };
    std::set<std::string> seen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string whole;
        for (const auto& piece : c.pieces)
            whole += piece;
        // The reference digest feeds the whole content as one piece of bytes.
        const auto expected = digestOf({whole}, false);
        EXPECT_EQ(expected.size(), 64u);
        // Only content without a long zero run gives the plain SHA-256; every case marked false
        // must differ from it.
        EXPECT_EQ(expected == test::sha256Hex(whole), c.plain);
        EXPECT_EQ(digestOf(c.pieces, false), expected);
        EXPECT_EQ(digestOf(c.pieces, true), expected);
        std::vector<std::string> bytewise;  // odd piece sizes, crossing every boundary
        // Pieces of 77777 bytes match neither the 300 KiB data nor the run length, so piece
        // boundaries cross those of the content.
        for (std::size_t i = 0; i < whole.size(); i += 77777)
            bytewise.push_back(whole.substr(i, 77777));
        EXPECT_EQ(digestOf(bytewise, false), expected);
        // Every case holds different content, so a repeated digest means two contents collided.
        EXPECT_TRUE(seen.insert(expected).second) << "two contents share a digest";
    }
}

// Holes are skipped, not read, and compare as zeros: three files of 64 GiB holding 1 MiB each
// (reading their holes would take minutes), two of them equal, and a file with its zeros
// written out compares equal to one with the same zeros as a hole.
TEST(StashDuplicates, SparseFilesCompareWithoutReadingTheirHoles)
{
    ormelin::test::TestEnvironment env;
    // 64 << 30 is 68,719,476,736 bytes, and middle is half of it, 32 GiB.
    const std::int64_t length = std::int64_t(64) << 30;
    const std::string data = test::patternBytes(MiB, 81);
    std::string otherData = data;
    otherData[MiB / 2] ^= 1;
    const std::int64_t middle = length / 2;
    writeSparse(env.home() / "Documents/a.img", length, {{middle, data}});
    writeSparse(env.home() / "Documents/b.img", length, {{middle, data}});
    writeSparse(env.home() / "Documents/c.img", length, {{middle, otherData}});
    // If the file takes up its full length on disk, holes were not kept, and the speed premise
    // does not hold.
    if (test::allocatedOf(env.home() / "Documents/a.img") >= length)
        GTEST_SKIP() << "this file system does not keep holes";

    ContentDigest expected;
    expected.addZeros(middle);
    expected.addData(data.data(), data.size());
    // The tail of zeros is the length less middle less 1 MiB, so the three parts add up to exactly
    // 64 GiB.
    expected.addZeros(length - middle - std::int64_t(data.size()));
    const auto key = expected.hexResult();
    auto groups = scanGroups(env);
    std::sort(groups.begin(), groups.end());
    EXPECT_EQ(groups, (std::vector<std::pair<std::string, std::string>>{{"Documents/a.img", key},
                                                                        {"Documents/b.img", key}}));

    // A hole and written zeros hold the same content, side by side and by digest.
    ormelin::test::FixtureTree t;
    const std::string x = test::patternBytes(64 * KiB, 82);
    // holey is 8 MiB, with x written at 0 and at 7 MiB and holes between and after; dense holds
    // the same bytes with its zeros written out.
    const auto holey = writeSparse(t / "holey", 8 * MiB, {{0, x}, {7 * MiB, x}});
    std::string dense(8 * MiB, '\0');
    dense.replace(0, x.size(), x);
    dense.replace(7 * MiB, x.size(), x);
    const auto written = test::writeBytes(t / "written", dense);
    std::vector<ContentCandidate> files{{holey, *platform::fileInfo(holey)}, {written, *platform::fileInfo(written)}};
    for (const auto& [way, groups] : groupsEachWay(files)) {
        SCOPED_TRACE(way);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0].members, (std::vector<std::size_t>{0, 1}));
        // The key is the digest of the dense bytes read plainly, so a hole counts exactly as
        // written zeros.
        EXPECT_EQ(groups[0].key, digestOf({dense}, false));
    }
    EXPECT_EQ(ContentPartition{}.digest(files[0]), ContentPartition{}.digest(files[1]));
}

}  // namespace
}  // namespace ormelin::storage
