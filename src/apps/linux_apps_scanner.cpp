#include "apps/linux_apps_scanner.h"

#include <QFile>

#include <map>

#include "apps/installed_apps_scanner.h"
#include "apps/item_allocated_size.h"
#include "apps/last_use.h"
#include "apps/leftover_listing.h"
#include "platform/app_images.h"
#include "platform/application_entries.h"
#include "platform/dpkg_database.h"
#include "platform/file_system.h"
#include "platform/flatpak_apps.h"
#include "platform/icon_theme.h"
#include "platform/recently_used.h"

namespace ormelin::apps {

namespace fs = std::filesystem;

namespace {

QString decoded(const std::string& bytes)
{
    return QFile::decodeName(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

// What the scan sees of an item found in its folder, for a move that acts on it or on nothing.
platform::ListedItem listed(const fs::path& item)
{
    const auto info = platform::fileInfo(item);
    return info ? platform::ListedItem::below(platform::ScanRoot::of(item.parent_path()), item, *info)
                : platform::ListedItem{};
}

// What every record of one scan shares.
struct Scan {
    const platform::Environment& environment;
    const std::set<std::string>& ignoredIDs;
    const RunningSet& running;
    std::stop_token stop;
    LeftoverListing listing = LeftoverListing::xdg(environment);
    platform::RecentlyUsed recent = platform::RecentlyUsed::read(environment);
    std::map<fs::path, std::int64_t> sizeCache = {};

    std::int64_t size(const fs::path& item)
    {
        auto it = sizeCache.find(item);
        if (it == sizeCache.end())
            it = sizeCache.emplace(item, itemAllocatedSize(item, stop)).first;
        return it->second;
    }

    void addLeftover(InstalledApp& app, const fs::path& item)
    {
        const auto bytes = size(item);
        app.leftoverPaths.push_back(item);
        app.leftoverSizes.push_back(bytes);
        app.leftoverListings.push_back(listed(item));
        app.leftoverSizeBytes += bytes;
    }

    // The XDG leftovers and the running state, once the rest of the record is known.
    void finish(InstalledApp& app, std::vector<InstalledApp>& out)
    {
        auto found = matchLeftovers(listing, LinuxAppsScanner::leftoverKeys(app), &sizeCache, stop);
        for (std::size_t i = 0; i < found.paths.size(); ++i) {
            app.leftoverPaths.push_back(std::move(found.paths[i]));
            app.leftoverSizes.push_back(found.sizes[i]);
            app.leftoverListings.push_back(std::move(found.listings[i]));
        }
        app.leftoverSizeBytes += found.totalBytes;
        app.isRunning = running.runs(app);
        out.push_back(std::move(app));
    }

    std::optional<TimePoint> recentUse(const InstalledApp& app) const
    {
        const auto program = app.executable ? app.executable->filename().native() : std::string();
        const auto name = app.name.toStdString();
        return recent.lastUse({app.bundleIdentifier.value_or(std::string()), program, name});
    }
};

void addFlatpaks(Scan& scan, std::vector<InstalledApp>& out)
{
    for (auto& flatpak : platform::flatpakApps(scan.environment)) {
        if (scan.stop.stop_requested())
            return;
        if (scan.ignoredIDs.contains(flatpak.id))
            continue;
        InstalledApp app{
            .id = flatpak.id,
            .bundleURL = flatpak.appFolder,
            .name = QString::fromStdString(flatpak.name),
            .bundleIdentifier = flatpak.id,
            .shortVersion = flatpak.version ? std::optional(QString::fromStdString(*flatpak.version)) : std::nullopt,
            .kind = AppKind::flatpak,
            .isSystemInstallation = flatpak.isSystemInstallation,
            .executable = flatpak.executable,
            .iconFile = flatpak.iconFile,
        };
        app.lastOpened = later(flatpak.accessed, scan.recentUse(app));
        app.bundleSizeBytes = itemAllocatedSize(flatpak.appFolder, scan.stop);
        // The app's data, which flatpak leaves behind when it uninstalls the app.
        const auto data = scan.environment.homePath(".var/app") / flatpak.id;
        if (platform::exists(data))
            scan.addLeftover(app, data);
        scan.finish(app, out);
    }
}

void addAppImages(Scan& scan, std::vector<InstalledApp>& out)
{
    const auto files = platform::appImageFiles(scan.environment);
    if (files.empty())
        return;
    // Desktop integration: the user's entries that start an AppImage.
    const auto userEntries = platform::applicationEntries({scan.environment.dataHome / "applications"},
                                                          scan.environment.preferredLanguages);
    const platform::IconTheme userIcons({scan.environment.dataHome});
    for (const auto& file : files) {
        if (scan.stop.stop_requested())
            return;
        InstalledApp app{
            .id = file.native(),
            .bundleURL = file,
            .name = decoded(platform::appImageName(file.filename().native())),
            .kind = AppKind::appImage,
            .executable = file,
        };
        app.lastOpened = later(lastUseOfFile(file), scan.recentUse(app));
        app.bundleSizeBytes = itemAllocatedSize(file);
        app.bundleListing = listed(file);
        for (const auto& entry : userEntries) {
            if (entry.program != file.native() && entry.tryExec != file.native())
                continue;
            scan.addLeftover(app, entry.path);
            if (!app.iconFile)
                app.iconFile = userIcons.find(entry.icon, "/");
        }
        scan.finish(app, out);
    }
}

// How well a desktop file id names a package: 2 for the package's name ("vim" for vim),
// 1 for an id that ends with it ("org.example.Editor" for editor), else 0.
int namedLike(const std::string& id, const std::string& package)
{
    const QString name = QString::fromStdString(package.substr(0, package.find(':')));
    const QString entry = QString::fromStdString(id);
    if (entry == name)
        return 2;
    return entry.endsWith(QLatin1Char('.') + name, Qt::CaseInsensitive) ? 1 : 0;
}

void addPackages(Scan& scan, std::vector<InstalledApp>& out)
{
    const auto& environment = scan.environment;
    auto entries = platform::applicationEntries(
        {environment.systemPath("/usr/local/share/applications"), environment.systemPath("/usr/share/applications")},
        environment.preferredLanguages);
    std::erase_if(entries, [](const platform::ApplicationEntry& e) { return !e.isShown; });
    if (entries.empty())
        return;

    // Each entry by the path dpkg installed it under.
    auto installedPath = [&](const fs::path& path) { return "/" + path.lexically_relative(environment.systemRoot).native(); };
    std::set<std::string, std::less<>> paths;
    for (const auto& entry : entries)
        paths.insert(installedPath(entry.path));
    const auto owners = platform::DpkgDatabase::owners(environment, paths);
    if (owners.empty())
        return;
    const auto database = platform::DpkgDatabase::read(environment);

    // One record per package: the entry named like the package, else the first by id.
    std::map<std::string, const platform::ApplicationEntry*> chosen;
    for (const auto& entry : entries) {
        auto owner = owners.find(installedPath(entry.path));
        if (owner == owners.end())
            continue;
        const auto& package = owner->second;
        auto [it, inserted] = chosen.emplace(package, &entry);
        if (inserted)
            continue;
        const int rank = namedLike(entry.id, package);
        const int chosenRank = namedLike(it->second->id, package);
        if (rank > chosenRank || (rank == chosenRank && entry.id < it->second->id))
            it->second = &entry;
    }

    const platform::IconTheme icons({environment.systemPath("/usr/local/share"), environment.systemPath("/usr/share")});
    for (const auto& [packageName, chosenEntry] : chosen) {
        if (scan.stop.stop_requested())
            return;
        const auto& entry = *chosenEntry;
        const auto* package = database.installed(packageName);
        if (!package || scan.ignoredIDs.contains(entry.id))
            continue;
        auto program = platform::findSystemProgram(environment, entry.program);
        if (!program && !entry.tryExec.empty())
            program = platform::findSystemProgram(environment, entry.tryExec);
        InstalledApp app{
            .id = entry.id,
            .bundleURL = entry.path,
            .name = QString::fromStdString(entry.name.empty() ? entry.id : entry.name),
            .bundleIdentifier = entry.id,
            .version = package->version.empty() ? std::nullopt : std::optional(QString::fromStdString(package->version)),
            .isSystem = package->isSystemPackage(),
            .bundleSizeBytes = package->installedSizeBytes(),
            .kind = AppKind::package,
            .packageName = packageName,
            .executable = program,
            .iconFile = icons.find(entry.icon, environment.systemRoot),
        };
        app.lastOpened = later(program ? lastUseOfFile(*program) : entry.accessed, scan.recentUse(app));
        scan.finish(app, out);
    }
}

}  // namespace

std::vector<QString> LinuxAppsScanner::leftoverKeys(const InstalledApp& app)
{
    std::vector<QString> candidates;
    if (app.bundleIdentifier) {
        const QString identifier = QString::fromStdString(*app.bundleIdentifier).toLower();
        candidates.push_back(identifier);
        const auto pieces = identifier.split(QLatin1Char('.'), Qt::SkipEmptyParts);
        if (pieces.size() > 1)
            candidates.push_back(pieces.back());
    }
    candidates.push_back(app.name.toLower());
    if (app.executable && app.kind != AppKind::appImage)
        candidates.push_back(decoded(app.executable->filename().native()).toLower());
    std::vector<QString> keys;
    for (auto& key : candidates)
        if (perceivedLength(key) >= InstalledAppsScanner::minimumMatchLength &&
            std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(std::move(key));
    return keys;
}

std::vector<InstalledApp> LinuxAppsScanner::scan(const platform::Environment& environment,
                                                 const std::set<std::string>& ignoredIDs, const RunningSet& running,
                                                 std::stop_token stop)
{
    Scan scan{.environment = environment, .ignoredIDs = ignoredIDs, .running = running, .stop = stop};
    std::vector<InstalledApp> apps;
    addFlatpaks(scan, apps);
    addAppImages(scan, apps);
    addPackages(scan, apps);
    return apps;
}

}  // namespace ormelin::apps
