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
    auto stats = DiskStatsScanner().scan(env.home());
    EXPECT_EQ(stats.totalBytes, std::uint64_t(st.f_frsize) * st.f_blocks);
    EXPECT_LE(stats.usedBytes + stats.freeBytes, stats.totalBytes) << "one reading: used and free never overlap";
}

TEST(DiskStats, UsedAndItsShareAsDfCountsThem)
{
    // Blocks reserved for the superuser are neither used nor free.
    DiskStats reserved{.totalBytes = 1000, .freeBytes = 200, .usedBytes = 300};
    EXPECT_DOUBLE_EQ(reserved.usedFraction(), 0.6);
    // Without a used figure, all that is not free is used.
    EXPECT_EQ((DiskStats{.totalBytes = 100, .freeBytes = 25}.usedBytes), 75u);
    EXPECT_DOUBLE_EQ((DiskStats{.totalBytes = 100, .freeBytes = 25}.usedFraction()), 0.75);
    EXPECT_EQ((DiskStats{.totalBytes = 100, .freeBytes = 150}.usedBytes), 0u);
    EXPECT_DOUBLE_EQ((DiskStats{}.usedFraction()), 0.0);
}

TEST(DiskStatsScanner, AMissingPathThrowsTheSystemsError)
{
    ormelin::test::TestEnvironment env;
    try {
        DiskStatsScanner().scan(env.home() / "no/such/folder");
        FAIL() << "expected an error";
    } catch (const platform::PlatformError& e) {
        EXPECT_EQ(e.domain(), "DiskStatsScanner");
        EXPECT_EQ(e.code(), ENOENT);
        EXPECT_STREQ(e.what(), std::strerror(ENOENT));
    }
}

}  // namespace
}  // namespace ormelin::system
