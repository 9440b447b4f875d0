/*
 * Lists the top-level entries of the support folders once and matches them against each
 * application by a rule, measuring every match. library and xdg build a listing from different
 * folders, both through addFolder, and matchLeftovers walks the entries in order. A size cache
 * shared across calls keeps an item matched by several applications from being measured twice.
 */
#include "apps/leftover_listing.h"

#include <QFile>
#include <QTextBoundaryFinder>

#include "apps/installed_apps_scanner.h"
#include "apps/item_allocated_size.h"
#include "apps/leftover_owners.h"
#include "platform/file_system.h"

namespace ormelin::apps {

namespace fs = std::filesystem;

namespace {

void addFolder(LeftoverListing& listing, const fs::path& folder)
{
    const auto root = platform::ScanRoot::of(folder);
    // Info is requested because each entry's info is dereferenced here for its ListedItem and
    // modification time, and names are lowered once so every match compares lower case.
    for (auto& entry : platform::listDirectory(folder, {.skipHidden = true, .withInfo = true}))
        listing.entries.push_back({entry.path, lowerCaseName(entry.name()), platform::ListedItem::below(root, entry.path, *entry.info),
                                   entry.info->modified});
}

// What the desktop and the user's session keep in the XDG folders for every program, and
// Ormelin's own files: never another application's leftover, whatever its name.
bool isSharedXdgEntry(const QString& name)
{
    static const char* const shared[] = {
        "trash",       "applications",     "autostart",  "flatpak",         "icons",
        "mime",        "fonts",            "systemd",    "thumbnails",      "recently-used.xbel",
        "keyrings",    "user-dirs.dirs",   "user-dirs.locale", "mimeapps.list", "ormelin",
    };
    for (const char* entry : shared)
        if (name == QLatin1String(entry))
            return true;
    // Lowered once so it compares with lowerName; as a prefix it also drops entries named after
    // the bundle id with any suffix.
    static const QString own = QString::fromLatin1(ORMELIN_BUNDLE_ID).toLower();
    return name.startsWith(own);
}

}  // namespace

int perceivedLength(const QString& text)
{
    // Each boundary after the start ends one cluster: an e with a combining accent is two code
    // units with boundaries at 0 and 2, so it counts 1.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

LeftoverListing LeftoverListing::library(const platform::Environment& environment)
{
    LeftoverListing listing;
    for (const auto& folder : InstalledAppsScanner::leftoverFolders())
        addFolder(listing, environment.homePath(folder));
    return listing;
}

LeftoverListing LeftoverListing::xdg(const platform::Environment& environment)
{
    LeftoverListing listing;
    std::vector<fs::path> folders{environment.configHome, environment.dataHome};
    // The cache folder is the only optional one, and this order fixes the order of entries and so
    // of matches.
    if (!environment.cacheHome.empty())
        folders.push_back(environment.cacheHome);
    folders.push_back(environment.homePath(".local/state"));
    for (const auto& folder : folders)
        addFolder(listing, folder);
    std::erase_if(listing.entries, [](const Entry& entry) { return isSharedXdgEntry(entry.lowerName); });
    return listing;
}

LeftoverSearch matchLeftovers(const LeftoverListing& listing, const std::vector<QString>& keys,
                              std::map<fs::path, std::int64_t>* sizeCache, std::stop_token stop)
{
    return matchLeftovers(
        listing,
        [&](const LeftoverListing::Entry& entry) {
            return std::any_of(keys.begin(), keys.end(), [&](const QString& key) {
                // Containment, not whole names: key "foo" takes "foobar", and an empty key would
                // be contained in every name.
                return !key.isEmpty() && entry.lowerName.contains(key);
            });
        },
        sizeCache, stop);
}

LeftoverSearch matchLeftovers(const LeftoverListing& listing, const LeftoverRule& rule,
                              std::map<fs::path, std::int64_t>* sizeCache, std::stop_token stop)
{
    LeftoverSearch found;
    for (const auto& entry : listing.entries) {
        // Checked before each entry, so a stop takes effect between items.
        if (stop.stop_requested())
            break;
        if (!rule(entry))
            continue;
        std::int64_t size = 0;
        if (!sizeCache) {
            size = itemAllocatedSize(entry.path, stop);
        } else {
            auto it = sizeCache->find(entry.path);
            if (it == sizeCache->end())
                it = sizeCache->emplace(entry.path, itemAllocatedSize(entry.path, stop)).first;
            size = it->second;
        }
        found.paths.push_back(entry.path);
        found.sizes.push_back(size);
        found.listings.push_back(entry.listing);
        found.totalBytes += size;
        found.latestChange = std::max(found.latestChange, entry.modified);
    }
    return found;
}

}  // namespace ormelin::apps
