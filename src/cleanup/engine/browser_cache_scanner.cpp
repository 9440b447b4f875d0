#include "cleanup/engine/browser_cache_scanner.h"

#include <algorithm>

#include "cleanup/engine/scan_support.h"
#include "platform/file_system.h"
#include "platform/walker.h"

namespace ormelin::cleanup {

namespace {

using Location = BrowserCacheScanner::Location;

Location home(std::string path)
{
    return {Location::Base::home, std::move(path)};
}

Location cache(std::string path)
{
    return {Location::Base::cacheHome, std::move(path)};
}

// The Chromium family keeps a "Cache" and a "Code Cache" per profile below its folder.
void addChromiumProfiles(std::vector<Location>& paths, Location::Base base, const std::string& folder)
{
    paths.push_back({base, folder + "/*/Cache"});
    paths.push_back({base, folder + "/*/Code Cache"});
}

std::vector<Location> chromiumFamily(std::vector<Location> macOS, std::initializer_list<const char*> cacheFolders,
                                     std::initializer_list<const char*> homeFolders)
{
    for (const char* folder : cacheFolders)
        addChromiumProfiles(macOS, Location::Base::cacheHome, folder);
    for (const char* folder : homeFolders)
        addChromiumProfiles(macOS, Location::Base::home, folder);
    return macOS;
}

std::vector<BrowserCacheScanner::Browser> knownBrowsers()
{
    // On Linux the caches live in $XDG_CACHE_HOME, in a snap's own home
    // (~/snap/<name>/common/.cache) or in a Flatpak's (~/.var/app/<id>/cache).
    return {
        {"Safari",
         {home("Library/Containers/com.apple.Safari/Data/Library/Caches/com.apple.Safari"),
          home("Library/Caches/com.apple.Safari")}},
        {"Chrome",
         chromiumFamily({home("Library/Caches/Google/Chrome"),
                         home("Library/Application Support/Google/Chrome/Default/Cache")},
                        {"google-chrome", "chromium"},
                        {"snap/chromium/common/.cache/chromium", ".var/app/com.google.Chrome/cache/google-chrome",
                         ".var/app/org.chromium.Chromium/cache/chromium"})},
        {"Firefox",
         {home("Library/Caches/Firefox/Profiles"), cache("mozilla/firefox/*/cache2"),
          home("snap/firefox/common/.cache/mozilla/firefox/*/cache2"),
          home(".var/app/org.mozilla.firefox/cache/mozilla/firefox/*/cache2")}},
        {"Edge",
         chromiumFamily({home("Library/Caches/Microsoft Edge"),
                         home("Library/Application Support/Microsoft Edge/Default/Cache")},
                        {"microsoft-edge"}, {".var/app/com.microsoft.Edge/cache/microsoft-edge"})},
        {"Brave",
         chromiumFamily({home("Library/Caches/BraveSoftware/Brave-Browser"),
                         home("Library/Application Support/BraveSoftware/Brave-Browser/Default/Cache")},
                        {"BraveSoftware/Brave-Browser"},
                        {".var/app/com.brave.Browser/cache/BraveSoftware/Brave-Browser"})},
        {"Arc", {home("Library/Caches/Arc"), home("Library/Application Support/Arc/User Data/Default/Cache")}},
    };
}

// The sub-folders of a folder (not links, not hidden), in name order.
std::vector<std::filesystem::path> subfolders(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> out;
    for (const auto& entry : platform::listDirectory(folder, {.skipHidden = true}))
        if (entry.type == platform::FileType::directory)
            out.push_back(entry.path);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

BrowserCacheScanner::BrowserCacheScanner(platform::Environment environment)
    : category_(CleanupCategory::browserCaches), browsers_(knownBrowsers()), environment_(std::move(environment))
{
}

namespace {

// The first component after `prefix` of every location on `base` that starts with it.
std::set<std::string> foldersBelow(Location::Base base, std::string_view prefix)
{
    std::set<std::string> out;
    for (const auto& browser : knownBrowsers())
        for (const auto& location : browser.paths)
            if (location.base == base && location.path.starts_with(prefix)) {
                const auto rest = location.path.substr(prefix.size());
                out.insert(rest.substr(0, rest.find('/')));
            }
    return out;
}

}  // namespace

const std::set<std::string>& BrowserCacheScanner::cacheHomeFolders()
{
    static const std::set<std::string> names = foldersBelow(Location::Base::cacheHome, "");
    return names;
}

const std::set<std::string>& BrowserCacheScanner::libraryCachesFolders()
{
    static const std::set<std::string> names = foldersBelow(Location::Base::home, "Library/Caches/");
    return names;
}

std::vector<std::filesystem::path> BrowserCacheScanner::folders(const Browser& browser) const
{
    std::vector<std::filesystem::path> out;
    for (const auto& location : browser.paths) {
        const auto& base = location.base == Location::Base::home ? environment_.home : environment_.cacheHome;
        if (base.empty())
            continue;
        std::vector<std::filesystem::path> found{base};
        for (const auto& component : std::filesystem::path(location.path)) {
            std::vector<std::filesystem::path> next;
            for (const auto& folder : found) {
                if (component == "*") {
                    auto profiles = subfolders(folder);
                    next.insert(next.end(), profiles.begin(), profiles.end());
                } else {
                    next.push_back(folder / component);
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
    LinkedFileLedger ledger;
    std::vector<JunkNode> result;
    for (const auto& browser : browsers_) {
        std::vector<JunkNode> children;
        for (const auto& folder : folders(browser)) {
            if (stop.stop_requested())
                throw ScanCancelled();
            if (!platform::exists(folder))
                continue;
            if (progress)
                progress(folder);
            // Found from the folder that holds it: the folders above may lie on another disk.
            auto found = lookAt(platform::ScanRoot::of(folder.parent_path()), folder, stop);
            if (!found || !found->info.isDirectory()
                || !ledger.countOnce(*found, [](std::int64_t size) { return size >= minimumSize; }))
                continue;
            auto node = listedLeaf(folder, JunkNode::Kind::browserCache, std::move(*found));
            node.displayName = browser.name + " \u2014 " + platform::displayName(folder.filename());
            node.isSelected = true;
            children.push_back(std::move(node));
        }
        if (children.empty())
            continue;
        const auto parentURL = children.front().url;
        result.push_back(JunkNode{
            .url = parentURL,
            .displayName = browser.name,
            .kind = JunkNode::Kind::browserCache,
            .sizeBytes = 0,
            .mtime = environment_.now(),
            .children = std::move(children),
            .isSelected = true,
        });
    }
    throwIfStopped(stop);
    sortByTotalBytesDescending(result);
    return result;
}

}  // namespace ormelin::cleanup
