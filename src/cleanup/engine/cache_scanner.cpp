#include "cleanup/engine/cache_scanner.h"

#include "cleanup/engine/browser_cache_scanner.h"
#include "cleanup/engine/scan_support.h"
#include "platform/file_system.h"
#include "platform/parallel_for.h"
#include "platform/processors.h"
#include "platform/property_list.h"
#include "platform/running_applications.h"
#include "platform/text_trim.h"
#include "platform/walker.h"

#include <sys/stat.h>

#include <condition_variable>
#include <mutex>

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

    // The entries of both folders by name and folder: a path is made for an entry only while
    // it is taken up, since a path costs several times its text.
    struct Entry {
        std::string name;
        platform::FileType type;
        std::size_t root;  // index into roots
    };
    std::vector<Entry> entries;
    for (std::size_t r = 0; r < roots.size(); ++r)
        platform::forEachDirectoryEntry(roots[r].folder, {.skipHidden = true},
                                        [&](std::string_view name, platform::FileType type, const platform::FileInfo*) {
                                            entries.push_back({std::string(name), type, r});
                                        });
    const auto pathOf = [&](const Entry& entry) { return roots[entry.root].folder / entry.name; };
    const auto isOffered = [&](const Entry& entry) {
        return entry.type == platform::FileType::directory && !neverTouch_.contains(entry.name) &&
               !roots[entry.root].browserFolders.contains(entry.name);
    };

    // The entries are taken up side by side, in runs of a few hundred, on threads of this
    // scan's own (as the language files are): a thread takes the next run, reports its
    // entries once every earlier run has been reported, then measures its folders. The
    // reports thus come one at a time and in listing order, and a stop asked at a reported
    // entry leaves every later one unreported. Runs rather than single entries keep the
    // threads from waiting on each other for every report.
    constexpr std::size_t run = 256;
    const std::size_t runs = (entries.size() + run - 1) / run;
    std::vector<std::optional<FoundItem>> found(entries.size());  // empty: not offered or gone
    std::mutex turnMutex;
    std::condition_variable_any turnTaken;
    std::size_t turn = 0;  // the run to report next
    FirstWalkError failure;
    platform::forEachParallel(runs, platform::usableProcessorCount(), stop, [&](std::size_t r, std::size_t) {
        const auto first = r * run;
        const auto end = std::min(entries.size(), first + run);
        std::vector<std::filesystem::path> paths;
        paths.reserve(end - first);
        for (auto i = first; i < end; ++i)
            paths.push_back(pathOf(entries[i]));
        {
            std::unique_lock lock(turnMutex);
            if (!turnTaken.wait(lock, stop, [&] { return turn == r; }))
                return;
            for (std::size_t k = 0; k < paths.size(); ++k) {
                if (stop.stop_requested()) {
                    paths.resize(k);
                    break;
                }
                if (progress)
                    progress(paths[k]);
            }
            ++turn;
        }
        turnTaken.notify_all();
        // A stop leaves the rest unmeasured; the scan then ends as stopped, below. So does a
        // folder that could not be read, with its error.
        failure.run([&] {
            try {
                for (std::size_t k = 0; k < paths.size() && !failure.failed(); ++k)
                    if (isOffered(entries[first + k]))
                        found[first + k] = lookAt(roots[entries[first + k].root].scanRoot, paths[k], stop);
            } catch (const ScanCancelled&) {
            }
        });
    });
    failure.rethrow();
    throwIfStopped(stop);  // a stopped walk's size is partial

    LinkedFileLedger ledger;
    std::vector<JunkNode> items;
    // In listing order, so a file with other links counts at the first item that holds it.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto& item = found[i];
        if (!item || !item->info.isDirectory()
            || !ledger.countOnce(*item, [](std::int64_t size) { return size > minimumSize; }))
            continue;
        const auto& entry = entries[i];
        auto node = listedLeaf(pathOf(entry), JunkNode::Kind::appCache, std::move(*item));
        applyRunningApplicationRule(node, entry.name, running.bundleIdentifiers);
        if (roots[entry.root].isCacheHome && running.processNames.contains(platform::asciiLowerCase(entry.name))) {
            node.isSelected = false;
            node.isExcludedByRule = true;
        }
        node.displayName = displayName(entry.name, node.bundleID);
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
