#include "system/launch_agents_scanner.h"

#include "platform/file_system.h"
#include "platform/systemd_unit.h"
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

QString displayPath(const std::filesystem::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

// A service unit of a systemd folder as an item; nullopt for anything else (other unit
// types, folders, masked units, files that are not unit files).
std::optional<LaunchAgentItem> readUnit(const std::filesystem::path& file, std::string_view unitName,
                                        LaunchAgentItem::Scope scope, bool disabled, const QString& home,
                                        const QStringList& linuxTrusted, const QString& supportPath)
{
    constexpr std::string_view suffix = ".service";
    if (unitName.size() <= suffix.size() || !unitName.ends_with(suffix))
        return std::nullopt;
    auto unit = platform::SystemdUnit::read(file);
    if (!unit)
        return std::nullopt;
    std::optional<QString> program;
    if (unit->program) {
        program = QFile::decodeName(QByteArray::fromStdString(*unit->program));
        // In the user's own service manager "%h" is the home folder.
        if (scope != LaunchAgentItem::Scope::globalDaemon && program->startsWith(QStringLiteral("%h")))
            program = home + program->mid(2);
    }
    return LaunchAgentItem{
        .label = QFile::decodeName(QByteArray(unitName.data(), qsizetype(unitName.size()))),
        .plistURL = file,
        .programPath = program,
        .runAtLoad = unit->wantedByTarget,
        .scope = scope,
        .isSuspicious = LaunchAgentsScanner::isSuspiciousPath(program, supportPath, linuxTrusted),
        .isDisabled = disabled,
        .isSystemdUnit = true,
    };
}

}  // namespace

bool LaunchAgentsScanner::isSuspiciousPath(const std::optional<QString>& programPath, const QString& supportPath,
                                           const QStringList& moreTrustedPrefixes)
{
    if (!programPath || programPath->isEmpty())
        return true;
    QStringList trusted{QStringLiteral("/Applications/"), QStringLiteral("/System/"),
                        QStringLiteral("/usr/"),          QStringLiteral("/Library/Apple/"),
                        QStringLiteral("/Library/Developer/"), supportPath + QLatin1Char('/')};
    trusted += moreTrustedPrefixes;
    for (const auto& prefix : trusted)
        if (programPath->startsWith(prefix, Qt::CaseSensitive))
            return false;
    return true;
}

QStringList LaunchAgentsScanner::linuxProgramFolders(const QString& home)
{
    return {QStringLiteral("/usr/"),  QStringLiteral("/opt/"), QStringLiteral("/snap/"),
            QStringLiteral("/var/lib/flatpak/"), QStringLiteral("/bin/"), QStringLiteral("/sbin/"),
            QStringLiteral("/lib/"),  home + QStringLiteral("/.local/bin/")};
}

std::vector<LaunchAgentItem> LaunchAgentsScanner::scan(const platform::Environment& environment)
{
    const QString supportPath = displayPath(environment.homePath("Library/Application Support"));
    const QString home = displayPath(environment.home);
    const QStringList linuxTrusted = linuxProgramFolders(home);
    struct Folder {
        std::filesystem::path path;
        LaunchAgentItem::Scope scope;
        bool holdsUnits;
    };
    using Scope = LaunchAgentItem::Scope;
    const Folder folders[] = {
        {environment.homePath("Library/LaunchAgents"), Scope::userAgent, false},
        {environment.configHome / "systemd/user", Scope::userAgent, true},
        {environment.systemPath("/Library/LaunchAgents"), Scope::globalAgent, false},
        {environment.systemPath("/etc/systemd/user"), Scope::globalAgent, true},
        {environment.systemPath("/Library/LaunchDaemons"), Scope::globalDaemon, false},
        {environment.systemPath("/etc/systemd/system"), Scope::globalDaemon, true},
    };

    std::vector<LaunchAgentItem> items;
    for (const auto& folder : folders) {
        if (folder.holdsUnits && folder.path.is_relative())
            continue;  // no configuration folder or system root to read from
        for (const auto& entry : platform::listDirectory(folder.path, {.skipHidden = true})) {
            const std::string name = entry.name();
            const bool disabled = LaunchAgentPropertyList::isDisabledName(name);
            std::string_view base = name;
            if (disabled) {
                auto dot = base.rfind('.');
                base = base.substr(0, dot);
            }
            if (folder.holdsUnits) {
                if (auto item = readUnit(entry.path, base, folder.scope, disabled, home, linuxTrusted, supportPath))
                    items.push_back(std::move(*item));
                continue;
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
                                            .scope = folder.scope,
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
