#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <variant>

#include "platform/administrator_action.h"
#include "platform/enum_table.h"

namespace ormelin::platform {

// The housekeeping jobs the Toolkit and Tune Up run, each carried out one fixed way on this
// system (the table below). SystemCommands runs them.
enum class HousekeepingCommand {
    flushDnsCache,
    dropFileCaches,
    rebuildFileIndex,
    runPeriodicScripts,
    emptyTrashFolders,
    clearThumbnailCache,
    returnUnusedMemory,
    verifyStartupVolume,
};

// How a command is carried out.
//
// With administrator rights: the helper's fixed command line for the action (see
// administrator_action.h), after the password prompt.
struct AsAdministrator {
    AdministratorAction action;
};
// A folder of the cache home ($XDG_CACHE_HOME, else ~/.cache) goes to the Trash; a folder
// that is not there is no error: there is nothing to clear, and the outcome says so.
struct CacheFolderToTrash {
    std::string_view folder;
};
// Every Trash folder of the user (the home's and each volume's) is emptied, for good; the
// outcome says how many bytes went.
struct EmptyEveryTrash {};
// This program hands the memory it no longer uses back to the system (malloc_trim).
struct TrimOwnMemory {};
// This system has no way to do it: the outcome names what it lacks.
struct NotOnThisSystem {
    std::string_view tool;
    std::string_view message;
};

using CommandRoute = std::variant<AsAdministrator, CacheFolderToTrash, EmptyEveryTrash, TrimOwnMemory, NotOnThisSystem>;

struct HousekeepingCommandRow {
    HousekeepingCommand command;
    CommandRoute route;
};

// One row per command, in the enum's order.
inline constexpr std::array housekeepingCommands = {
    // resolvectl flush-caches
    HousekeepingCommandRow{HousekeepingCommand::flushDnsCache, AsAdministrator{AdministratorAction::flushDnsCache}},
    // sync, then 3 into /proc/sys/vm/drop_caches
    HousekeepingCommandRow{HousekeepingCommand::dropFileCaches, AsAdministrator{AdministratorAction::relieveMemory}},
    // updatedb
    HousekeepingCommandRow{HousekeepingCommand::rebuildFileIndex,
                           AsAdministrator{AdministratorAction::rebuildSearchIndex}},
    // run-parts --report /etc/cron.daily, …weekly, …monthly (those there are)
    HousekeepingCommandRow{HousekeepingCommand::runPeriodicScripts, AsAdministrator{AdministratorAction::runMaintenance}},
    HousekeepingCommandRow{HousekeepingCommand::emptyTrashFolders, EmptyEveryTrash{}},
    HousekeepingCommandRow{HousekeepingCommand::clearThumbnailCache, CacheFolderToTrash{"thumbnails"}},
    HousekeepingCommandRow{HousekeepingCommand::returnUnusedMemory, TrimOwnMemory{}},
    HousekeepingCommandRow{HousekeepingCommand::verifyStartupVolume,
                           NotOnThisSystem{"diskutil",
                                           "Verifying a volume is not available: this system has no diskutil, and its "
                                           "startup volume cannot be checked while it is mounted."}},
};

// Every command is a case here (-Wswitch is an error), so a command cannot be added without
// being added here, and then not without its row in the table above.
constexpr bool isHousekeepingCommand(HousekeepingCommand command)
{
    switch (command) {
    case HousekeepingCommand::flushDnsCache:
    case HousekeepingCommand::dropFileCaches:
    case HousekeepingCommand::rebuildFileIndex:
    case HousekeepingCommand::runPeriodicScripts:
    case HousekeepingCommand::emptyTrashFolders:
    case HousekeepingCommand::clearThumbnailCache:
    case HousekeepingCommand::returnUnusedMemory:
    case HousekeepingCommand::verifyStartupVolume:
        return true;
    }
    return false;
}

static_assert(oneRowPerValue(housekeepingCommands, &HousekeepingCommandRow::command, isHousekeepingCommand),
              "one row per housekeeping command, in the enum's order");

constexpr const HousekeepingCommandRow& describe(HousekeepingCommand command)
{
    return housekeepingCommands[std::size_t(command)];
}

// Whether the command runs with administrator rights (through the helper, after the password
// prompt).
constexpr bool needsAdministrator(HousekeepingCommand command)
{
    return std::holds_alternative<AsAdministrator>(describe(command).route);
}

}  // namespace ormelin::platform
