#include "apps/linux_apps_scanner.h"

#include <QFile>

#include <future>
#include <map>

#include "apps/item_allocated_size.h"
#include "apps/last_use.h"
#include "apps/leftover_listing.h"
#include "apps/leftover_owners.h"
#include "apps/update_channels.h"
#include "platform/app_images.h"
#include "platform/application_entries.h"
#include "platform/apt_policy.h"
#include "platform/decoded_name.h"
#include "platform/dpkg_database.h"
#include "platform/file_system.h"
#include "platform/flatpak_apps.h"
#include "platform/icon_theme.h"
#include "platform/recently_used.h"

namespace ormelin::apps {

namespace fs = std::filesystem;

namespace {

// What the scan sees of an item found in its folder, for a move that acts on it or on nothing.
platform::ListedItem listed(const fs::path& item)
{
    const auto info = platform::fileInfo(item);
    return info ? platform::ListedItem::below(platform::ScanRoot::of(item.parent_path()), item, *info)
                : platform::ListedItem{};
}

// A record with what its leftovers and running state are decided by.
struct Found {
    InstalledApp app;
    LeftoverOwners::Owner owner;
    PackageFiles packageFiles = {};  // a package's whole file list
    std::string componentId = {};    // a package's AppStream id
};

// The path a package installed a file under, when it lies below the system root.
std::string pathAsInstalled(const platform::Environment& environment, const fs::path& path)
{
    const auto relative = path.lexically_relative(environment.systemRoot);
    if (relative.empty() || *relative.begin() == "..")
        return {};
    return "/" + relative.native();
}

// What every record of one scan shares.
struct Scan {
    const platform::Environment& environment;
    const std::set<std::string>& ignoredIDs;
    const RunningSet& running;
    const std::vector<fs::path>& toolSearchPath;
    std::stop_token stop;
    LeftoverListing listing = LeftoverListing::xdg(environment);
    platform::RecentlyUsed recent = platform::RecentlyUsed::read(environment);
    std::map<fs::path, std::int64_t> sizeCache = {};
    // Why the packages' update channels are unknown (apt-cache failed); empty when known.
    std::string updateChannelsProblem = {};
    // Every desktop entry of the system, folder by folder, in the order of
    // LeftoverOwners::entryFolders: the user's, /usr/local/share's, /usr/share's, then the
    // Flatpak installations' exports.
    std::vector<std::vector<platform::ApplicationEntry>> entryFolders = {};
    static constexpr std::size_t userFolder = 0;
    static constexpr std::size_t packageFolders[] = {1, 2};

    void readEntries()
    {
        for (const auto& folder : LeftoverOwners::entryFolders(environment))
            entryFolders.push_back(platform::applicationEntries({folder}, environment.preferredLanguages));
    }
    const std::vector<platform::ApplicationEntry>& userEntries() const { return entryFolders[userFolder]; }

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

