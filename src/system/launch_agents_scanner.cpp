/*
 * Collects startup items from three launchd folders and from the user's and the system's systemd
 * managers into one list of LaunchAgentItem. Property lists are read through
 * LaunchAgentPropertyList, and units come from listSystemdUnits and are converted by unitItem.
 * Each item gets its scope from where it was found and a suspicious flag from its program path.
 * The result lists suspicious items first, then sorts by lower-cased label.
 */
#include "system/launch_agents_scanner.h"

#include "platform/decoded_name.h"
#include "platform/file_system.h"
#include "platform/systemd_units.h"
#include "system/launch_agent_property_list.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace ormelin::system {

namespace {

// A case-insensitive ".plist" check, so "A.PLIST" matches. Only the tail is folded to lower case,
// because the suffix letters are already lower case.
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

// A unit of a service manager as an item.
LaunchAgentItem unitItem(const platform::SystemdUnitListing& unit, const QString& home, const QStringList& linuxTrusted,
                         const QString& supportPath)
{
    using Scope = LaunchAgentItem::Scope;
    using State = platform::SystemdUnitListing::State;
    // System units are daemons. Units of the user's manager are userAgent only when configured in
    // the user's own folder; otherwise they are globalAgent.
    const Scope scope = unit.manager == platform::SystemdManager::system ? Scope::globalDaemon
                        : unit.configuredByUser                          ? Scope::userAgent
                                                                         : Scope::globalAgent;
    std::optional<QString> program;
    if (unit.program) {
        // Example: "%h/bin/sync" with the home /home/a becomes "/home/a/bin/sync"; system units
        // keep "%h" as it stands.
        program = platform::decodedName(*unit.program);
        // In the user's own service manager "%h" is the home folder.
        if (scope != Scope::globalDaemon && program->startsWith(QStringLiteral("%h")))
            program = home + program->mid(2);
    }
    // Every state other than enabled marks the unit disabled, masked included. The unit counts as
    // static when it has no install rules, and its program is checked against the Linux folders as
    // well as the usual prefixes.
    return LaunchAgentItem{
        .label = platform::decodedName(unit.name),
        .plistURL = unit.file,
        .programPath = program,
        .runAtLoad = unit.wantedByTarget,
        .scope = scope,
        .isSuspicious = LaunchAgentsScanner::isSuspiciousPath(program, supportPath, linuxTrusted),
        .isDisabled = unit.state != State::enabled,
        .isSystemdUnit = true,
        .isMasked = unit.state == State::masked,
        .isStatic = !unit.hasInstallRules,
    };
}

}  // namespace

bool LaunchAgentsScanner::isSuspiciousPath(const std::optional<QString>& programPath, const QString& supportPath,
                                           const QStringList& moreTrustedPrefixes)
{
    // With no program, or an empty one, the job cannot be placed, so it counts as suspicious.
    if (!programPath || programPath->isEmpty())
        return true;
    // The prefixes end in a slash, so "/usrlocal/x" does not match "/usr/". The match is
    // case-sensitive.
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
    // Folders where installed Linux programs usually live, including the user's ~/.local/bin. scan
    // passes these only when it judges systemd units.
    return {QStringLiteral("/usr/"),  QStringLiteral("/opt/"), QStringLiteral("/snap/"),
            QStringLiteral("/var/lib/flatpak/"), QStringLiteral("/bin/"), QStringLiteral("/sbin/"),
            QStringLiteral("/lib/"),  home + QStringLiteral("/.local/bin/")};
}

std::vector<LaunchAgentItem> LaunchAgentsScanner::scan(const platform::Environment& environment)
{
    const QString supportPath = platform::decodedName(environment.homePath("Library/Application Support"));
    const QString home = platform::decodedName(environment.home);
    const QStringList linuxTrusted = linuxProgramFolders(home);
    using Scope = LaunchAgentItem::Scope;
    // Each folder sets the scope of every property list found in it.
    const std::pair<std::filesystem::path, Scope> folders[] = {
        {environment.homePath("Library/LaunchAgents"), Scope::userAgent},
        {environment.systemPath("/Library/LaunchAgents"), Scope::globalAgent},
        {environment.systemPath("/Library/LaunchDaemons"), Scope::globalDaemon},
    };

    std::vector<LaunchAgentItem> items;
    for (const auto& [folder, scope] : folders) {
        for (const auto& entry : platform::listDirectory(folder, {.skipHidden = true})) {
            const std::string name = entry.name();
            std::string_view base = name;
            const bool disabled = LaunchAgentPropertyList::isDisabledName(name);
            // For "x.plist.disabled", rfind finds the dot that starts ".disabled", so the base
            // checked for the extension is "x.plist".
            if (disabled)
                base = base.substr(0, base.rfind('.'));
            if (!endsWithPlist(base))
                continue;
            // Files that are not readable dictionaries are left out of the list without any error.
            auto list = LaunchAgentPropertyList::read(entry.path);
            if (!list)
                continue;
            // Property lists are judged against the usual prefixes only, and runAtLoad is false
            // when the key is absent or not a boolean.
            items.push_back(LaunchAgentItem{.label = list->label,
                                            .plistURL = entry.path,
                                            .programPath = list->programPath,
                                            .runAtLoad = list->runAtLoad.value_or(false),
                                            .scope = scope,
                                            .isSuspicious = isSuspiciousPath(list->programPath, supportPath),
                                            .isDisabled = disabled});
        }
    }
    // Units are added after the property lists, the user's manager first, then the system's.
    for (auto manager : {platform::SystemdManager::user, platform::SystemdManager::system}) {
        for (const auto& unit : platform::listSystemdUnits(environment, manager))
            items.push_back(unitItem(unit, home, linuxTrusted, supportPath));
    }

    // Suspicious items come before the others, then items sort by lower-cased label. Because the
    // sort is stable, items with equal keys keep the folder and manager order from above.
    std::stable_sort(items.begin(), items.end(), [](const LaunchAgentItem& a, const LaunchAgentItem& b) {
        if (a.isSuspicious != b.isSuspicious)
            return a.isSuspicious;
        return LaunchAgentPropertyList::sortKey(a.label) < LaunchAgentPropertyList::sortKey(b.label);
    });
    return items;
}

}  // namespace ormelin::system
