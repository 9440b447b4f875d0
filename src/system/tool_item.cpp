#include "system/tool_item.h"

#include "platform/platform_words.h"

namespace ormelin::system {

std::string_view rawValue(ToolItem tool)
{
    switch (tool) {
    case ToolItem::freeRAM: return "freeRAM";
    case ToolItem::flushDNS: return "flushDNS";
    case ToolItem::reindexSpotlight: return "reindexSpotlight";
    case ToolItem::emptyAllTrashes: return "emptyAllTrashes";
    case ToolItem::clearQuickLookCache: return "clearQuickLookCache";
    case ToolItem::runMaintenance: return "runMaintenance";
    }
    return {};
}

QString identifier(ToolItem tool)
{
    const auto raw = rawValue(tool);
    return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
}

std::optional<ToolItem> toolItemFromRawValue(std::string_view raw)
{
    for (auto tool : allToolItems)
        if (rawValue(tool) == raw)
            return tool;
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
