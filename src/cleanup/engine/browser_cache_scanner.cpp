/*
 * Finds the cache folders of known browsers in the home and XDG folders and lists them as cleanup
 * candidates, with one parent node per browser and one child per cache folder. knownBrowsers is
 * the built-in table of locations, process names and bundle identifiers. folders expands each
 * location's '*' components into profile folders and labels them with names read from the
 * browser's Local State or profiles.ini. scan keeps each existing folder the ledger accepts, and
 * lists a running browser's caches without selecting them. The static folder-name sets are derived
 * from the same table.
 */
#include "cleanup/engine/browser_cache_scanner.h"

#include <algorithm>
#include <map>

#include "cleanup/engine/browser_profiles.h"
#include "cleanup/engine/scan_support.h"
#include "platform/file_system.h"
#include "platform/walker.h"

namespace ormelin::cleanup {

namespace {

using Base = BrowserCacheScanner::Base;
using Location = BrowserCacheScanner::Location;
using ProfileNames = BrowserCacheScanner::ProfileNames;

Location home(std::string path)
{
    return {Base::home, std::move(path)};
}

// The Local State file may lie under a different base than the caches: the configuration folder
// holds it, while the cache folder holds the profiles.
ProfileNames localState(Base base, std::string path)
{
    return {ProfileNames::Format::chromiumLocalState, base, std::move(path)};
}

ProfileNames profilesIni(std::string path)
{
    return {ProfileNames::Format::firefoxProfilesIni, Base::home, std::move(path)};
}

// A Chromium-family browser keeps a "Cache" and a "Code Cache" per profile below its cache
// folder, and the profiles' names in the "Local State" of its configuration folder.
struct ChromiumFolder {
    Base base;
    std::string cacheFolder;  // relative to base
    ProfileNames names;
};

std::vector<Location> chromiumFamily(std::vector<Location> macOS, std::initializer_list<ChromiumFolder> folders)
{
    for (const auto& folder : folders) {
        macOS.push_back({folder.base, folder.cacheFolder + "/*/Cache", folder.names});
        macOS.push_back({folder.base, folder.cacheFolder + "/*/Code Cache", folder.names});
    }
    return macOS;
}

// A browser installed from the distribution (cache and configuration in the XDG folders),
// as a Flatpak (both in ~/.var/app/<id>) or as a snap.
ChromiumFolder xdg(const std::string& folder)
{
    return {Base::cacheHome, folder, localState(Base::configHome, folder + "/Local State")};
}

ChromiumFolder flatpak(const std::string& id, const std::string& folder)
{
    // Example: flatpak("org.chromium.Chromium", "chromium") gives home
    // ".var/app/org.chromium.Chromium/cache/chromium", with its Local State under
    // ".var/app/org.chromium.Chromium/config/chromium".
    const std::string app = ".var/app/" + id;
    return {Base::home, app + "/cache/" + folder, localState(Base::home, app + "/config/" + folder + "/Local State")};
}

std::vector<BrowserCacheScanner::Browser> knownBrowsers()
{
    // On Linux the caches live in $XDG_CACHE_HOME, in a snap's own home
    // (~/snap/<name>/common/.cache) or in a Flatpak's (~/.var/app/<id>/cache).
    const auto firefoxProfiles = [](const std::string& folder) { return profilesIni(folder + "/profiles.ini"); };
    // Each entry gives the shown name, the locations, the process names and the bundle
    // identifiers. Library paths sit beside XDG, snap and Flatpak ones, and a path that does not
    // exist is skipped at scan time.
    return {
        {"Safari",
         {home("Library/Containers/com.apple.Safari/Data/Library/Caches/com.apple.Safari"),
          home("Library/Caches/com.apple.Safari")},
         {},
         {"com.apple.Safari"}},
        {"Chrome",
         chromiumFamily({home("Library/Caches/Google/Chrome"),
                         home("Library/Application Support/Google/Chrome/Default/Cache")},
                        {xdg("google-chrome"), flatpak("com.google.Chrome", "google-chrome")}),
         {"chrome", "google-chrome"},
         {"com.google.Chrome"}},
        {"Chromium",
         chromiumFamily({},
                        {xdg("chromium"),
                         {Base::home, "snap/chromium/common/.cache/chromium",
                          localState(Base::home, "snap/chromium/common/chromium/Local State")},
                         flatpak("org.chromium.Chromium", "chromium")}),
         {"chromium", "chromium-browser"},
         {"org.chromium.Chromium"}},
        {"Firefox",
         {home("Library/Caches/Firefox/Profiles"),
          {Base::cacheHome, "mozilla/firefox/*/cache2", firefoxProfiles(".mozilla/firefox")},
          {Base::home, "snap/firefox/common/.cache/mozilla/firefox/*/cache2",
           firefoxProfiles("snap/firefox/common/.mozilla/firefox")},
          {Base::home, ".var/app/org.mozilla.firefox/cache/mozilla/firefox/*/cache2",
           firefoxProfiles(".var/app/org.mozilla.firefox/.mozilla/firefox")}},
         {"firefox", "firefox-esr", "firefox-bin"},
         {"org.mozilla.firefox"}},
        {"Edge",
         chromiumFamily({home("Library/Caches/Microsoft Edge"),
                         home("Library/Application Support/Microsoft Edge/Default/Cache")},
                        {xdg("microsoft-edge"), flatpak("com.microsoft.Edge", "microsoft-edge")}),
         {"msedge", "microsoft-edge"},
         {"com.microsoft.edgemac"}},
        {"Brave",
         chromiumFamily({home("Library/Caches/BraveSoftware/Brave-Browser"),
                         home("Library/Application Support/BraveSoftware/Brave-Browser/Default/Cache")},
                        {xdg("BraveSoftware/Brave-Browser"), flatpak("com.brave.Browser", "BraveSoftware/Brave-Browser")}),
         {"brave", "brave-browser"},
         {"com.brave.Browser"}},
        {"Arc",
         {home("Library/Caches/Arc"), home("Library/Application Support/Arc/User Data/Default/Cache")},
         {},
         {"company.thebrowser.Browser"}},
    };
}

// The sub-folders of a folder (not links, not hidden), in name order.
std::vector<std::filesystem::path> subfolders(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> out;
    // Hidden entries are skipped and only directories are kept. Sorting by name keeps the profile
    // order, and so the listing order, stable.
    for (const auto& entry : platform::listDirectory(folder, {.skipHidden = true}))
        if (entry.type == platform::FileType::directory)
            out.push_back(entry.path);
    std::sort(out.begin(), out.end());
    return out;
}

// The first component after `prefix` of every location on `base` that starts with it.
std::set<std::string> foldersBelow(Base base, std::string_view prefix)
{
    // Example: the prefix "Library/Caches/" and the location "Library/Caches/Google/Chrome" yield
    // "Google". An empty prefix on cacheHome yields each first component, such as "chromium" or
    // "mozilla".
    std::set<std::string> out;
    for (const auto& browser : knownBrowsers())
        for (const auto& location : browser.paths)
            if (location.base == base && location.path.starts_with(prefix)) {
                const auto rest = location.path.substr(prefix.size());
                out.insert(rest.substr(0, rest.find('/')));
            }
    return out;
}

bool runs(const BrowserCacheScanner::Browser& browser, const RunningAppRegistry::Running& running)
{
    // A browser runs when any of its process names or bundle identifiers appears in the registry's
    // snapshot.
    return std::any_of(browser.programs.begin(), browser.programs.end(),
                       [&](const std::string& program) { return running.processNames.contains(program); }) ||
           std::any_of(browser.bundleIdentifiers.begin(), browser.bundleIdentifiers.end(),
                       [&](const std::string& id) { return running.bundleIdentifiers.contains(id); });
}

}  // namespace

BrowserCacheScanner::BrowserCacheScanner(platform::Environment environment, std::shared_ptr<RunningAppRegistry> registry)
    : category_(CleanupCategory::browserCaches),
      browsers_(knownBrowsers()),
      environment_(std::move(environment)),
      registry_(std::move(registry))
{
}

const std::set<std::string>& BrowserCacheScanner::cacheHomeFolders()
{
    // Built once on first use, from a fresh copy of the table, and shared by every later call.
    static const std::set<std::string> names = foldersBelow(Base::cacheHome, "");
    return names;
}

const std::set<std::string>& BrowserCacheScanner::libraryCachesFolders()
{
    static const std::set<std::string> names = foldersBelow(Base::home, "Library/Caches/");
    return names;
}

const std::filesystem::path& BrowserCacheScanner::base(Base base) const
{
    // configHome is reached through the return after the switch, so every Base value gives a path.
    switch (base) {
    case Base::home: return environment_.home;
    case Base::cacheHome: return environment_.cacheHome;
    case Base::configHome: break;
    }
    return environment_.configHome;
}

std::vector<BrowserCacheScanner::Folder> BrowserCacheScanner::folders(const Browser& browser) const
{
    std::vector<Folder> out;
    for (const auto& location : browser.paths) {
        const auto& root = base(location.base);
        // A location whose base is unset in the environment is skipped rather than resolved
        // against an empty path.
        if (root.empty())
            continue;
        // The names the user gave the profiles, read once for the location.
        std::map<std::string, std::string> names;
        // Profile names are read only when a format is given and its base is set. A file that is
        // absent or cannot be read leaves the map empty, and folders then fall back to
        // displayName.
        if (location.profiles.format != ProfileNames::Format::none && !base(location.profiles.base).empty()) {
            const auto index = base(location.profiles.base) / location.profiles.path;
            if (const auto text = platform::readFile(index, 16 << 20))
                names = location.profiles.format == ProfileNames::Format::chromiumLocalState
                            ? chromiumProfileNames(*text)
                            : firefoxProfileNames(*text);
        }
        std::vector<Folder> found{{root, std::nullopt}};
        for (const auto& component : std::filesystem::path(location.path)) {
            std::vector<Folder> next;
            for (const auto& folder : found) {
                if (component != "*") {
                    next.push_back({folder.path / component, folder.profile});
                    continue;
                }
                for (auto& profile : subfolders(folder.path)) {
                    const auto name = profile.filename().native();
                    const auto named = names.find(name);
                    next.push_back({std::move(profile), named != names.end() ? named->second : platform::displayName(name)});
                }
            }
            found = std::move(next);
        }
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

std::vector<JunkNode> BrowserCacheScanner::scan(const LocationCallback& progress, std::stop_token stop)
{
    const auto running = registry_ ? registry_->runningSnapshot() : RunningAppRegistry::Running{};
    LinkedFileLedger ledger;
    std::vector<JunkNode> result;
    for (const auto& browser : browsers_) {
        // A running browser writes its caches as the scan reads them: they are listed, held back.
        const bool isRunning = runs(browser, running);
        std::vector<JunkNode> children;
        for (const auto& folder : folders(browser)) {
            // A stop request is checked before each folder and cancels the scan with
            // ScanCancelled.
            if (stop.stop_requested())
                throw ScanCancelled();
            if (!platform::exists(folder.path))
                continue;
            if (progress)
                progress(folder.path);
            // Found from the folder that holds it: the folders above may lie on another disk.
            auto found = lookAt(platform::ScanRoot::of(folder.path.parent_path()), folder.path, stop);
            // A folder is dropped unless it is a directory and ledger.countOnce accepts it with a
            // predicate that asks for at least minimumSize bytes. One ledger spans every browser
            // in the scan.
            if (!found || !found->info.isDirectory()
                || !ledger.countOnce(*found, [](std::int64_t size) { return size >= minimumSize; }))
                continue;
            auto node = listedLeaf(folder.path, JunkNode::Kind::browserCache, std::move(*found));
            // The parts are joined by em dashes. Example: "Chrome — Work — Cache". A location
            // without '*' has no profile, so it gives "Firefox — Profiles".
            node.displayName = browser.name + " \u2014 " + (folder.profile ? *folder.profile + " \u2014 " : std::string()) +
                               platform::displayName(folder.path.filename());
            // Folders of a running browser stay listed but are unselected and marked as excluded
            // by rule.
            node.isSelected = !isRunning;
            node.isExcludedByRule = isRunning;
            children.push_back(std::move(node));
        }
        if (children.empty())
            continue;
        // The parent takes the first child's url and a size of 0; the sizes are carried by the
        // children.
        const auto parentURL = children.front().url;
        result.push_back(JunkNode{
            .url = parentURL,
            .displayName = browser.name,
            .kind = JunkNode::Kind::browserCache,
            .sizeBytes = 0,
            .mtime = environment_.now(),
            .children = std::move(children),
            .isSelected = !isRunning,
        });
    }
    // Stop is checked once more after the loop, so a request that came after the last folder still
    // stops the scan.
    throwIfStopped(stop);
    sortByTotalBytesDescending(result);
    return result;
}

}  // namespace ormelin::cleanup
