#include "apps/installed_apps_scanner.h"

#include <QCollator>
#include <QFile>
#include <QTextBoundaryFinder>
#include <QUrl>
#include <QVariantMap>

#include <algorithm>

#include "apps/item_allocated_size.h"
#include "platform/file_system.h"
#include "platform/property_list.h"
#include "platform/running_applications.h"

namespace ormelin::apps {

namespace fs = std::filesystem;

namespace {

QString decoded(const std::string& bytes)
{
    return QFile::decodeName(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

// Characters as a reader counts them (grapheme clusters), not code units.
int perceivedLength(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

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
    QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return text;
}

bool startsWith(const fs::path& path, const fs::path& prefixFolder)
{
    const auto& p = path.native();
    auto prefix = prefixFolder.native();
    if (prefix.empty() || prefix.back() != '/')
        prefix += '/';
    return p.size() > prefix.size() && p.compare(0, prefix.size(), prefix) == 0;
}

std::int64_t measured(const fs::path& item, std::map<fs::path, std::int64_t>* cache, const std::stop_token& stop)
{
    if (!cache)
        return itemAllocatedSize(item, stop);
    auto it = cache->find(item);
    if (it == cache->end())
        it = cache->emplace(item, itemAllocatedSize(item, stop)).first;
    return it->second;
}

}  // namespace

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

LibraryListing LibraryListing::read(const platform::Environment& environment)
{
    LibraryListing listing;
    for (const auto& folder : InstalledAppsScanner::leftoverFolders()) {
        const auto path = environment.homePath(folder);
        const auto root = platform::ScanRoot::of(path);
        for (auto& entry : platform::listDirectory(path, {.skipHidden = true, .withInfo = true}))
            listing.entries.push_back({entry.path, decoded(entry.name()).toLower(),
                                       platform::ListedItem::below(root, entry.path, *entry.info)});
    }
    return listing;
}

InstalledAppsScanner::InstalledAppsScanner(std::set<std::string> ignoredBundleIDs)
    : ignoredBundleIDs_(std::move(ignoredBundleIDs))
{
}

std::vector<fs::path> InstalledAppsScanner::searchRoots(const platform::Environment& environment)
{
    std::vector<fs::path> roots;
    for (auto& folder : platform::applicationFolders(environment))
        if (platform::exists(folder))
            roots.push_back(std::move(folder));
    return roots;
}

std::vector<fs::path> InstalledAppsScanner::listApps(const fs::path& folder)
{
    std::vector<fs::path> bundles;
    for (auto& entry : platform::listDirectory(folder, {.skipHidden = true}))
        if (entry.path.extension() == ".app")
            bundles.push_back(std::move(entry.path));
    return bundles;
}

std::vector<InstalledApp> InstalledAppsScanner::scan(const platform::Environment& environment,
                                                     std::stop_token stop) const
{
    std::vector<fs::path> bundles;
    std::set<std::string> seen;
    for (const auto& root : searchRoots(environment))
        for (auto& bundle : listApps(root))
            if (seen.insert(bundle.native()).second)
                bundles.push_back(std::move(bundle));

    const auto running = platform::runningBundleIdentifiers(environment);
    const std::set<std::string> runningSet(running.begin(), running.end());
    const auto listing = LibraryListing::read(environment);
    std::map<fs::path, std::int64_t> sizeCache;

    std::vector<InstalledApp> apps;
    apps.reserve(bundles.size());
    for (const auto& bundle : bundles) {
        if (stop.stop_requested())
            break;
        if (auto app = makeApp(environment, bundle, runningSet, listing, sizeCache, stop))
            apps.push_back(std::move(*app));
    }

    const QCollator collator = nameCollator(environment.preferredLanguages);
    std::stable_sort(apps.begin(), apps.end(),
                     [&](const InstalledApp& a, const InstalledApp& b) { return collator.compare(a.name, b.name) < 0; });
    return apps;
}

std::optional<InstalledApp> InstalledAppsScanner::makeApp(const platform::Environment& environment,
                                                          const fs::path& bundle,
                                                          const std::set<std::string>& runningBundleIDs) const
{
    std::map<fs::path, std::int64_t> sizeCache;
    return makeApp(environment, bundle, runningBundleIDs, LibraryListing::read(environment), sizeCache);
}

std::optional<InstalledApp> InstalledAppsScanner::makeApp(const platform::Environment& environment,
                                                          const fs::path& bundle,
                                                          const std::set<std::string>& runningBundleIDs,
                                                          const LibraryListing& listing,
                                                          std::map<fs::path, std::int64_t>& sizeCache,
                                                          std::stop_token stop) const
{
    // A bundle is a folder (an application folder may also hold a link to one).
    std::error_code ec;
    if (!fs::is_directory(bundle, ec))
        return std::nullopt;

    // A bundle without Contents, or with an Info.plist that is missing, malformed or too
    // large, is still an application on disk: it is listed under its file name.
    const auto info = platform::readPropertyListDictionary(bundle / "Contents/Info.plist").value_or(QVariantMap{});
    std::optional<std::string> identifier;
    if (auto text = textValue(info, "CFBundleIdentifier"); text && !text->isEmpty())
        identifier = text->toStdString();
    if (identifier && ignoredBundleIDs_.contains(*identifier))
        return std::nullopt;

    auto name = textValue(info, "CFBundleDisplayName");
    if (!name)
        name = textValue(info, "CFBundleName");
    if (!name)
        name = decoded(bundle.stem().native());

    InstalledApp app;
    app.id = identifier ? *identifier : bundle.native();
    app.bundleURL = bundle;
    app.name = std::move(*name);
    app.bundleIdentifier = identifier;
    app.version = textValue(info, "CFBundleVersion");
    app.shortVersion = textValue(info, "CFBundleShortVersionString");
    app.isAppStore = platform::exists(bundle / "Contents/_MASReceipt");
    app.isSystem = startsWith(bundle, environment.systemPath("/System"));
    app.isRunning = identifier && runningBundleIDs.contains(*identifier);
    app.sparkleFeedURL = feedURL(info);
    app.hasSparkleFeed = app.sparkleFeedURL.has_value();
    app.bundleSizeBytes = itemAllocatedSize(bundle, stop);
    if (identifier) {
        auto leftovers = findLeftovers(listing, *identifier, app.name, &sizeCache, stop);
        app.leftoverPaths = std::move(leftovers.paths);
        app.leftoverSizes = std::move(leftovers.sizes);
        app.leftoverListings = std::move(leftovers.listings);
        app.leftoverSizeBytes = leftovers.totalBytes;
    }
    if (auto stat = platform::fileInfo(bundle)) {
        // Found in its applications folder; a bundle that is a link is moved as the link.
        app.bundleListing = platform::ListedItem::below(platform::ScanRoot::of(bundle.parent_path()), bundle, *stat);
        using Clock = std::chrono::system_clock;
        if (stat->accessed != Clock::time_point{})
            app.lastOpened = stat->accessed;
        else if (stat->modified != Clock::time_point{})
            app.lastOpened = stat->modified;
    }
    return app;
}

LeftoverSearch InstalledAppsScanner::findLeftovers(const platform::Environment& environment,
                                                   const std::string& bundleIdentifier, const QString& name)
{
    return findLeftovers(LibraryListing::read(environment), bundleIdentifier, name);
}

LeftoverSearch InstalledAppsScanner::findLeftovers(const LibraryListing& listing, const std::string& bundleIdentifier,
                                                   const QString& name, std::map<fs::path, std::int64_t>* sizeCache,
                                                   std::stop_token stop)
{
    const QString identifierKey = QString::fromStdString(bundleIdentifier).toLower();
    QString tailKey = identifierKey;
    const auto pieces = identifierKey.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (!pieces.isEmpty())
        tailKey = pieces.back();
    const QString nameKey = name.toLower();
    const bool useTail = perceivedLength(tailKey) >= minimumMatchLength;
    const bool useName = perceivedLength(nameKey) >= minimumMatchLength;

    LeftoverSearch found;
    if (identifierKey.isEmpty())
        return found;
    for (const auto& entry : listing.entries) {
        if (stop.stop_requested())
            break;
        const bool match = entry.lowerName.contains(identifierKey) || (useTail && entry.lowerName.contains(tailKey)) ||
                           (useName && entry.lowerName.contains(nameKey));
        if (!match)
            continue;
        const auto size = measured(entry.path, sizeCache, stop);
        found.paths.push_back(entry.path);
        found.sizes.push_back(size);
        found.listings.push_back(entry.listing);
        found.totalBytes += size;
    }
    return found;
}

}  // namespace ormelin::apps
