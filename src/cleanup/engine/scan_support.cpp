#include "cleanup/engine/scan_support.h"

#include <algorithm>

#include "cleanup/engine/junk_scanner.h"
#include "platform/file_system.h"
#include "platform/trash.h"
#include "platform/walker.h"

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

void throwIfStopped(const std::stop_token& stop)
{
    if (stop.stop_requested())
        throw ScanCancelled();
}

std::int64_t measureFolder(const std::filesystem::path& folder, const std::stop_token& stop)
{
    throwIfStopped(stop);
    const auto size = platform::folderAllocatedSize(folder, stop);
    throwIfStopped(stop);
    return size;
}

std::vector<std::filesystem::path> recycle(const platform::Environment& environment,
                                           const std::vector<std::filesystem::path>& items)
{
    if (items.empty())
        return {};
    return platform::Trash(environment).recycle(items);
}

}  // namespace ormelin::cleanup
