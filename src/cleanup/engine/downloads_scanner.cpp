#include "cleanup/engine/downloads_scanner.h"

#include "cleanup/engine/scan_support.h"
#include "platform/file_system.h"
#include "platform/walker.h"

namespace ormelin::cleanup {

DownloadsScanner::DownloadsScanner(CleanupCategory category, platform::Environment environment)
    : category_(category), environment_(std::move(environment))
{
}

std::vector<JunkNode> DownloadsScanner::scan(const LocationCallback& progress, std::stop_token stop)
{
    const auto folder = environment_.home / "Downloads";
    if (!platform::exists(folder))
        return {};
    const auto entries = platform::listDirectory(folder, {.skipHidden = true});
    const auto cutoff = environment_.now() - minimumAge;

    std::vector<JunkNode> items;
    for (const auto& entry : entries) {
        if (stop.stop_requested())
            throw ScanCancelled();
        if (progress)
            progress(entry.path);
        auto info = platform::fileInfo(entry.path);
        if (!info)
            continue;  // vanished or unreadable
        const auto size = info->isDirectory() ? measureFolder(entry.path, stop) : info->allocatedSize;
        if (size < minimumSize)
            continue;
        if (info->modified < cutoff) {
            items.push_back(JunkNode{
                .url = entry.path,
                .displayName = platform::displayName(entry.path.filename()),
                .kind = JunkNode::Kind::largeOldDownload,
                .sizeBytes = size,
                .mtime = info->modified,
                .isSelected = false,
            });
        }
    }
    throwIfStopped(stop);
    sortBySizeDescending(items);
    return items;
}

}  // namespace ormelin::cleanup
