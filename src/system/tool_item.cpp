/*
 * Maps each Toolkit tool to its text forms: the raw value from the descriptor table, a QString
 * identifier built from it, the reverse lookup and the display title. Some title words come from
 * the platform's vocabulary.
 */
#include "system/tool_item.h"

#include "platform/platform_words.h"

namespace ormelin::system {

std::string_view rawValue(ToolItem tool)
{
    return describe(tool).rawValue;
}

QString identifier(ToolItem tool)
{
    const auto raw = rawValue(tool);
    // The raw values in the table are plain ASCII case names, so the Latin-1 conversion keeps them
    // unchanged.
    return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
}

std::optional<ToolItem> toolItemFromRawValue(std::string_view raw)
{
    // Linear search over the descriptor rows. Unknown or differently cased text gives nullopt.
    for (const auto& row : toolDescriptors)
        if (row.rawValue == raw)
            return row.tool;
    return std::nullopt;
}

QString title(ToolItem tool)
{
    switch (tool) {
    case ToolItem::freeRAM: return QStringLiteral("Free RAM");
    case ToolItem::flushDNS: return QStringLiteral("Flush DNS");
    case ToolItem::reindexSpotlight: return QStringLiteral("Rebuild ") + platform::platformWords().fileIndexTitle;
    case ToolItem::emptyAllTrashes: return QStringLiteral("Empty All Trashes");
    case ToolItem::clearQuickLookCache: return QStringLiteral("Clear ") + platform::platformWords().thumbnailCacheTitle;
    case ToolItem::runMaintenance: return QStringLiteral("Run Maintenance");
    }
    return {};
}

}  // namespace ormelin::system
