#include "cleanup/engine/scan_support.h"

#include <algorithm>

#include "platform/file_system.h"
#include "platform/trash.h"

namespace ormelin::cleanup {

void sortBySizeDescending(std::vector<JunkNode>& nodes)
{
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const JunkNode& a, const JunkNode& b) { return a.sizeBytes > b.sizeBytes; });
}

void sortByTotalBytesDescending(std::vector<JunkNode>& nodes)
{
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const JunkNode& a, const JunkNode& b) { return a.totalBytes() > b.totalBytes(); });
}

std::chrono::system_clock::time_point modificationDateOrNow(const std::filesystem::path& path,
                                                            const platform::Environment& environment)
{
    auto info = platform::fileInfo(path);
    return info ? info->modified : environment.now();
}

void applyRunningApplicationRule(JunkNode& node, const std::string& name, const std::set<std::string>& running)
{
    bool isRunning = false;
    if (name.find('.') != std::string::npos) {
        node.bundleID = name;
        isRunning = running.contains(name);
    } else {
        node.bundleID.reset();
    }
    node.isSelected = !isRunning;
    node.isExcludedByRule = isRunning;
}

std::vector<std::filesystem::path> recycle(const platform::Environment& environment,
                                           const std::vector<std::filesystem::path>& items)
{
    if (items.empty())
        return {};
    return platform::Trash(environment).recycle(items);
}

}  // namespace ormelin::cleanup
