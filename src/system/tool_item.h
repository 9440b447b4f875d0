#pragma once

#include <array>
#include <optional>
#include <string_view>

#include <QString>

#include "platform/enum_table.h"
#include "platform/housekeeping_command.h"

namespace ormelin::system {

// The one-click Toolkit tools, in the order the Toolkit grid shows them.
enum class ToolItem { freeRAM, flushDNS, reindexSpotlight, emptyAllTrashes, clearQuickLookCache, runMaintenance };

// What a tool is and does, besides its look (which the Toolkit screen keeps, keyed by the
// same enum). Adding a tool: its command, a row here, a row of the screen's look.
struct ToolDescriptor {
    ToolItem tool;
    std::string_view rawValue;              // the case name: the identifier QML and the log use
    platform::HousekeepingCommand command;  // what it runs
    bool deletesForGood = false;            // what it removes does not go to the Trash
    bool asksFirst = false;                 // the user confirms before it runs
    bool measuresFreedMemory = false;       // its result says how much memory came free
};

inline constexpr std::array toolDescriptors = {
    ToolDescriptor{.tool = ToolItem::freeRAM,
                   .rawValue = "freeRAM",
                   .command = platform::HousekeepingCommand::dropFileCaches,
                   .measuresFreedMemory = true},
    ToolDescriptor{.tool = ToolItem::flushDNS,
                   .rawValue = "flushDNS",
                   .command = platform::HousekeepingCommand::flushDnsCache},
    ToolDescriptor{.tool = ToolItem::reindexSpotlight,
                   .rawValue = "reindexSpotlight",
                   .command = platform::HousekeepingCommand::rebuildFileIndex},
    ToolDescriptor{.tool = ToolItem::emptyAllTrashes,
                   .rawValue = "emptyAllTrashes",
                   .command = platform::HousekeepingCommand::emptyTrashFolders,
                   .deletesForGood = true,
                   .asksFirst = true},
    ToolDescriptor{.tool = ToolItem::clearQuickLookCache,
                   .rawValue = "clearQuickLookCache",
                   .command = platform::HousekeepingCommand::clearThumbnailCache},
    ToolDescriptor{.tool = ToolItem::runMaintenance,
                   .rawValue = "runMaintenance",
                   .command = platform::HousekeepingCommand::runPeriodicScripts},
};

// Every tool is a case here (-Wswitch is an error): a tool cannot be added
// without being added here, and then not without its row in each table of tools.
constexpr bool isToolItem(ToolItem tool)
{
    switch (tool) {
    case ToolItem::freeRAM:
    case ToolItem::flushDNS:
    case ToolItem::reindexSpotlight:
    case ToolItem::emptyAllTrashes:
    case ToolItem::clearQuickLookCache:
    case ToolItem::runMaintenance:
        return true;
    }
    return false;
}

static_assert(platform::oneRowPerValue(toolDescriptors, &ToolDescriptor::tool, isToolItem),
              "one row per tool, in the enum's order");

static_assert(platform::everyRow(toolDescriptors,
                                 [](const ToolDescriptor& row) { return !row.deletesForGood || row.asksFirst; }),
              "a tool that deletes for good asks first");

inline constexpr auto allToolItems = platform::valuesOf(toolDescriptors, &ToolDescriptor::tool);

constexpr const ToolDescriptor& describe(ToolItem tool)
{
    return toolDescriptors[std::size_t(tool)];
}

// Whether the tool asks for the administrator password (its command runs as administrator).
constexpr bool needsAdministrator(ToolItem tool)
{
    return platform::needsAdministrator(describe(tool).command);
}

// The raw value (and identifier) of a tool: its case name, "freeRAM" … "runMaintenance".
std::string_view rawValue(ToolItem tool);
QString identifier(ToolItem tool);
// Accepts exactly the six raw values.
std::optional<ToolItem> toolItemFromRawValue(std::string_view raw);
// The title written into the summary line: "Free RAM", "Flush DNS", …
QString title(ToolItem tool);

}  // namespace ormelin::system
