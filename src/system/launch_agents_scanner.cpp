#include "system/launch_agents_scanner.h"

#include "platform/file_system.h"
#include "system/launch_agent_property_list.h"

#include <QFile>

#include <algorithm>
#include <cctype>
#include <utility>

namespace ormelin::system {

namespace {

bool endsWithPlist(std::string_view name)
{
    constexpr std::string_view suffix = ".plist";
    if (name.size() < suffix.size())
        return false;
    auto tail = name.substr(name.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(tail[i])) != suffix[i])
            return false;
    return true;
}

}  // namespace

bool LaunchAgentsScanner::isSuspiciousPath(const std::optional<QString>& programPath, const QString& supportPath)
{
    if (!programPath || programPath->isEmpty())
        return true;
    const QString trusted[] = {QStringLiteral("/Applications/"), QStringLiteral("/System/"),
                               QStringLiteral("/usr/"),          QStringLiteral("/Library/Apple/"),
                               QStringLiteral("/Library/Developer/"), supportPath + QLatin1Char('/')};
    for (const auto& prefix : trusted)
        if (programPath->startsWith(prefix, Qt::CaseSensitive))
            return false;
    return true;
}

std::vector<LaunchAgentItem> LaunchAgentsScanner::scan(const platform::Environment& environment)
{
    const QString supportPath = QFile::decodeName(QByteArray::fromStdString(
        environment.homePath("Library/Application Support").native()));
    const std::pair<std::filesystem::path, LaunchAgentItem::Scope> folders[] = {
        {environment.homePath("Library/LaunchAgents"), LaunchAgentItem::Scope::userAgent},
        {environment.systemPath("/Library/LaunchAgents"), LaunchAgentItem::Scope::globalAgent},
        {environment.systemPath("/Library/LaunchDaemons"), LaunchAgentItem::Scope::globalDaemon},
    };

    std::vector<LaunchAgentItem> items;
    for (const auto& [folder, scope] : folders) {
        for (const auto& entry : platform::listDirectory(folder, {.skipHidden = true})) {
            const std::string name = entry.name();
            const bool disabled = LaunchAgentPropertyList::isDisabledName(name);
            std::string_view base = name;
            if (disabled) {
                auto dot = base.rfind('.');
                base = base.substr(0, dot);
            }
            if (!endsWithPlist(base))
                continue;
            auto list = LaunchAgentPropertyList::read(entry.path);
            if (!list)
                continue;
            items.push_back(LaunchAgentItem{.label = list->label,
                                            .plistURL = entry.path,
                                            .programPath = list->programPath,
                                            .runAtLoad = list->runAtLoad.value_or(false),
                                            .scope = scope,
                                            .isSuspicious = isSuspiciousPath(list->programPath, supportPath),
                                            .isDisabled = disabled});
        }
    }

    std::stable_sort(items.begin(), items.end(), [](const LaunchAgentItem& a, const LaunchAgentItem& b) {
        if (a.isSuspicious != b.isSuspicious)
            return a.isSuspicious;
        return LaunchAgentPropertyList::sortKey(a.label) < LaunchAgentPropertyList::sortKey(b.label);
    });
    return items;
}

}  // namespace ormelin::system
