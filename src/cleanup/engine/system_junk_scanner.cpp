/*
 * Runs the cache scanner and then the log scanner with the same progress callback and stop token,
 * and wraps each non-empty result in a group node made by makeGroup.
 */
#include "cleanup/engine/system_junk_scanner.h"

#include <algorithm>

namespace ormelin::cleanup {

SystemJunkScanner::SystemJunkScanner(CleanupCategory category, std::unique_ptr<CacheScanner> cacheScanner,
                                     std::unique_ptr<LogScanner> logScanner, platform::Environment environment)
    : category_(category),
      cacheScanner_(std::move(cacheScanner)),
      logScanner_(std::move(logScanner)),
      environment_(std::move(environment))
{
}

std::vector<JunkNode> SystemJunkScanner::scan(const LocationCallback& progress, std::stop_token stop)
{
    std::vector<JunkNode> groups;
    auto caches = cacheScanner_->scan(progress, stop);
    // An empty result gives no group, so System Junk may return zero, one or two groups.
    if (!caches.empty())
        groups.push_back(makeGroup("User Cache Files", "caches", JunkNode::Kind::appCache, std::move(caches)));
    auto logs = logScanner_->scan(progress, stop);
    if (!logs.empty())
        groups.push_back(makeGroup("User Log Files", "logs", JunkNode::Kind::systemLog, std::move(logs)));
    return groups;
}

JunkNode SystemJunkScanner::makeGroup(std::string displayName, const char* url, JunkNode::Kind kind,
                                      std::vector<JunkNode> children) const
{
    // The group's location names no real folder; a clean never moves an inner node.
    const bool allSelected = std::all_of(children.begin(), children.end(),
                                         [](const JunkNode& child) { return child.isSelected; });
    // The size is 0, so the group's own size adds nothing, and an ordering by own size ranks it as
    // 0.
    return JunkNode{
        .url = std::filesystem::path(url),
        .displayName = std::move(displayName),
        .kind = kind,
        .sizeBytes = 0,
        .mtime = environment_.now(),
        .children = std::move(children),
        .isSelected = allSelected,
        .isExcludedByRule = false,
    };
}

}  // namespace ormelin::cleanup
