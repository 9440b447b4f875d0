#include "cleanup/engine/cache_scanner.h"

#include "cleanup/engine/browser_cache_scanner.h"
#include "cleanup/engine/scan_support.h"
#include "platform/file_system.h"
#include "platform/property_list.h"
#include "platform/running_applications.h"
#include "platform/text_trim.h"
#include "platform/walker.h"

#include <sys/stat.h>

namespace ormelin::cleanup {

namespace {

// The name the desktop shows for an application bundle: its display name from Info.plist,
// else the bundle's folder name without ".app".
std::optional<std::string> applicationName(const std::filesystem::path& bundle)
{
    if (auto info = platform::readPropertyListDictionary(bundle / "Contents/Info.plist")) {
        auto name = info->value(QStringLiteral("CFBundleDisplayName")).toString();
        if (!name.isEmpty())
            return name.toStdString();
    }
    auto stem = bundle.stem();
    if (stem.empty())
        return std::nullopt;
    return platform::displayName(stem);
}

// True when the folder is one already in the list (the same folder, also through a link),
// so a cache home that is ~/Library/Caches itself is not listed twice.
template <typename Roots>
bool isSameFolder(const std::filesystem::path& folder, const Roots& roots)
{
    struct ::stat st = {};
    if (::stat(folder.c_str(), &st) != 0)
        return false;
    for (const auto& root : roots) {
        struct ::stat other = {};
        if (::stat(root.folder.c_str(), &other) == 0 && other.st_dev == st.st_dev && other.st_ino == st.st_ino)
            return true;
    }
    return false;
}

}  // namespace

CacheScanner::CacheScanner(CleanupCategory category, std::set<std::string> neverTouch,
                           platform::Environment environment, std::shared_ptr<RunningAppRegistry> registry)
    : category_(category),
      neverTouch_(std::move(neverTouch)),
      environment_(std::move(environment)),
      registry_(std::move(registry))
{
}

std::vector<JunkNode> CacheScanner::scan(const LocationCallback& progress, std::stop_token stop)
{
    struct Root {
        std::filesystem::path folder;
        bool isCacheHome;
        std::set<std::string> browserFolders;  // left to the browser cache scan
        std::shared_ptr<const platform::ScanRoot> scanRoot = {};
    };
    std::vector<Root> roots;
    for (Root root : {Root{environment_.home / "Library/Caches", false, BrowserCacheScanner::libraryCachesFolders()},
                      Root{environment_.cacheHome, true, BrowserCacheScanner::cacheHomeFolders()}}) {
        if (root.folder.empty())
            continue;
        if (root.isCacheHome && isSameFolder(root.folder, roots)) {
            roots.front().browserFolders.merge(root.browserFolders);  // one folder, both names
            continue;
        }
        root.scanRoot = platform::ScanRoot::of(root.folder);
        if (root.scanRoot)
            roots.push_back(std::move(root));
    }
    if (roots.empty())
        return {};
    const auto running = registry_ ? registry_->runningSnapshot() : RunningAppRegistry::Running{};

    // The entries of both folders, each with the root it was found in.
    std::vector<std::pair<platform::DirectoryEntry, const Root*>> entries;
    for (const auto& root : roots)
        for (auto& entry : platform::listDirectory(root.folder, {.skipHidden = true}))
            entries.emplace_back(std::move(entry), &root);

    LinkedFileLedger ledger;
    std::vector<JunkNode> items;
    for (const auto& [entry, root] : entries) {
        const bool inCacheHome = root->isCacheHome;
        throwIfStopped(stop);
        if (progress)
            progress(entry.path);
        if (entry.type != platform::FileType::directory)
            continue;
        const std::string name = entry.name();
        if (neverTouch_.contains(name))
            continue;
        if (root->browserFolders.contains(name))
            continue;
        auto found = lookAt(root->scanRoot, entry.path, stop);
        if (!found || !found->info.isDirectory()
            || !ledger.countOnce(*found, [](std::int64_t size) { return size > minimumSize; }))
            continue;
        auto node = listedLeaf(entry.path, JunkNode::Kind::appCache, std::move(*found));
        applyRunningApplicationRule(node, name, running.bundleIdentifiers);
        if (inCacheHome && running.processNames.contains(platform::asciiLowerCase(name))) {
            node.isSelected = false;
            node.isExcludedByRule = true;
        }
        node.displayName = displayName(name, node.bundleID);
        items.push_back(std::move(node));
    }
    throwIfStopped(stop);
    sortBySizeDescending(items);
    return items;
}

std::string CacheScanner::displayName(const std::string& folderName, const std::optional<std::string>& bundleID) const
{
    const auto fallback = platform::displayName(folderName);
    if (!bundleID)
        return fallback;
    auto application = platform::applicationForBundleIdentifier(environment_, *bundleID);
    if (!application)
        return fallback;
    return applicationName(*application).value_or(fallback);
}

}  // namespace ormelin::cleanup
