#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/environment.h"

namespace ormelin::platform {

// One entry of /sys/class/power_supply under Environment::sysRoot, with the attributes the
// readings use. An attribute the kernel does not provide, or whose text does not parse,
// stays empty.
struct PowerSupply {
    std::string name;    // the folder's name ("BAT0", "AC")
    std::string type;    // "Battery", "Mains", "USB", …
    std::string scope;   // "System", "Device" (a peripheral's battery) or empty
    std::string status;  // "Charging", "Discharging", "Full", "Not charging", …
    std::optional<bool> online;
    std::optional<std::int64_t> capacity;  // percent
    std::optional<std::int64_t> cycleCount;
    std::optional<std::int64_t> energyNow, energyFull, energyFullDesign;  // µWh
    std::optional<std::int64_t> chargeNow, chargeFull, chargeFullDesign;  // µAh

    // A battery of the machine itself, not of a mouse or a keyboard.
    bool isInternalBattery() const { return type == "Battery" && scope != "Device"; }
    bool isOnlineMains() const { return type == "Mains" && online.value_or(false); }
};

// The supplies in name order. Entries that vanish or cannot be read are passed over.
std::vector<PowerSupply> powerSupplies(const Environment& environment);

// A sysfs integer attribute: optional sign, digits, an optional line break.
std::optional<std::int64_t> parseSysfsInteger(std::string_view text);

}  // namespace ormelin::platform
