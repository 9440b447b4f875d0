/*
 * Tests SystemProbe's readings of uptime, memory, battery and storage. Pure functions
 * (formatUptime, batteryFrom, usedFraction) are checked with tables of inputs. The reading
 * functions are fed a TestEnvironment whose /proc and /sys files the test writes. An environment
 * lacking those files shows the fallbacks: the boot clock for uptime, physical memory for the
 * total, and {0, 1} for storage.
 */
#include <gtest/gtest.h>

#include "support/test_environment.h"
#include "system/system_probe.h"

namespace ormelin::system {
namespace {

using platform::PowerSupply;
using ormelin::test::TestEnvironment;
using ormelin::test::Text;
using Pressure = SystemProbe::Memory::Pressure;

TEST(SystemProbeUptime, ShortTextByMagnitude)
{
    // Under an hour shows minutes only, under a day hours and minutes, and from a day on days and
    // hours. Smaller units are cut off, not rounded: 90061 s is 1d 1h 1m 1s and shows "1d 1h". A
    // negative time shows "0m".
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0m"}, {59, "0m"}, {60, "1m"}, {3599, "59m"}, {3600, "1h 0m"},
        {86399, "23h 59m"}, {86400, "1d 0h"}, {90061, "1d 1h"}, {-5, "0m"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(SystemProbe::formatUptime(seconds), QString::fromUtf8(text)) << seconds;
}

// The time since boot comes from the environment's /proc/uptime; without one, from the
// boot clock itself.
TEST(SystemProbeUptime, ReadFromTheProcessFileSystemElseTheBootClock)
{
    TestEnvironment env;
    // The first field counts seconds: 93784 is 86400 (1d) plus 7384, which holds 2h (7200) with
    // 184 s left over, so "1d 2h".
    env.addProc({"uptime", Text{"93784.52 350211.09\n"}});
    EXPECT_EQ(SystemProbe::uptime(env.environment()), "1d 2h");

    TestEnvironment without;
    // With no uptime file the live boot clock is read, so only a non-empty text can be expected.
    EXPECT_FALSE(SystemProbe::uptime(without.environment()).isEmpty());
}

TEST(SystemProbeMemory, PressureFromTheShareInUse)
{
    struct Case {
        std::uint64_t totalKb, availableKb;
        std::int64_t used;
        Pressure pressure;
    };
    // Used is (MemTotal − MemAvailable) kB × 1024. A share in use of 69.99% stays normal, exactly
    // 70% is warning, and 90% or more in these cases is critical.
    const Case cases[] = {
        {10000, 3001, 6999 * 1024, Pressure::normal},
        {10000, 3000, 7000 * 1024, Pressure::warning},
        {10000, 1000, 9000 * 1024, Pressure::critical},
        {10000, 0, 10000 * 1024, Pressure::critical},
    };
    for (const auto& c : cases) {
        TestEnvironment env;
        env.addProc({"meminfo", Text{"MemTotal: " + std::to_string(c.totalKb) + " kB\nMemAvailable: " +
                                     std::to_string(c.availableKb) + " kB\n"}});
        auto memory = SystemProbe::memory(env.environment());
        EXPECT_EQ(memory.used, c.used);
        EXPECT_EQ(memory.total, std::int64_t(c.totalKb * 1024));
        EXPECT_EQ(memory.pressure, c.pressure) << c.availableKb;
    }

    // Without meminfo, used is 0 and pressure normal, while the total still comes from the
    // machine's physical memory.
    TestEnvironment broken;
    auto memory = SystemProbe::memory(broken.environment());
    EXPECT_EQ(memory.used, 0);
    EXPECT_GT(memory.total, 0) << "the physical memory still";
    EXPECT_EQ(memory.pressure, Pressure::normal);
}

TEST(SystemProbeMemory, PressureRawValues)
{
    // Raw values are capitalised and parsing is case-sensitive, so "normal" and "" match nothing.
    EXPECT_EQ(SystemProbe::Memory::rawValue(Pressure::warning), "Warning");
    EXPECT_EQ(SystemProbe::Memory::pressureFromRawValue(u"Critical"), Pressure::critical);
    EXPECT_EQ(SystemProbe::Memory::pressureFromRawValue(u"normal"), std::nullopt);
    EXPECT_EQ(SystemProbe::Memory::pressureFromRawValue(u""), std::nullopt);
}

PowerSupply battery(std::string name = "BAT0")
{
    PowerSupply supply;
    supply.name = std::move(name);
    supply.type = "Battery";
    return supply;
}

PowerSupply mains(bool online)
{
    PowerSupply supply;
    supply.name = "AC";
    supply.type = "Mains";
    supply.online = online;
    return supply;
}

TEST(SystemProbeBattery, ReadingsFromPowerSupplies)
{
    using Battery = SystemProbe::Battery;
    // Health is energyFull / energyFullDesign: 45,000,000 / 50,000,000 gives 90.
    auto full = [] {
        auto b = battery();
        b.capacity = 100;
        b.status = "Full";
        b.cycleCount = 312;
        b.energyFull = 45000000;
        b.energyFullDesign = 50000000;
        return b;
    }();
    auto noCapacityFiles = battery();
    auto energyOnly = [] {
        auto b = battery();
        b.energyNow = 1;
        b.energyFull = 8;
        return b;
    }();
    auto chargeOnly = [] {
        auto b = battery();
        b.chargeNow = 3000;
        b.chargeFull = 4000;
        b.chargeFullDesign = 5000;
        b.status = "Charging";
        return b;
    }();
    auto zeroDesign = [] {
        auto b = battery();
        b.capacity = 40;
        b.energyFull = 100;
        b.energyFullDesign = 0;
        return b;
    }();
    auto mouse = [] {
        auto b = battery("hidpp_battery_0");
        b.scope = "Device";
        b.capacity = 10;
        return b;
    }();
    auto second = [] {
        auto b = battery("BAT1");
        b.capacity = 20;
        return b;
    }();
    auto first = [] {
        auto b = battery("BAT0");
        b.capacity = 70;
        b.status = "Discharging";
        return b;
    }();

    struct Case {
        const char* name;
        std::vector<PowerSupply> supplies;
        Battery expected;
    };
    // The four figures are charge percent (−1 when there is no battery), whether it is charging,
    // cycle count (−1 when unknown) and health percent (0 when unknown). Mains that is online
    // counts as charging even when the status is Full. 1 of 8 energy is 12.5%, which rounds up to
    // 13. Charge figures give 3000/4000 = 75% and health 4000/5000 = 80%, and "Charging" counts
    // when there is no mains. A design capacity of 0 gives health 0, not a division. A battery
    // with Device scope is skipped, and the first system battery in the list wins.
    const Case cases[] = {
        {"no power supply", {}, {-1, false, -1, 0}},
        {"mains only (a desktop)", {mains(true)}, {-1, false, -1, 0}},
        {"full on mains still charging", {mains(true), full}, {100, true, 312, 90}},
        {"on battery", {mains(false), full}, {100, false, 312, 90}},
        {"no capacity files", {noCapacityFiles}, {0, false, -1, 0}},
        {"energy halves round up", {energyOnly}, {13, false, -1, 0}},
        {"charge figures, status when no mains", {chargeOnly}, {75, true, -1, 80}},
        {"design capacity 0", {zeroDesign}, {40, false, -1, 0}},
        {"a peripheral's battery is passed over", {mouse}, {-1, false, -1, 0}},
        {"several batteries: the first", {mouse, first, second}, {70, false, -1, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemProbe::batteryFrom(c.supplies), c.expected) << c.name;
}

TEST(SystemProbeBattery, ReadsTheFixtureTree)
{
    // Only type, capacity and cycle count exist for BAT0, so health is 0; ADP1, online mains,
    // makes it charging.
    TestEnvironment env;
    env.addSys({"class/power_supply/BAT0/type", Text{"Battery\n"}});
    env.addSys({"class/power_supply/BAT0/capacity", Text{"57\n"}});
    env.addSys({"class/power_supply/BAT0/cycle_count", Text{"4\n"}});
    env.addSys({"class/power_supply/ADP1/type", Text{"Mains\n"}});
    env.addSys({"class/power_supply/ADP1/online", Text{"1\n"}});
    EXPECT_EQ(SystemProbe::battery(env.environment()), (SystemProbe::Battery{57, true, 4, 0}));
}

TEST(SystemProbeStorage, HomeVolumeOrTheFallback)
{
    TestEnvironment env;
    // Reads the real volume holding the home directory, so only the bounds can be checked, not
    // exact figures.
    auto storage = SystemProbe::storage(env.environment());
    EXPECT_GT(storage.total, 0);
    EXPECT_GE(storage.used, 0);
    EXPECT_LE(storage.used, storage.total);
    EXPECT_LE(storage.used + storage.available, storage.total) << "one reading: used and available never overlap";

    // A home that does not exist gives used 0 of total 1, which keeps the fraction defined at 0.
    auto missing = env.environment();
    missing.home = env.home() / "gone";
    EXPECT_EQ(SystemProbe::storage(missing), (SystemProbe::Storage{0, 1}));
    EXPECT_EQ(SystemProbe::storage(missing).usedFraction(), 0.0);
}

TEST(SystemProbeStorage, UsedShareLeavesReservedBlocksOut)
{
    struct Case {
        SystemProbe::Storage storage;
        double fraction;
    };
    // The share is used / (used + available), so blocks reserved for the system do not count: 29 /
    // (29 + 83). When available is not given it defaults to total − used. The result is capped at
    // 1, and a zero total or a zero denominator gives 0.
    const Case cases[] = {
        {{.used = 29, .total = 270, .available = 83}, 29.0 / 112.0},  // most of the volume reserved
        {{.used = 50, .total = 100}, 0.5},                             // available defaults to total − used
        {{.used = 0, .total = 1}, 0.0},
        {{.used = 150, .total = 100}, 1.0},
        {{.used = 5, .total = 0}, 0.0},
        {{.used = 0, .total = 100, .available = 0}, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storage.used);
        EXPECT_DOUBLE_EQ(c.storage.usedFraction(), c.fraction);
    }
}

}  // namespace
}  // namespace ormelin::system
