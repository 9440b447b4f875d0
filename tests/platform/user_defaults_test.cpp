#include <gtest/gtest.h>

#include <chrono>

#include "platform/user_defaults.h"
#include "support/test_environment.h"

namespace ormelin::platform {
namespace {

using namespace std::chrono;

TEST(UserDefaults, StoresDataUnderTheConfigHome)
{
    test::TestEnvironment env;
    UserDefaults defaults(env.environment());
    EXPECT_EQ(defaults.filePath(), env.home() / ".config/Ormelin/Ormelin.conf");
    EXPECT_EQ(defaults.data("ormelin.dashboard.healthHistory"), std::nullopt);

    ASSERT_TRUE(defaults.setData("ormelin.dashboard.healthHistory", "[1,2,3]"));
    EXPECT_EQ(defaults.data("ormelin.dashboard.healthHistory"), QByteArray("[1,2,3]"));
    EXPECT_TRUE(std::filesystem::exists(defaults.filePath()));

    // A second store over the same file sees the value; a replaced value is gone.
    UserDefaults again(env.environment());
    EXPECT_EQ(again.data("ormelin.dashboard.healthHistory"), QByteArray("[1,2,3]"));
    again.setData("ormelin.dashboard.healthHistory", "[]");
    EXPECT_EQ(defaults.data("ormelin.dashboard.healthHistory"), QByteArray("[]"));
}

TEST(UserDefaults, KeepsArbitraryBytesAndKeysApart)
{
    test::TestEnvironment env;
    UserDefaults defaults(env.environment());
    const QByteArray bytes("{\"a\":\"\xC3\xA9\\n\"}\n\x00\xFF=;[x]", 20);
    defaults.setData("ormelin.dashboard.weekly", bytes);
    defaults.setData("ormelin.dashboard.activity", "not json");
    EXPECT_EQ(defaults.data("ormelin.dashboard.weekly"), bytes);
    EXPECT_EQ(defaults.data("ormelin.dashboard.activity"), QByteArray("not json"));
}

TEST(UserDefaults, UnwritableStoreReportsFailure)
{
    if (!test::permissionsEnforced())
        GTEST_SKIP() << "permissions are not enforced for this user";
    test::TestEnvironment env;
    std::filesystem::create_directories(env.home() / ".config/Ormelin");
    std::filesystem::permissions(env.home() / ".config/Ormelin", std::filesystem::perms::owner_read |
                                                                    std::filesystem::perms::owner_exec);
    UserDefaults defaults(env.environment());
    EXPECT_FALSE(defaults.setData("k", "v"));
    std::filesystem::permissions(env.home() / ".config/Ormelin", std::filesystem::perms::owner_all);
}

TEST(ReferenceDate, ConvertsSecondsSince2001)
{
    struct Case {
        double seconds;
        sys_seconds expected;
    };
    const Case cases[] = {
        {0, sys_days{2001y / 1 / 1}},
        {86400, sys_days{2001y / 1 / 2}},
        {-978307200, sys_seconds{}},
        {757382400, sys_days{2025y / 1 / 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(time_point_cast<seconds>(dateFromReferenceSeconds(c.seconds)), c.expected);
        EXPECT_DOUBLE_EQ(secondsSinceReferenceDate(c.expected), c.seconds);
    }
    EXPECT_DOUBLE_EQ(secondsSinceReferenceDate(dateFromReferenceSeconds(1.5)), 1.5);
    // Absurd values neither overflow nor wrap around.
    EXPECT_GT(dateFromReferenceSeconds(1e300), dateFromReferenceSeconds(0));
    EXPECT_LT(dateFromReferenceSeconds(-1e300), dateFromReferenceSeconds(0));
}

}  // namespace
}  // namespace ormelin::platform
