/*
 * Lists large files in a few home folders. roots gathers the existing standard folders plus the
 * desktop's Videos folder without repeats. scan walks them with a rule for depth and minimum
 * allocated size, and skips any entry SeenFiles has already reported. It turns each remaining
 * entry into a large-files ClutterItem and returns the items largest first.
 */
#include "storage/large_files_scanner.h"

#include <algorithm>

#include "platform/user_folders.h"
#include "storage/finder_walk.h"

namespace ormelin::storage {

std::vector<std::filesystem::path> LargeFilesScanner::roots(const platform::Environment& environment)
{
    auto roots = existingHomeRoots(environment, {"Downloads", "Desktop", "Documents", "Movies"});
    // Where the desktop keeps videos: the user's Videos folder, wherever it lies.
    if (auto videos = platform::UserFolders::read(environment).folder("VIDEOS", "Videos")) {
        std::error_code error;
        // The error_code overload makes an unreadable path count as absent instead of throwing.
        // The find check keeps a Videos folder that is already a root from being walked twice.
        if (std::filesystem::exists(*videos, error) && std::find(roots.begin(), roots.end(), *videos) == roots.end())
            roots.push_back(std::move(*videos));
    }
    return roots;
}

std::vector<ClutterItem> LargeFilesScanner::scan(const platform::Environment& environment,
                                                 std::stop_token stop) const
{
    FinderWalkRule rule{.maxDepth = maxDepth, .directoryRule = DirectoryRule::nonDirectoriesAreFiles, .extensions = {},
                        .minAllocatedSize = minBytes};
    std::vector<ClutterItem> items;
    // A file two roots lead to (the Videos folder inside Documents, a hard link) is one file.
    SeenFiles seen;
    walkFinderRoots(roots(environment), rule, [&](const FinderEntry& entry) {
        // Repeats are detected from the entry's file info rather than its path, so one file
        // reached through two roots is listed once.
        if (!seen.firstTime(entry.info))
            return;
        const std::filesystem::path path(std::move(entry.path));
        items.push_back(makeClutterItem(path, entry.info.allocatedSize, entry.info.modified, entry.info.accessed,
                                        ClutterCategory::largeFiles, std::nullopt,
                                        platform::ListedItem::below(entry.root, path, entry.info)));
    }, stop);
    // Sorting comes after the walk, because entries arrive in walk order.
    sortBySizeDescending(items);
    return items;
}

}  // namespace ormelin::storage