    std::optional<TimePoint> recentUse(const InstalledApp& app) const
    {
        const auto program = app.executable ? app.executable->filename().native() : std::string();
        const auto name = app.name.toStdString();
        return recent.lastUse({app.bundleIdentifier.value_or(std::string()), program, name});
    }
};

void addFlatpaks(Scan& scan, std::vector<Found>& out)
{
    for (auto& flatpak : platform::flatpakApps(scan.environment)) {
        if (scan.stop.stop_requested())
            return;
        if (scan.ignoredIDs.contains(flatpak.id))
            continue;
        Found found{.app = {
                        .id = flatpak.id,
                        .bundleURL = flatpak.appFolder,
                        .name = QString::fromStdString(flatpak.name),
                        .bundleIdentifier = flatpak.id,
                        .shortVersion = flatpak.version ? std::optional(QString::fromStdString(*flatpak.version))
                                                        : std::nullopt,
                        // What this platform's store offers: a sandboxed app from a remote.
                        .isAppStore = true,
                        .kind = AppKind::flatpak,
                        .isSystemInstallation = flatpak.isSystemInstallation,
                        .executable = flatpak.executable,
                        .iconFile = flatpak.iconFile,
                    },
                    .owner = {.claimant = "flatpak:" + flatpak.id}};
        auto& app = found.app;
        if (!flatpak.origin.empty())
            app.updateChannel = flatpakChannel(flatpak.origin, flatpak.componentId);
        auto& names = found.owner.names;
        names.insert(lowerCaseName(flatpak.id));
        if (flatpak.desktopEntry)
            names.insert(lowerCaseName(flatpak.desktopEntry->stem().native()));
        if (flatpak.executable)
            names.insert(lowerCaseName(flatpak.executable->filename().native()));
        app.lastOpened = later(flatpak.accessed, scan.recentUse(app));
        app.bundleSizeBytes = itemAllocatedSize(flatpak.appFolder, scan.stop);
        // The app's data, which flatpak leaves behind when it uninstalls the app; made when
        // the app first ran.
        const auto data = scan.environment.homePath(".var/app") / flatpak.id;
        if (const auto info = platform::fileInfo(data)) {
            scan.addLeftover(app, data);
            app.lastOpened = later(app.lastOpened, info->modified);
        }
        out.push_back(std::move(found));
    }
}

void addAppImages(Scan& scan, std::vector<Found>& out)
{
    const auto files = platform::appImageFiles(scan.environment);
    if (files.empty())
        return;
    const platform::IconTheme userIcons({scan.environment.dataHome});
    for (const auto& file : files) {
        if (scan.stop.stop_requested())
            return;
        Found found{.app = {
                        .id = file.native(),
                        .bundleURL = file,
                        .name = platform::decodedName(platform::appImageName(file.filename().native())),
                        .kind = AppKind::appImage,
                        .executable = file,
                    },
                    .owner = {.claimant = "appimage:" + file.native()}};
        auto& app = found.app;
        // Before the file is read for its update information.
        app.lastOpened = later(lastUseSinceInstall(file), scan.recentUse(app));
        if (const auto information = platform::appImageUpdateInformation(file))
            app.updateChannel = appImageChannel(*information);
        app.bundleSizeBytes = itemAllocatedSize(file);
        app.bundleListing = listed(file);
        found.owner.names.insert(lowerCaseName(file.filename().native()));
        // Desktop integration: the user's entries that start the AppImage.
        for (const auto& entry : scan.userEntries()) {
            if (entry.program != file.native() && entry.tryExec != file.native())
                continue;
            scan.addLeftover(app, entry.path);
            found.owner.names.insert(lowerCaseName(entry.id));
            if (!app.iconFile)
                app.iconFile = userIcons.find(entry.icon, "/");
        }
        out.push_back(std::move(found));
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

// Whether a package's list names a file, also under the other name a merged /usr gives it.
bool packageHolds(const PackageFiles& files, const std::string& path)
{
    if (path.empty())
        return false;
    if (files.contains(path))
        return true;
    if (path.starts_with("/usr/"))
        return files.contains(std::string_view(path).substr(4));
    return files.contains("/usr" + path);
}

// The AppStream id of a package's application: the <id> of the package's metainfo named
// after the entry, else of its first metainfo; else the entry's file name, the id AppStream
// gives an application that has none.
std::string componentIdOf(const Scan& scan, const PackageFiles& files, const std::string& entryId)
{
    std::optional<std::string> first;
    for (const auto& path : files) {
        if (!(path.starts_with("/usr/share/metainfo/") || path.starts_with("/usr/share/appdata/")) ||
            !path.ends_with(".xml"))
            continue;
        const auto text = platform::readFile(scan.environment.systemPath(path), 1 << 20, /*keepAccessTime=*/true);
        const auto id = text ? platform::metainfoId(*text) : std::nullopt;
        if (!id)
            continue;
        if (fs::path(path).filename().native().starts_with(entryId + "."))
            return *id;
        if (!first)
            first = id;
    }
    return first.value_or(entryId + ".desktop");
}

void addPackages(Scan& scan, const platform::DpkgDatabase& database,
                 const std::map<std::string, std::string, std::less<>>& entryOwners, std::vector<Found>& out)
{
    const auto& environment = scan.environment;
    // /usr/local's entries override /usr's of the same id.
    std::vector<const platform::ApplicationEntry*> entries;
    std::set<std::string> seen;
    for (std::size_t folder : Scan::packageFolders)
        for (const auto& entry : scan.entryFolders[folder])
            if (seen.insert(entry.id).second)
                entries.push_back(&entry);

    auto ownerOf = [&](const platform::ApplicationEntry& entry) -> const std::string* {
        auto owner = entryOwners.find(pathAsInstalled(environment, entry.path));
        return owner == entryOwners.end() ? nullptr : &owner->second;
    };

    // One record per package: the shown entry named like the package, else the first by id.
    std::map<std::string, const platform::ApplicationEntry*> chosen;
    for (const auto* entry : entries) {
        const auto* package = entry->isShown ? ownerOf(*entry) : nullptr;
        if (!package)
            continue;
        auto [it, inserted] = chosen.emplace(*package, entry);
        if (inserted)
            continue;
        const int rank = namedLike(entry->id, *package);
        const int chosenRank = namedLike(it->second->id, *package);
        if (rank > chosenRank || (rank == chosenRank && entry->id < it->second->id))
            it->second = entry;
    }

    // Where apt takes each package's candidate from: one apt-cache run for all of them, while
    // the records are made.
    std::vector<std::string> names;
    for (const auto& [packageName, entry] : chosen)
        if (database.installed(packageName) && !scan.ignoredIDs.contains(entry->id))
            names.push_back(packageName);
    auto origins = std::async(std::launch::async, [&environment, &scan, names] {
        return names.empty() ? platform::AptPolicy::Answer{}
                             : platform::AptPolicy::read(environment, platform::ChildProcessRunner(scan.toolSearchPath), names);
    });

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
        Found found{.app = {
                        .id = entry.id,
                        .bundleURL = entry.path,
                        .name = QString::fromStdString(entry.name.empty() ? entry.id : entry.name),
                        .bundleIdentifier = entry.id,
                        .isSystem = package->isSystemPackage(),
                        .bundleSizeBytes = package->installedSizeBytes(),
                        .kind = AppKind::package,
                        .packageName = packageName,
                        .executable = program,
                        .iconFile = icons.find(entry.icon, environment.systemRoot),
                    },
                    .owner = {.claimant = LeftoverOwners::packageClaimant(database, packageName)}};
        auto& app = found.app;
        if (!package->version.empty()) {
            app.version = QString::fromStdString(package->version);
            app.shortVersion = QString::fromStdString(package->upstreamVersion());
        }
        found.packageFiles = platform::DpkgDatabase::files(environment, packageName);
        found.componentId = componentIdOf(scan, found.packageFiles, entry.id);

        // Its names: the package's, every desktop entry it installed, and its program's when
        // the package installed that program (not an interpreter or launcher of another).
        auto& owner = found.owner;
        const auto baseName = lowerCaseName(packageName.substr(0, packageName.find(':')));
        owner.names.insert(baseName);
        owner.shortNames.insert(baseName);
        for (const auto* other : entries)
            if (const auto* otherPackage = ownerOf(*other); otherPackage && *otherPackage == packageName)
                owner.names.insert(lowerCaseName(other->id));
        if (program && packageHolds(found.packageFiles, pathAsInstalled(environment, *program))) {
            const auto programName = lowerCaseName(program->filename().native());
            owner.names.insert(programName);
            owner.shortNames.insert(programName);
        }
        // Installing the program leaves no trace of use; an entry is read by every menu.
        app.lastOpened = later(program ? lastUseSinceInstall(*program) : std::nullopt, scan.recentUse(app));
        out.push_back(std::move(found));
    }

    const auto answer = origins.get();
    const auto& channels = answer.origins;
    scan.updateChannelsProblem = answer.failure;
    for (auto& found : out) {
        if (found.app.kind != AppKind::package)
            continue;
        const auto& name = *found.app.packageName;
        if (auto origin = channels.find(std::string_view(name).substr(0, name.find(':'))); origin != channels.end())
            found.app.updateChannel = aptChannel(origin->second, found.componentId);
    }
}

}  // namespace

std::vector<InstalledApp> LinuxAppsScanner::scan(const platform::Environment& environment,
                                                 const std::set<std::string>& ignoredIDs, const RunningSet& running,
                                                 const std::vector<fs::path>& toolSearchPath, std::stop_token stop,
                                                 std::string* updateChannelsProblem)
{
    Scan scan{.environment = environment, .ignoredIDs = ignoredIDs, .running = running,
              .toolSearchPath = toolSearchPath, .stop = stop};
    scan.readEntries();

    // Which package installed each entry of /usr/local/share and /usr/share (the user's own
    // and Flatpak's are no package's: looking them up would read every file list to its end).
    std::set<std::string, std::less<>> paths;
    for (std::size_t folder : Scan::packageFolders)
        for (const auto& entry : scan.entryFolders[folder])
            if (auto path = pathAsInstalled(environment, entry.path); !path.empty())
                paths.insert(std::move(path));
    const auto entryOwners = platform::DpkgDatabase::owners(environment, paths);
    const auto database = platform::DpkgDatabase::read(environment);

    std::vector<Found> found;
    addFlatpaks(scan, found);
    addAppImages(scan, found);
    addPackages(scan, database, entryOwners, found);

    // Who names what: every record, then the system's packages and desktop entries.
    LeftoverOwners owners;
    for (const auto& record : found)
        owners.add(record.owner);
    std::vector<platform::ApplicationEntry> allEntries;
    for (const auto& folder : scan.entryFolders)
        allEntries.insert(allEntries.end(), folder.begin(), folder.end());
    owners.claimSystem(environment, database, allEntries, entryOwners);

    std::vector<InstalledApp> apps;
    for (auto& record : found) {
        if (stop.stop_requested())
            break;
        auto& app = record.app;
        auto leftovers = matchLeftovers(
            scan.listing, [&](const LeftoverListing::Entry& entry) { return owners.owns(record.owner, entry.lowerName); },
            &scan.sizeCache, stop);
        for (std::size_t i = 0; i < leftovers.paths.size(); ++i) {
            app.leftoverPaths.push_back(std::move(leftovers.paths[i]));
            app.leftoverSizes.push_back(leftovers.sizes[i]);
            app.leftoverListings.push_back(std::move(leftovers.listings[i]));
        }
        app.leftoverSizeBytes += leftovers.totalBytes;
        // An application's own folders change as it runs: a trace of its use.
        if (!leftovers.paths.empty())
            app.lastOpened = later(app.lastOpened, leftovers.latestChange);
        app.isRunning = running.runs(app, record.packageFiles);
        apps.push_back(std::move(app));
    }
    if (updateChannelsProblem)
        *updateChannelsProblem = scan.updateChannelsProblem;
    return apps;
}

}  // namespace ormelin::apps
