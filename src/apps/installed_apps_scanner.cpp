/*
 * Builds the inventory of installed applications. takeInventory gathers the .app bundles of the
 * existing application folders, dropping repeated paths, and turns each into an InstalledApp with
 * makeApp. It then appends the Linux applications from LinuxAppsScanner and orders everything by
 * name with a collator for the first preferred language. makeApp reads the bundle's last use
 * before touching it, then takes identity, versions and feed from Info.plist; findLeftovers
 * matches leftovers by identifier, its last dotted part and the name. One running set, one
 * LeftoverListing and one size cache serve every bundle of a scan, and the stop token ends the
 * walk early while keeping the records built so far.
 */
#include "apps/installed_apps_scanner.h"

#include <QCollator>
#include <QFile>
#include <QUrl>
#include <QVariantMap>

#include <algorithm>

#include "apps/item_allocated_size.h"
#include "apps/last_use.h"
#include "apps/linux_apps_scanner.h"
#include "apps/running_set.h"
#include "platform/decoded_name.h"
#include "platform/file_system.h"
#include "platform/property_list.h"
#include "platform/running_applications.h"

namespace ormelin::apps {

namespace fs = std::filesystem;

namespace {

// Yields a value only when it is stored as a string. A missing key and a number, array or other
// type under the key both read as absent.
std::optional<QString> textValue(const QVariantMap& info, const char* key)
{
    auto it = info.constFind(QLatin1String(key));
    if (it == info.constEnd() || it->typeId() != QMetaType::QString)
        return std::nullopt;
    return it->toString();
}

// A feed address the way a URL parser accepts it; nothing else about it is checked here.
std::optional<QString> feedURL(const QVariantMap& info)
{
    auto text = textValue(info, "SUFeedURL");
    if (!text || text->isEmpty())
        return std::nullopt;
    // An empty or missing SUFeedURL gives none, as does a text that StrictMode parsing rejects.
    // Otherwise the text itself is returned, not the parsed URL.
    QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return text;
}

// Compares raw path bytes against the prefix with a slash added. With prefix "/System",
// "/System/Applications/A.app" counts as below it, but "/SystemX/a" does not, and neither does
// "/System" itself, since an equal length fails the size test.
bool startsWith(const fs::path& path, const fs::path& prefixFolder)
{
    const auto& p = path.native();
    auto prefix = prefixFolder.native();
    if (prefix.empty() || prefix.back() != '/')
        prefix += '/';
    return p.size() > prefix.size() && p.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// Uses English unless the first preferred language names a locale Qt recognises, meaning its
// language is not C. Numeric mode puts "App 9" before "App 10", and case is ignored.
QCollator nameCollator(const std::vector<std::string>& preferredLanguages)
{
    QLocale locale(QLocale::English);
    if (!preferredLanguages.empty()) {
        QLocale preferred(QString::fromStdString(preferredLanguages.front()));
        if (preferred.language() != QLocale::C)
            locale = preferred;
    }
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Built once on the first call; the returned reference stays valid for the rest of the program.
const std::vector<std::string>& InstalledAppsScanner::leftoverFolders()
{
    static const std::vector<std::string> folders = {
        "Library/Application Support", "Library/Caches",      "Library/Preferences",
        "Library/Containers",          "Library/Group Containers", "Library/LaunchAgents",
        "Library/Logs",                "Library/Saved Application State", "Library/HTTPStorages",
        "Library/WebKit",
    };
    return folders;
}

InstalledAppsScanner::InstalledAppsScanner(std::set<std::string> ignoredBundleIDs,
                                           std::vector<std::filesystem::path> toolSearchPath)
    : ignoredBundleIDs_(std::move(ignoredBundleIDs)), toolSearchPath_(std::move(toolSearchPath))
{
}

// Keeps only the application folders that exist, in the order applicationFolders gives them.
std::vector<fs::path> InstalledAppsScanner::searchRoots(const platform::Environment& environment)
{
    std::vector<fs::path> roots;
    for (auto& folder : platform::applicationFolders(environment))
        if (platform::exists(folder))
            roots.push_back(std::move(folder));
    return roots;
}

// Looks only at the folder's direct entries and skips hidden ones. The extension compare is exact,
// so "Tool.APP" is not kept.
std::vector<fs::path> InstalledAppsScanner::listApps(const fs::path& folder)
{
    std::vector<fs::path> bundles;
    for (auto& entry : platform::listDirectory(folder, {.skipHidden = true}))
        if (entry.path.extension() == ".app")
            bundles.push_back(std::move(entry.path));
    return bundles;
}

InstalledAppsScanner::Inventory InstalledAppsScanner::takeInventory(const platform::Environment& environment,
                                                                    std::stop_token stop) const
{
    std::vector<fs::path> bundles;
    std::set<std::string> seen;
    // seen holds path bytes, so a path reached twice, for example through a root listed twice, is
    // kept only at its first occurrence, in root order.
    for (const auto& root : searchRoots(environment))
        for (auto& bundle : listApps(root))
            if (seen.insert(bundle.native()).second)
                bundles.push_back(std::move(bundle));

    // The running set, the leftover listing and the size cache are made once and shared by every
    // bundle. Sizes the cache already holds are reused by later leftover searches.
    const auto running = RunningSet::read(environment);
    const auto listing = LeftoverListing::library(environment);
    std::map<fs::path, std::int64_t> sizeCache;

    Inventory inventory;
    auto& apps = inventory.apps;
    apps.reserve(bundles.size());
    for (const auto& bundle : bundles) {
        // Checked before each bundle; on a stop, the bundles built so far stay and
        // LinuxAppsScanner still runs with the same token.
        if (stop.stop_requested())
            break;
        if (auto app = makeApp(environment, bundle, running.bundleIDs(), listing, sizeCache, stop))
            apps.push_back(std::move(*app));
    }
    // LinuxAppsScanner writes its apt-cache problem into the inventory through this pointer.
    for (auto& app : LinuxAppsScanner::scan(environment, ignoredBundleIDs_, running, toolSearchPath_, stop,
                                            &inventory.updateChannelsProblem))
        apps.push_back(std::move(app));

    // stable_sort keeps the gathered order among equal names, so a bundle record stays ahead of a
    // Linux record with the same name.
    const QCollator collator = nameCollator(environment.preferredLanguages);
    std::stable_sort(apps.begin(), apps.end(),
                     [&](const InstalledApp& a, const InstalledApp& b) { return collator.compare(a.name, b.name) < 0; });
    return inventory;
}

// Makes a fresh listing and size cache for this one bundle and passes no stop token.
std::optional<InstalledApp> InstalledAppsScanner::makeApp(const platform::Environment& environment,
                                                          const fs::path& bundle,
                                                          const std::set<std::string>& runningBundleIDs) const
{
    std::map<fs::path, std::int64_t> sizeCache;
    return makeApp(environment, bundle, runningBundleIDs, LeftoverListing::library(environment), sizeCache);
}

std::optional<InstalledApp> InstalledAppsScanner::makeApp(const platform::Environment& environment,
                                                          const fs::path& bundle,
                                                          const std::set<std::string>& runningBundleIDs,
                                                          const LeftoverListing& listing,
                                                          std::map<fs::path, std::int64_t>& sizeCache,
                                                          std::stop_token stop) const
{
    // Last use comes first, before anything of this program reads the bundle: listing a
    // folder sets its access time, and this scan must not read back its own trace.
    const auto bundleInfo = platform::fileInfo(bundle);
    const auto lastOpened = lastUse(bundleInfo);

    // A bundle is a folder (an application folder may also hold a link to one).
    std::error_code ec;
    // is_directory follows links, so a link to a bundle folder passes. The error_code form does
    // not throw; a path it cannot check is skipped.
    if (!fs::is_directory(bundle, ec))
        return std::nullopt;

    // A bundle without Contents, or with an Info.plist that is missing, malformed or too
    // large, is still an application on disk: it is listed under its file name.
    const auto info = platform::readPropertyListDictionary(bundle / "Contents/Info.plist").value_or(QVariantMap{});
    // An empty CFBundleIdentifier counts as none. The id then falls back to the bundle's path and
    // no leftovers are searched.
    std::optional<std::string> identifier;
    if (auto text = textValue(info, "CFBundleIdentifier"); text && !text->isEmpty())
        identifier = text->toStdString();
    if (identifier && ignoredBundleIDs_.contains(*identifier))
        return std::nullopt;

    // Only absence falls through to the next source, so an empty CFBundleDisplayName is kept. With
    // neither key, "/Applications/Foo Bar.app" is named "Foo Bar".
    auto name = textValue(info, "CFBundleDisplayName");
    if (!name)
        name = textValue(info, "CFBundleName");
    if (!name)
        name = platform::decodedName(bundle.stem());

    InstalledApp app;
    app.id = identifier ? *identifier : bundle.native();
    app.bundleURL = bundle;
    app.name = std::move(*name);
    app.bundleIdentifier = identifier;
    app.version = textValue(info, "CFBundleVersion");
    app.shortVersion = textValue(info, "CFBundleShortVersionString");
    app.isAppStore = platform::exists(bundle / "Contents/_MASReceipt");
    // isSystem asks whether the bundle lies strictly below the environment's /System folder.
    app.isSystem = startsWith(bundle, environment.systemPath("/System"));
    // Without an identifier a bundle can never be marked running, because the running set is
    // matched by identifier.
    app.isRunning = identifier && runningBundleIDs.contains(*identifier);
    app.sparkleFeedURL = feedURL(info);
    app.hasSparkleFeed = app.sparkleFeedURL.has_value();
    app.lastOpened = lastOpened;
    // The size walk takes the stop token, so a stop can cut it short.
    app.bundleSizeBytes = itemAllocatedSize(bundle, stop);
    // Found in its applications folder; a bundle that is a link is moved as the link.
    if (bundleInfo)
        app.bundleListing = platform::ListedItem::below(platform::ScanRoot::of(bundle.parent_path()), bundle, *bundleInfo);
    // Leftovers are matched only for bundles with an identifier; the others keep empty leftover
    // lists and a zero sum.
    if (identifier) {
        auto leftovers = findLeftovers(listing, *identifier, app.name, &sizeCache, stop);
        app.leftoverPaths = std::move(leftovers.paths);
        app.leftoverSizes = std::move(leftovers.sizes);
        app.leftoverListings = std::move(leftovers.listings);
        app.leftoverSizeBytes = leftovers.totalBytes;
    }
    return app;
}

// Builds a fresh listing from the environment and searches it without a size cache.
LeftoverSearch InstalledAppsScanner::findLeftovers(const platform::Environment& environment,
                                                   const std::string& bundleIdentifier, const QString& name)
{
    return findLeftovers(LeftoverListing::library(environment), bundleIdentifier, name);
}

LeftoverSearch InstalledAppsScanner::findLeftovers(const LeftoverListing& listing, const std::string& bundleIdentifier,
                                                   const QString& name, std::map<fs::path, std::int64_t>* sizeCache,
                                                   std::stop_token stop)
{
    // All keys are lower case, and an empty identifier yields an empty search. The identifier
    // always counts as a key; its last dotted part and the name are added only when
    // perceivedLength reaches minimumMatchLength. For "com.example.Editor" the tail key is
    // "editor".
    const QString identifierKey = QString::fromStdString(bundleIdentifier).toLower();
    if (identifierKey.isEmpty())
        return {};
    QString tailKey = identifierKey;
    const auto pieces = identifierKey.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    // pieces is empty only for an identifier made of dots alone, such as "..", and then the tail
    // key stays the whole identifier.
    if (!pieces.isEmpty())
        tailKey = pieces.back();
    const QString nameKey = name.toLower();
    std::vector<QString> keys{identifierKey};
    for (const auto& key : {tailKey, nameKey})
        if (perceivedLength(key) >= minimumMatchLength)
            keys.push_back(key);
    return matchLeftovers(listing, keys, sizeCache, stop);
}

}  // namespace ormelin::apps
