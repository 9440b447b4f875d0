#include "cleanup/engine/cache_scanner.h"

#include "cleanup/engine/scan_support.h"
#include "platform/file_system.h"
#include "platform/property_list.h"
#include "platform/running_applications.h"
#include "platform/walker.h"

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
    const auto root = environment_.home / "Library/Caches";
    if (!platform::exists(root))
        return {};
    const auto running = registry_ ? registry_->snapshot() : std::set<std::string>{};

    std::vector<JunkNode> items;
    for (const auto& entry : platform::listDirectory(root, {.skipHidden = true})) {
        throwIfStopped(stop);
        if (progress)
            progress(entry.path);
        if (entry.type != platform::FileType::directory)
            continue;
        const std::string name = entry.name();
        if (neverTouch_.contains(name))
            continue;
        const auto size = measureFolder(entry.path, stop);
        if (size <= minimumSize)
            continue;
        JunkNode node{
            .url = entry.path,
            .kind = JunkNode::Kind::appCache,
            .sizeBytes = size,
            .mtime = modificationDateOrNow(entry.path, environment_),
        };
        applyRunningApplicationRule(node, name, running);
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
