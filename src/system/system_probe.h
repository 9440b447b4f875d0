#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/environment.h"
#include "platform/power_supply.h"

namespace ormelin::system {

// Quick synchronous readings for the Dashboard and the sidebar footer: memory in use with a
// pressure level, the internal battery, the time since boot and the home folder's volume.
// None of them fails: what cannot be read gives the documented fallback.
class SystemProbe {
public:
    struct Memory {
        enum class Pressure { normal, warning, critical };

        std::int64_t used = 0;
        std::int64_t total = 0;
        Pressure pressure = Pressure::normal;

        friend bool operator==(const Memory&, const Memory&) = default;

        // "Normal", "Warning", "Critical": the word the memory gauge shows. Exactly these
        // texts are accepted back.
        static QString rawValue(Pressure pressure);
        static std::optional<Pressure> pressureFromRawValue(QStringView text);
    };

    struct Battery {
        int percent = -1;      // -1 without an internal battery
        bool isCharging = false;  // on mains power, also when full
        int cycleCount = -1;   // -1 when not reported
        int health = 0;        // full capacity in percent of design capacity; 0 when unknown

        friend bool operator==(const Battery&, const Battery&) = default;
    };

    // The home folder's volume as df reports it: blocks reserved for the superuser are
    // neither used nor available, so used + available may be less than total.
    struct Storage {
        std::int64_t used = 0;
        std::int64_t total = 1;  // (0, 1) when the volume cannot be read
        std::int64_t available = total - used;  // what an ordinary user may still fill

        // used ÷ (used + available), as df's Use% (unrounded); 0 when the total is 0 or
        // less, or when used and available are both 0.
        double usedFraction() const;
        // The whole percentage df prints as Use% (rounded up); 0 where usedFraction is.
        int usedPercent() const;

        friend bool operator==(const Storage&, const Storage&) = default;
    };

    SystemProbe() = delete;

    static Memory memory(const platform::Environment& environment);
    static Battery battery(const platform::Environment& environment);
    static Storage storage(const platform::Environment& environment);
    // Time since boot (the boot clock, suspended time included) as a short text: from the
    // environment's /proc/uptime, or CLOCK_BOOTTIME where that cannot be read.
    static QString uptime(const platform::Environment& environment);

    // "59m"-style text of a number of seconds: "Nm" below an hour, "Nh Nm" below a day,
    // "Nd Nh" from a day on.
    static QString formatUptime(std::int64_t seconds);
    // The battery reading from a list of power supplies.
    static Battery batteryFrom(const std::vector<platform::PowerSupply>& supplies);
};

}  // namespace ormelin::system
