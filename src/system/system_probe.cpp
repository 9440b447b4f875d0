/*
 * Reads memory, battery, storage and uptime figures from the platform environment and turns them
 * into the plain structs the screens show. Each reading has a fallback when its source is missing.
 * Unreadable meminfo feeds an empty map to the scanner, no internal battery gives a default
 * Battery, a zero or unreadable volume gives the default Storage, and uptime falls back to the
 * kernel clocks. Unsigned byte counts are clamped into int64 on the way in.
 */
#include "system/system_probe.h"

#include "platform/proc_readers.h"
#include "platform/volume_capacity.h"
#include "system/memory_stats_scanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <time.h>

namespace ormelin::system {

namespace {

std::int64_t toSigned(std::uint64_t value)
{
    // Counts above INT64_MAX saturate instead of wrapping to negative values.
    return value > std::uint64_t(std::numeric_limits<std::int64_t>::max()) ? std::numeric_limits<std::int64_t>::max()
                                                                          : std::int64_t(value);
}

// Whole percent, halves away from zero.
int percentOf(double part, double whole)
{
    // Example: 45 of 60 gives round(75.0) = 75, and 1 of 8 gives round(12.5) = 13. A zero whole
    // yields inf or NaN, which maps to 0.
    double value = std::round(part / whole * 100.0);
    if (!std::isfinite(value))
        return 0;
    // Clamping keeps huge ratios inside int's range before the cast.
    return int(std::clamp(value, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

}  // namespace

QString SystemProbe::Memory::rawValue(Pressure pressure)
{
    switch (pressure) {
    case Pressure::normal:
        return QStringLiteral("Normal");
    case Pressure::warning:
        return QStringLiteral("Warning");
    case Pressure::critical:
        return QStringLiteral("Critical");
    }
    // Reached only for a value outside the enum's cases, and gives an empty string.
    return {};
}

std::optional<SystemProbe::Memory::Pressure> SystemProbe::Memory::pressureFromRawValue(QStringView text)
{
    // Compares against rawValue so both directions use the same words. The comparison is exact and
    // case-sensitive.
    for (auto pressure : {Pressure::normal, Pressure::warning, Pressure::critical})
        if (text == rawValue(pressure))
            return pressure;
    return std::nullopt;
}

SystemProbe::Memory SystemProbe::memory(const platform::Environment& environment)
{
    auto values = platform::readMeminfo(environment);
    // A failed meminfo read is not an error: the scanner gets an empty map instead.
    auto stats = MemoryStatsScanner::fromMeminfo(values ? *values : platform::MeminfoValues{});
    Memory memory;
    memory.used = toSigned(stats.usedBytes);
    memory.total = toSigned(stats.totalBytes);
    // Dividing by at least 1 avoids division by zero when total is 0. Example: 7 GiB used of 10
    // GiB is 0.7, which is warning and not normal; 9 of 10 is critical.
    double ratio = double(memory.used) / double(std::max<std::int64_t>(memory.total, 1));
    memory.pressure = ratio < 0.7 ? Memory::Pressure::normal
                    : ratio < 0.9 ? Memory::Pressure::warning
                                  : Memory::Pressure::critical;
    return memory;
}

SystemProbe::Battery SystemProbe::batteryFrom(const std::vector<platform::PowerSupply>& supplies)
{
    // Only the first internal battery in the list is used. With none, percent stays -1.
    auto internal = std::find_if(supplies.begin(), supplies.end(),
                                 [](const platform::PowerSupply& s) { return s.isInternalBattery(); });
    if (internal == supplies.end())
        return Battery{};
    const auto& bat = *internal;

    Battery battery;
    if (bat.capacity) {
        // A reported capacity wins and is clamped to 0..100. The energy ratio and then the charge
        // ratio are the fallbacks, and each needs a positive full value.
        battery.percent = int(std::clamp<std::int64_t>(*bat.capacity, 0, 100));
    } else if (bat.energyNow && bat.energyFull && *bat.energyFull > 0) {
        battery.percent = percentOf(double(*bat.energyNow), double(*bat.energyFull));
    } else if (bat.chargeNow && bat.chargeFull && *bat.chargeFull > 0) {
        battery.percent = percentOf(double(*bat.chargeNow), double(*bat.chargeFull));
    } else {
        battery.percent = 0;
    }

    // When any mains supply is listed, its online state decides charging. Otherwise the battery's
    // status text decides, and Full or Not charging also counts as on power.
    bool hasMains = std::any_of(supplies.begin(), supplies.end(),
                                [](const platform::PowerSupply& s) { return s.type == "Mains"; });
    if (hasMains)
        battery.isCharging = std::any_of(supplies.begin(), supplies.end(),
                                         [](const platform::PowerSupply& s) { return s.isOnlineMains(); });
    else
        battery.isCharging = bat.status == "Charging" || bat.status == "Full" || bat.status == "Not charging";

    // Clamped to -1..INT_MAX, so any negative reading becomes -1.
    battery.cycleCount = bat.cycleCount ? int(std::clamp<std::int64_t>(*bat.cycleCount, -1, std::numeric_limits<int>::max()))
                                        : -1;

    // Full and design values come from the same family, energy when an energy design value exists
    // and charge otherwise, so units are never mixed. Example: energy full 45000 against design
    // 50000 gives health 90.
    auto full = bat.energyFullDesign ? bat.energyFull : bat.chargeFull;
    auto design = bat.energyFullDesign ? bat.energyFullDesign : bat.chargeFullDesign;
    if (full && design && *design >= 1)
        battery.health = percentOf(double(*full), double(*design));
    return battery;
}

SystemProbe::Battery SystemProbe::battery(const platform::Environment& environment)
{
    return batteryFrom(platform::powerSupplies(environment));
}

SystemProbe::Storage SystemProbe::storage(const platform::Environment& environment)
{
    auto capacity = environment.volumeCapacity(environment.home);
    // A zero total is treated like an unreadable volume.
    if (!capacity || capacity->totalBytes == 0)
        return Storage{};
    return Storage{.used = toSigned(capacity->usedBytes),
                   .total = toSigned(capacity->totalBytes),
                   .available = toSigned(capacity->availableBytes)};
}

double SystemProbe::Storage::usedFraction() const
{
    if (total <= 0)
        return 0.0;
    // Negative fields are clamped to 0 before the unsigned conversion. The ratio uses only used
    // and available, so reserved blocks do not count.
    return platform::usedFraction(std::uint64_t(std::max<std::int64_t>(used, 0)),
                                  std::uint64_t(std::max<std::int64_t>(available, 0)));
}

int SystemProbe::Storage::usedPercent() const
{
    if (total <= 0)
        return 0;
    return platform::usedPercent(std::uint64_t(std::max<std::int64_t>(used, 0)),
                                 std::uint64_t(std::max<std::int64_t>(available, 0)));
}

QString SystemProbe::formatUptime(std::int64_t seconds)
{
    // Negative input is shown as 0m.
    if (seconds < 0)
        seconds = 0;
    std::int64_t days = seconds / 86400;
    std::int64_t hours = seconds % 86400 / 3600;
    std::int64_t minutes = seconds % 3600 / 60;
    // Example: 90061 s is 1 day, 1 h and 1 m, shown as 1d 1h. 3700 s shows 1h 1m, and 59 s shows
    // 0m.
    if (seconds >= 86400)
        return QStringLiteral("%1d %2h").arg(days).arg(hours);
    if (seconds >= 3600)
        return QStringLiteral("%1h %2m").arg(hours).arg(minutes);
    return QStringLiteral("%1m").arg(minutes);
}

QString SystemProbe::uptime(const platform::Environment& environment)
{
    if (const auto seconds = platform::readUptimeSeconds(environment))
        return formatUptime(*seconds);
    struct timespec now = {};
    // If CLOCK_BOOTTIME fails, CLOCK_MONOTONIC is tried. If both fail, now stays zeroed and the
    // text is 0m.
    if (::clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        ::clock_gettime(CLOCK_MONOTONIC, &now);
    return formatUptime(now.tv_sec);
}

}  // namespace ormelin::system
