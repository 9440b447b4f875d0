/*
 * Tests how power supplies are read from a fixture sysfs tree. The first test covers the integer
 * parser that reads single sysfs values. The second lays out supplies under class/power_supply,
 * some as real folders and one as a symlink into devices. It expects them back sorted by name,
 * with bad values left empty and typeless entries dropped. The last test shows that a tree with no
 * power_supply folder gives an empty list.
 */
#include <gtest/gtest.h>

#include "platform/power_supply.h"
#include "support/test_environment.h"

namespace ormelin::platform {
namespace {

using test::TestEnvironment;
using test::Text;

TEST(ParseSysfsInteger, AcceptsPlainIntegersOnly)
{
    EXPECT_EQ(parseSysfsInteger("42\n"), 42);
    EXPECT_EQ(parseSysfsInteger("-1\n"), -1);
    EXPECT_EQ(parseSysfsInteger("+7"), 7);
    EXPECT_EQ(parseSysfsInteger(""), std::nullopt);
    EXPECT_EQ(parseSysfsInteger("4 2"), std::nullopt);
    EXPECT_EQ(parseSysfsInteger("abc"), std::nullopt);
}

TEST(PowerSupplies, ReadsEverySupplyInNameOrderFollowingLinks)
{
    TestEnvironment env;
    env.addSys({"devices/bat1/type", Text{"Battery\n"}});
    env.addSys({"devices/bat1/capacity", Text{"81\n"}});
    env.addSys({"devices/bat1/status", Text{"Discharging\n"}});
    // A value that is not an integer leaves only energyFull empty; the supply itself is still
    // read.
    env.addSys({"devices/bat1/energy_full", Text{"garbled"}});
    // BAT1 exists only as a link into devices, so its type and capacity are found only if the link
    // is followed.
    env.addSys({"class/power_supply/BAT1", test::Symlink{"../../devices/bat1"}});
    env.addSys({"class/power_supply/AC/type", Text{"Mains\n"}});
    env.addSys({"class/power_supply/AC/online", Text{"1\n"}});
    env.addSys({"class/power_supply/hidpp_battery_0/type", Text{"Battery\n"}});
    env.addSys({"class/power_supply/hidpp_battery_0/scope", Text{"Device\n"}});
    // This entry has a capacity but no type file, which is why only three supplies come back.
    env.addSys({"class/power_supply/untyped/capacity", Text{"5\n"}});

    auto supplies = powerSupplies(env.environment());
    ASSERT_EQ(supplies.size(), 3u) << "a supply without a type is passed over";
    // "AC" < "BAT1" < "hidpp_battery_0" in byte order, so the indices below follow from the name
    // sort.
    EXPECT_EQ(supplies[0].name, "AC");
    EXPECT_TRUE(supplies[0].isOnlineMains());
    EXPECT_EQ(supplies[1].name, "BAT1");
    EXPECT_TRUE(supplies[1].isInternalBattery());
    EXPECT_EQ(supplies[1].capacity, 81);
    EXPECT_EQ(supplies[1].status, "Discharging");
    EXPECT_EQ(supplies[1].energyFull, std::nullopt);
    EXPECT_EQ(supplies[1].cycleCount, std::nullopt);
    EXPECT_FALSE(supplies[2].isInternalBattery()) << "a mouse's battery is not the machine's";
}

TEST(PowerSupplies, NoPowerSupplyFolderGivesNothing)
{
    TestEnvironment env;
    EXPECT_TRUE(powerSupplies(env.environment()).empty());
}

}  // namespace
}  // namespace ormelin::platform
