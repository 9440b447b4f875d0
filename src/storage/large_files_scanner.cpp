#include "storage/large_files_scanner.h"

#include "storage/finder_walk.h"

namespace ormelin::storage {

std::vector<ClutterItem> LargeFilesScanner::scan(const platform::Environment& environment,
                                                 std::stop_token stop) const
{
    auto roots = existingHomeRoots(environment, {"Downloads", "Desktop", "Documents", "Movies"});
    FinderWalkRule rule{.maxDepth = maxDepth, .directoryRule = DirectoryRule::nonDirectoriesAreFiles, .extensions = {},
                        .minAllocatedSize = minBytes};
    std::vector<ClutterItem> items;
    walkFinderRoots(roots, rule, [&](const FinderEntry& entry) {
        const std::filesystem::path path(std::move(entry.path));
        items.push_back(makeClutterItem(path, entry.info.allocatedSize, entry.info.modified, entry.info.accessed,
                                        ClutterCategory::largeFiles, std::nullopt,
                                        platform::ListedItem::below(entry.root, path, entry.info)));
    }, stop);
    sortBySizeDescending(items);
    return items;
}

}  // namespace ormelin::storage
