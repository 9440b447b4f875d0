#include "storage/downloads_folder_scanner.h"

#include "platform/file_system.h"
#include "platform/walker.h"
#include "storage/finder_walk.h"

namespace ormelin::storage {

std::int64_t DownloadsFolderScanner::folderSize(const std::filesystem::path& folder, std::stop_token stop)
{
    platform::WalkOptions options;  // hidden entries and package contents count
    // What the folder takes on the disk as du counts it, its own blocks included: what a
    // move takes to the Trash.
    return platform::diskUsage(folder, options, stop);
}

std::vector<ClutterItem> DownloadsFolderScanner::scan(const platform::Environment& environment,
                                                      std::stop_token stop) const
{
    std::vector<ClutterItem> items;
    auto roots = existingHomeRoots(environment, {"Downloads"});
    if (roots.empty())
        return items;
    const auto scanRoot = platform::ScanRoot::of(roots.front());
    // Listed without metadata, so an entry whose metadata cannot be read is still an item.
    auto entries = platform::listDirectory(roots.front(), {.skipHidden = true, .withInfo = false});
    for (const auto& entry : entries) {
        if (stop.stop_requested())
            break;
        auto info = platform::fileInfo(entry.path);
        std::int64_t size = 0;
        std::optional<ClutterItem::TimePoint> modified, accessed;
        platform::ListedItem listing;
        if (info) {
            size = info->isDirectory() ? folderSize(entry.path, stop) : info->allocatedSize;
            modified = info->modified;
            accessed = info->accessed;
            listing = platform::ListedItem::below(scanRoot, entry.path, *info);
        }
        items.push_back(
            makeClutterItem(entry.path, size, modified, accessed, ClutterCategory::downloads, std::nullopt, listing));
        items.back().isDirectory = info && info->isDirectory();
    }
    sortBySizeDescending(items);
    return items;
}

}  // namespace ormelin::storage
