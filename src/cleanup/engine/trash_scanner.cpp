#include "cleanup/engine/trash_scanner.h"

#include "cleanup/engine/scan_support.h"
#include "platform/trash.h"
#include "platform/walker.h"

namespace ormelin::cleanup {

TrashScanner::TrashScanner(CleanupCategory category, platform::Environment environment)
    : category_(category), environment_(std::move(environment))
{
}

std::vector<JunkNode> TrashScanner::scan(const LocationCallback& progress, std::stop_token stop)
{
    std::vector<JunkNode> items;
    for (const auto& folder : platform::Trash(environment_).trashFolders()) {
        throwIfStopped(stop);
        if (progress)
            progress(folder.path);
        const auto size = measureFolder(folder.path, stop);
        if (size < 1)
            continue;
        items.push_back(JunkNode{
            .url = folder.path,
            .displayName = folder.displayName,
            .kind = JunkNode::Kind::trashItem,
            .sizeBytes = size,
            .mtime = environment_.now(),
            .isSelected = true,
        });
    }
    throwIfStopped(stop);
    sortBySizeDescending(items);
    return items;
}

}  // namespace ormelin::cleanup
