#pragma once

#include <array>
#include <optional>
#include <string_view>

#include <QString>

namespace ormelin::system {

// The Tune Up maintenance tasks, in the order the maintenance screen lists them.
enum class MaintenanceTaskKind { freeUpRAM, flushDNSCache, reindexSpotlight, verifyDisk, runPeriodicScripts };

inline constexpr std::array<MaintenanceTaskKind, 5> allMaintenanceTaskKinds = {
    MaintenanceTaskKind::freeUpRAM, MaintenanceTaskKind::flushDNSCache, MaintenanceTaskKind::reindexSpotlight,
    MaintenanceTaskKind::verifyDisk, MaintenanceTaskKind::runPeriodicScripts};

// The raw value (and identifier) of a kind: its case name, "freeUpRAM" … "runPeriodicScripts".
std::string_view rawValue(MaintenanceTaskKind kind);
QString identifier(MaintenanceTaskKind kind);
// Accepts exactly the five raw values.
std::optional<MaintenanceTaskKind> maintenanceTaskKindFromRawValue(std::string_view raw);

}  // namespace ormelin::system
