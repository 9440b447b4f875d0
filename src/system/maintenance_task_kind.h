#pragma once

#include <array>
#include <optional>
#include <string_view>

#include <QString>

#include "platform/enum_table.h"
#include "platform/housekeeping_command.h"

namespace ormelin::system {

// The Tune Up maintenance tasks, in the order the maintenance screen lists them.
enum class MaintenanceTaskKind { freeUpRAM, flushDNSCache, reindexSpotlight, verifyDisk, runPeriodicScripts };

// What a task is and does, besides its look (which the maintenance screen keeps, keyed by
// the same enum).
struct MaintenanceTaskDescriptor {
    MaintenanceTaskKind kind;
    std::string_view rawValue;              // the case name: the identifier QML and the log use
    platform::HousekeepingCommand command;  // what it runs
};

inline constexpr std::array maintenanceTaskDescriptors = {
    MaintenanceTaskDescriptor{MaintenanceTaskKind::freeUpRAM, "freeUpRAM",
                              platform::HousekeepingCommand::returnUnusedMemory},
    MaintenanceTaskDescriptor{MaintenanceTaskKind::flushDNSCache, "flushDNSCache",
                              platform::HousekeepingCommand::flushDnsCache},
    MaintenanceTaskDescriptor{MaintenanceTaskKind::reindexSpotlight, "reindexSpotlight",
                              platform::HousekeepingCommand::rebuildFileIndex},
    MaintenanceTaskDescriptor{MaintenanceTaskKind::verifyDisk, "verifyDisk",
                              platform::HousekeepingCommand::verifyStartupVolume},
    MaintenanceTaskDescriptor{MaintenanceTaskKind::runPeriodicScripts, "runPeriodicScripts",
                              platform::HousekeepingCommand::runPeriodicScripts},
};

// Every task is a case here (-Wswitch is an error): a task cannot be added
// without being added here, and then not without its row in each table of tasks.
constexpr bool isMaintenanceTaskKind(MaintenanceTaskKind kind)
{
    switch (kind) {
    case MaintenanceTaskKind::freeUpRAM:
    case MaintenanceTaskKind::flushDNSCache:
    case MaintenanceTaskKind::reindexSpotlight:
    case MaintenanceTaskKind::verifyDisk:
    case MaintenanceTaskKind::runPeriodicScripts:
        return true;
    }
    return false;
}

static_assert(platform::oneRowPerValue(maintenanceTaskDescriptors, &MaintenanceTaskDescriptor::kind,
                                       isMaintenanceTaskKind),
              "one row per maintenance task, in the enum's order");

inline constexpr auto allMaintenanceTaskKinds =
    platform::valuesOf(maintenanceTaskDescriptors, &MaintenanceTaskDescriptor::kind);

constexpr const MaintenanceTaskDescriptor& describe(MaintenanceTaskKind kind)
{
    return maintenanceTaskDescriptors[std::size_t(kind)];
}

// Whether the task asks for the administrator password (its command runs as administrator).
constexpr bool needsAdministrator(MaintenanceTaskKind kind)
{
    return platform::needsAdministrator(describe(kind).command);
}

// The raw value (and identifier) of a kind: its case name, "freeUpRAM" … "runPeriodicScripts".
std::string_view rawValue(MaintenanceTaskKind kind);
QString identifier(MaintenanceTaskKind kind);
// Accepts exactly the five raw values.
std::optional<MaintenanceTaskKind> maintenanceTaskKindFromRawValue(std::string_view raw);

}  // namespace ormelin::system
