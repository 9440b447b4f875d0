#include "cleanup/engine/browser_cache_scanner.h"

#include "cleanup/engine/scan_support.h"
#include "platform/file_system.h"
#include "platform/walker.h"

namespace ormelin::cleanup {

namespace {

std::vector<BrowserCacheScanner::Browser> knownBrowsers()
{
    return {
        {"Safari",
         {"Library/Containers/com.apple.Safari/Data/Library/Caches/com.apple.Safari",
          "Library/Caches/com.apple.Safari"}},
        {"Chrome", {"Library/Caches/Google/Chrome", "Library/Application Support/Google/Chrome/Default/Cache"}},
        {"Firefox", {"Library/Caches/Firefox/Profiles"}},
        {"Edge", {"Library/Caches/Microsoft Edge", "Library/Application Support/Microsoft Edge/Default/Cache"}},
        {"Brave",
         {"Library/Caches/BraveSoftware/Brave-Browser",
          "Library/Application Support/BraveSoftware/Brave-Browser/Default/Cache"}},
        {"Arc", {"Library/Caches/Arc", "Library/Application Support/Arc/User Data/Default/Cache"}},
    };
}

}  // namespace

BrowserCacheScanner::BrowserCacheScanner(platform::Environment environment)
    : category_(CleanupCategory::browserCaches), browsers_(knownBrowsers()), environment_(std::move(environment))
{
}

std::vector<JunkNode> BrowserCacheScanner::scan(const LocationCallback& progress, std::stop_token stop)
{
    std::vector<JunkNode> result;
    for (const auto& browser : browsers_) {
        std::vector<JunkNode> children;
        for (const auto& relative : browser.paths) {
            if (stop.stop_requested())
                throw ScanCancelled();
            const auto folder = environment_.home / relative;
            if (!platform::exists(folder))
                continue;
            if (progress)
                progress(folder);
            const auto size = measureFolder(folder, stop);
            if (size < minimumSize)
                continue;
            children.push_back(JunkNode{
                .url = folder,
                .displayName = browser.name + " \u2014 " + platform::displayName(folder.filename()),
                .kind = JunkNode::Kind::browserCache,
                .sizeBytes = size,
                .mtime = modificationDateOrNow(folder, environment_),
                .isSelected = true,
            });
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
