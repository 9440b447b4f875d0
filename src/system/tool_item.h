#pragma once

#include <array>
#include <optional>
#include <string_view>

#include <QString>

namespace ormelin::system {

// The one-click Toolkit tools, in the order the Toolkit grid shows them.
enum class ToolItem { freeRAM, flushDNS, reindexSpotlight, emptyAllTrashes, clearQuickLookCache, runMaintenance };

inline constexpr std::array<ToolItem, 6> allToolItems = {ToolItem::freeRAM,         ToolItem::flushDNS,
                                                         ToolItem::reindexSpotlight, ToolItem::emptyAllTrashes,
                                                         ToolItem::clearQuickLookCache, ToolItem::runMaintenance};

// The raw value (and identifier) of a tool: its case name, "freeRAM" … "runMaintenance".
std::string_view rawValue(ToolItem tool);
QString identifier(ToolItem tool);
// Accepts exactly the six raw values.
std::optional<ToolItem> toolItemFromRawValue(std::string_view raw);
// The title written into the summary line: "Free RAM", "Flush DNS", …
QString title(ToolItem tool);

}  // namespace ormelin::system
