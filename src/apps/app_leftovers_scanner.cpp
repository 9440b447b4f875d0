/*
 * Lists the top-level entries of each search folder under the home folder and keeps those named
 * like a dotted identifier that nothing known claims. Each entry name becomes a candidate
 * identifier, which is lower-cased and checked against Apple prefixes, the caller's identifiers,
 * Ormelin's own and the system's owners. Only entries that pass are measured. Those of at least
 * minimumSizeBytes become OrphanLeftover records sorted by size. The stop token is checked before
 * each entry and passed to the size measurement.
 */
#include "apps/app_leftovers_scanner.h"

#include <QFile>

#include <algorithm>
#include <optional>

#include "apps/item_allocated_size.h"
#include "apps/leftover_owners.h"
#include "platform/file_system.h"

namespace ormelin::apps {

namespace {

bool endsWith(const std::string& text, std::string_view suffix)
{
    // The size check comes first so the subtraction cannot underflow.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Ormelin keeps its own support files under its identifier; they are never offered for removal.
bool isOwnIdentifier(const QString& key)
{
    static const QString own = QString::fromLatin1(ORMELIN_BUNDLE_ID).toLower();
    // Matches the identifier and dotted children such as own + ".helper", but not own + "helper".
    return key == own || key.startsWith(own + QLatin1Char('.'));
}

}  // namespace

const std::vector<AppLeftoversScanner::SearchFolder>& AppLeftoversScanner::searchFolders()
{
    static const std::vector<SearchFolder> folders = {
        {"Library/Application Support", "Application Support"},
        {"Library/Caches", "Caches"},
        {"Library/Preferences", "Preferences"},
        {"Library/Containers", "Containers"},
        {"Library/Group Containers", "Group Containers"},
        {"Library/LaunchAgents", "LaunchAgents"},
        {"Library/Logs", "Logs"},
        {"Library/Saved Application State", "Saved State"},
        {".var/app", "Flatpak Data"},  // what flatpak leaves of an app it uninstalled
    };
    return folders;
}

std::string AppLeftoversScanner::candidateIdentifier(const std::string& name)
{
    std::string stripped = name;
    // Example: "org.example.App.plist" and "org.example.App.savedState" both give
    // "org.example.App". For "settings.plist", the stripped "settings" has no dot, so the whole
    // name is returned, and that name still passes the dot check below.
    if (endsWith(stripped, ".plist"))
        stripped.resize(stripped.size() - 6);
    if (endsWith(stripped, ".savedState"))
        stripped.resize(stripped.size() - 11);
    return stripped.find('.') != std::string::npos ? stripped : name;
}

std::vector<OrphanLeftover> AppLeftoversScanner::scan(const platform::Environment& environment,
                                                      const std::set<std::string>& knownBundleIDs,
                                                      std::stop_token stop) const
{
    // Both sides are compared in lower case, so letter case never separates an identifier from a
    // known one.
    std::set<QString> known;
    for (const auto& id : knownBundleIDs)
        known.insert(QString::fromStdString(id).toLower());

    // What the system names (packages, desktop entries, Flatpak installations): read once,
    // when the first entry gets that far.
    std::optional<LeftoverOwners> system;
    // Runs last in the chain of checks below, so the system owners are read only when an entry
    // gets past the cheaper tests, and at most once per scan.
    auto isInstalledName = [&](const QString& key) {
        if (!system)
            system = LeftoverOwners::ofSystem(environment);
        return system->isClaimed(key);
    };

    std::vector<OrphanLeftover> found;
    for (const auto& folder : searchFolders()) {
        const auto path = environment.homePath(folder.relativePath);
        const auto root = platform::ScanRoot::of(path);
        for (const auto& entry : platform::listDirectory(path, {.skipHidden = true, .withInfo = true})) {
            // A stop returns what was collected so far.
            if (stop.stop_requested())
                return found;
            const auto candidate = candidateIdentifier(entry.name());
            const auto key = lowerCaseName(candidate);
            if (!key.contains(QLatin1Char('.')) || key.startsWith(QLatin1String("com.apple.")) ||
                key.startsWith(QLatin1String("apple.")) || known.contains(key) || isOwnIdentifier(key) ||
                isInstalledName(key))
                continue;
            // Measured only after all name checks, with the stop token passed along.
            const auto size = itemAllocatedSize(entry.path, stop);
            // Entries under 100,000 bytes, such as a small plist, are dropped.
            if (size < minimumSizeBytes)
                continue;
            // inferredBundleID keeps the candidate's original case; only the filter key is
            // lower-cased.
            found.push_back(OrphanLeftover{
                .id = entry.path.native(),
                .url = entry.path,
                .inferredBundleID = candidate,
                .sizeBytes = size,
                .category = QString::fromLatin1(folder.category),
                .listing = platform::ListedItem::below(root, entry.path, *entry.info),
            });
        }
    }
    // The stable sort keeps equal sizes in the order found: folder order, then listing order.
    std::stable_sort(found.begin(), found.end(),
                     [](const OrphanLeftover& a, const OrphanLeftover& b) { return a.sizeBytes > b.sizeBytes; });
    return found;
}

}  // namespace ormelin::apps
