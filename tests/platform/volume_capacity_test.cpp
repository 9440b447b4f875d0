/*
 * Checks how statvfs figures become byte counts and df's Use%, and that a real path's volume is
 * read. reading() builds a statvfs with only its size fields set, and volumeCapacityFrom turns it
 * into total, used and available bytes with a used fraction. usedPercent rounds as df does, and
 * volumeCapacity calls statvfs on a path and reports errno through an optional pointer when that
 * fails.
 */
#include <gtest/gtest.h>

#include "platform/volume_capacity.h"
#include "support/test_environment.h"

#include <cerrno>

#include <sys/statvfs.h>

namespace ormelin::platform {
namespace {

// Every other field stays zero; blockSize defaults to 4096 and is what the figures fall back on
// when the fragment size is zero.
struct statvfs reading(unsigned long fragment, fsblkcnt_t blocks, fsblkcnt_t free, fsblkcnt_t available,
                       unsigned long blockSize = 4096)
{
    struct statvfs st = {};
    st.f_frsize = fragment;
    st.f_bsize = blockSize;
    st.f_blocks = blocks;
    st.f_bfree = free;
    st.f_bavail = available;
    return st;
}

// Worked case: 1000 blocks of 4096 bytes give 4,096,000 in total, 700 used blocks give 2,867,200
// and 250 available give 1,024,000. The fraction is 700/950, used over used plus available, not
// over the total; 2^40 blocks of 2^40 bytes read as UINT64_MAX.
TEST(VolumeCapacity, FiguresAsDfReportsThem)
{
    struct Case {
        const char* name;
        struct statvfs st;
        std::uint64_t total, used, available;
        double fraction;
    };
    const Case cases[] = {
        // 5 % reserved for the superuser: used + available is less than the total.
        {"reserved blocks", reading(4096, 1000, 300, 250), 4'096'000, 2'867'200, 1'024'000, 700.0 / 950.0},
        {"nothing reserved", reading(1024, 100, 40, 40), 102'400, 61'440, 40'960, 0.6},
        {"block size when there is no fragment size", reading(0, 10, 5, 5, 512), 5120, 2560, 2560, 0.5},
        {"more free than blocks", reading(4096, 10, 12, 12), 40'960, 0, 49'152, 0.0},
        {"an empty volume", reading(4096, 0, 0, 0), 0, 0, 0, 0.0},
        {"too large to count", reading(1ul << 40, 1ull << 40, 0, 0), UINT64_MAX, UINT64_MAX, 0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto capacity = volumeCapacityFrom(c.st);
        EXPECT_EQ(capacity.totalBytes, c.total);
        EXPECT_EQ(capacity.usedBytes, c.used);
        EXPECT_EQ(capacity.availableBytes, c.available);
        EXPECT_DOUBLE_EQ(capacity.usedFraction(), c.fraction);
    }
}

// df prints Use% rounded up: 29.01 % reads 30 %, so a volume that holds anything never
// reads 0 % and one with room left never reads 100 %.
TEST(VolumeCapacity, UsedPercentIsDfsUsePercent)
{
    const struct {
        std::uint64_t used, available;
        int percent;
    } cases[] = {
        {0, 0, 0},       {0, 100, 0},      {1, 999'999, 1},   {2901, 7099, 30},  {30, 70, 30},
        {2999, 7001, 30}, {9999, 1, 100},  {100, 0, 100},     {700, 250, 74},
        // Sizes of a large volume in bytes: no overflow, no rounding of a double.
        {UINT64_MAX / 2, UINT64_MAX / 2, 50},
        {7'300'000'000'000, 16'900'000'000'000, 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.used) + " used, " + std::to_string(c.available) + " available");
        // E.g. 2901 of 10,000 is 29.01 % and reads 30, and 700 of 950 is 73.7 % and reads 74.
        EXPECT_EQ(usedPercent(c.used, c.available), c.percent);
    }
    EXPECT_EQ(volumeCapacityFrom(reading(4096, 1000, 300, 250)).usedPercent(), 74);
}

TEST(VolumeCapacity, ReadsTheVolumeThatHoldsAPath)
{
    test::TestEnvironment env;
    struct statvfs st = {};
    ASSERT_EQ(::statvfs(env.home().c_str(), &st), 0);
    auto capacity = volumeCapacity(env.home());
    ASSERT_TRUE(capacity);
    EXPECT_EQ(capacity->totalBytes, std::uint64_t(st.f_frsize) * st.f_blocks);
    // Reserved blocks count as neither used nor available, so the two may sum to less than the
    // total.
    EXPECT_LE(capacity->usedBytes + capacity->availableBytes, capacity->totalBytes);

    int error = 0;
    EXPECT_EQ(volumeCapacity(env.home() / "missing", &error), std::nullopt);
    EXPECT_EQ(error, ENOENT);
}

}  // namespace
}  // namespace ormelin::platform
