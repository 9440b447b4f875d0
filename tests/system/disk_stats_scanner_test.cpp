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
    test::TestEnvironment env;
    struct statvfs st = {};
    ASSERT_EQ(::statvfs(env.home().c_str(), &st), 0);
    auto stats = DiskStatsScanner().scan(env.home());
    EXPECT_EQ(stats.totalBytes, std::uint64_t(st.f_frsize) * st.f_blocks);
    EXPECT_LE(stats.freeBytes, stats.totalBytes);
}

TEST(DiskStatsScanner, AMissingPathThrowsTheSystemsError)
{
    test::TestEnvironment env;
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
