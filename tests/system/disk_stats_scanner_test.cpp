/*
 * Tests DiskStatsScanner, which reads the size of the volume holding a path, and the DiskStats
 * figures it returns. The figures come either from the real statvfs call or from a reading the
 * environment supplies.
 */
#include <gtest/gtest.h>

#include "platform/platform_error.h"
#include "support/test_environment.h"
#include "system/disk_stats_scanner.h"

#include <cerrno>
#include <cstring>

#include <sys/statvfs.h>

namespace ormelin::system {
namespace {

TEST(DiskStatsScanner, ReadsTheVolumeThatHoldsAPath)
{
    ormelin::test::TestEnvironment env;
    struct statvfs st = {};
    ASSERT_EQ(::statvfs(env.home().c_str(), &st), 0);
    auto stats = DiskStatsScanner().scan(env.environment(), env.home());
    // The total is the fragment size times the block count, as statvfs reports them.
    EXPECT_EQ(stats.totalBytes, std::uint64_t(st.f_frsize) * st.f_blocks);
    EXPECT_LE(stats.usedBytes + stats.freeBytes, stats.totalBytes) << "one reading: used and free never overlap";
}

TEST(DiskStats, UsedAndItsShareAsDfCountsThem)
{
    // Blocks reserved for the superuser are neither used nor free.
    DiskStats reserved{.totalBytes = 1000, .freeBytes = 200, .usedBytes = 300};
    // The used share is used / (used + free), here 300 / 500, not used / total.
    EXPECT_DOUBLE_EQ(reserved.usedFraction(), 0.6);
    // Without a used figure, all that is not free is used.
    EXPECT_EQ((DiskStats{.totalBytes = 100, .freeBytes = 25}.usedBytes), 75u);
    EXPECT_DOUBLE_EQ((DiskStats{.totalBytes = 100, .freeBytes = 25}.usedFraction()), 0.75);
    // Free space beyond the total gives a used figure of 0 instead of wrapping the unsigned value.
    EXPECT_EQ((DiskStats{.totalBytes = 100, .freeBytes = 150}.usedBytes), 0u);
    EXPECT_DOUBLE_EQ((DiskStats{}.usedFraction()), 0.0);
}

TEST(DiskStatsScanner, AMissingPathThrowsTheSystemsError)
{
    ormelin::test::TestEnvironment env;
    try {
        DiskStatsScanner().scan(env.environment(), env.home() / "no/such/folder");
        FAIL() << "expected an error";
    } catch (const platform::PlatformError& e) {
        // A failure carries the scanner's name as its domain, the errno value as its code and
        // strerror's text as its message.
        EXPECT_EQ(e.domain(), "DiskStatsScanner");
        EXPECT_EQ(e.code(), ENOENT);
        EXPECT_STREQ(e.what(), std::strerror(ENOENT));
    }
}

// A reading the environment fixes stands in for statvfs; one it cannot give is the
// missing volume's error.
TEST(DiskStatsScanner, TakesTheEnvironmentsFixedReading)
{
    ormelin::test::TestEnvironment env;
    auto environment = env.environment();
    std::vector<std::filesystem::path> asked;
    environment.volumeReader = [&](const std::filesystem::path& path) -> std::optional<platform::VolumeCapacity> {
        asked.push_back(path);
        if (path != env.home())
            return std::nullopt;
        return platform::VolumeCapacity{.totalBytes = 1000, .usedBytes = 300, .availableBytes = 600};
    };
    const auto stats = DiskStatsScanner().scan(environment, env.home());
    EXPECT_EQ(stats.totalBytes, 1000u);
    EXPECT_EQ(stats.usedBytes, 300u);
    // The reading's availableBytes becomes freeBytes.
    EXPECT_EQ(stats.freeBytes, 600u);
    try {
        DiskStatsScanner().scan(environment, env.home() / "elsewhere");
        FAIL() << "expected an error";
    } catch (const platform::PlatformError& e) {
        EXPECT_EQ(e.code(), ENOENT);
    }
    // The reader is asked once per scan, with the exact path given, including the path it cannot
    // answer.
    EXPECT_EQ(asked, (std::vector<std::filesystem::path>{env.home(), env.home() / "elsewhere"}));
}

}  // namespace
}  // namespace ormelin::system
