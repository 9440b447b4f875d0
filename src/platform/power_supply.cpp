/*
 * Turns each entry of the kernel's power-supply class folder under the environment's sys root into
 * a PowerSupply record, reading one small attribute file per field. Text attributes are cut of
 * trailing line breaks and blanks. Integers go through parseSysfsInteger, so a file that is
 * missing or garbled leaves its field empty without dropping the entry.
 */
#include "platform/power_supply.h"

#include "platform/file_system.h"

#include <algorithm>
#include <charconv>

namespace ormelin::platform {

namespace {

std::string_view withoutLineBreak(std::string_view text)
{
    // Trailing blanks go too, not only line breaks: "Charging \n" gives "Charging".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.remove_suffix(1);
    return text;
}

std::string readAttribute(const std::filesystem::path& folder, const char* attribute)
{
    auto text = readFile(folder / attribute, 4096);
    return text ? std::string(withoutLineBreak(*text)) : std::string();
}

std::optional<std::int64_t> readInteger(const std::filesystem::path& folder, const char* attribute)
{
    auto text = readFile(folder / attribute, 4096);
    return text ? parseSysfsInteger(*text) : std::nullopt;
}

}  // namespace

std::optional<std::int64_t> parseSysfsInteger(std::string_view text)
{
    text = withoutLineBreak(text);
    // from_chars does not accept '+' for integers, so it is dropped here; a '-' is left to
    // from_chars, which takes it for the signed type.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12a", or a value beyond 64 bits, gives nullopt, never a
    // partial value.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::vector<PowerSupply> powerSupplies(const Environment& environment)
{
    std::vector<PowerSupply> supplies;
    // Entries are symbolic links into the device tree: follow them here.
    for (const auto& entry : listDirectory(environment.sysRoot / "class/power_supply", {.skipHidden = true})) {
        const auto& folder = entry.path;
        PowerSupply supply;
        supply.name = entry.name();
        supply.type = readAttribute(folder, "type");
        // An entry whose type cannot be read is skipped, since isInternalBattery and isOnlineMains
        // both depend on it.
        if (supply.type.empty())
            continue;
        supply.scope = readAttribute(folder, "scope");
        supply.status = readAttribute(folder, "status");
        // online stays empty unless the file parses; any nonzero value counts as online.
        if (auto online = readInteger(folder, "online"))
            supply.online = *online != 0;
        supply.capacity = readInteger(folder, "capacity");
        supply.cycleCount = readInteger(folder, "cycle_count");
        supply.energyNow = readInteger(folder, "energy_now");
        supply.energyFull = readInteger(folder, "energy_full");
        supply.energyFullDesign = readInteger(folder, "energy_full_design");
        supply.chargeNow = readInteger(folder, "charge_now");
        supply.chargeFull = readInteger(folder, "charge_full");
        supply.chargeFullDesign = readInteger(folder, "charge_full_design");
        supplies.push_back(std::move(supply));
    }
    // Name order makes the result independent of the directory's listing order: "AC", "BAT0",
    // "BAT1".
    std::sort(supplies.begin(), supplies.end(),
              [](const PowerSupply& a, const PowerSupply& b) { return a.name < b.name; });
    return supplies;
}

}  // namespace ormelin::platform
