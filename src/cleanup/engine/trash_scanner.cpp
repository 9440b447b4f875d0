/*
 * Lists each Trash folder that holds anything as one selected leaf, carrying the contents measured
 * during the scan, then orders the leaves largest first.
 */
#include "cleanup/engine/trash_scanner.h"

#include "cleanup/engine/scan_support.h"
#include "platform/trash.h"

#include <memory>

namespace ormelin::cleanup {

TrashScanner::TrashScanner(CleanupCategory category, platform::Environment environment)
    : category_(category), environment_(std::move(environment))
{
}

std::vector<JunkNode> TrashScanner::scan(const LocationCallback& progress, std::stop_token stop)
{
    const platform::Trash trash(environment_);
    std::vector<JunkNode> items;
    for (const auto& folder : trash.trashFolders()) {
        // The stop token is checked before each folder and again after measuring, so a folder
        // measured after a stop is never listed.
        throwIfStopped(stop);
        if (progress)
            progress(folder.path);
        // The entries measured now are what a clean of this item removes.
        auto contents = std::make_shared<const platform::TrashContents>(trash.contents(folder.path, stop));
        throwIfStopped(stop);
        const auto size = contents->sizeBytes();
        // A Trash folder with no measured bytes is skipped.
        if (size < 1)
            continue;
        items.push_back(JunkNode{
            .url = folder.path,
            .displayName = folder.displayName,
            .kind = JunkNode::Kind::trashItem,
            .sizeBytes = size,
            .mtime = environment_.now(),
            .isSelected = true,
            .trashContents = std::move(contents),
        });
    }
    // One more check, so a stop after the last folder throws instead of returning.
    throwIfStopped(stop);
    sortBySizeDescending(items);
    return items;
}

}  // namespace ormelin::cleanup
