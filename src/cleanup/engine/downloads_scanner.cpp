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
    const auto scanRoot = platform::ScanRoot::of(folder);
    const auto entries = platform::listDirectory(folder, {.skipHidden = true});
    const auto cutoff = environment_.now() - minimumAge;

    LinkedFileLedger ledger;
    std::vector<JunkNode> items;
    for (const auto& entry : entries) {
        if (stop.stop_requested())
            throw ScanCancelled();
        if (progress)
            progress(entry.path);
        auto found = lookAt(scanRoot, entry.path, stop);
        if (!found)
            continue;  // vanished or unreadable
        found->sizeBytes = ledger.sizeWithout(found->sizeBytes, found->linkedFiles);
        if (found->sizeBytes < minimumSize || found->info.modified >= cutoff)
            continue;
        ledger.count(found->linkedFiles);
        items.push_back(JunkNode{
            .url = entry.path,
            .displayName = platform::displayName(entry.path.filename()),
            .kind = JunkNode::Kind::largeOldDownload,
            .sizeBytes = found->sizeBytes,
            .mtime = found->info.modified,
            .isSelected = false,
            .listing = std::move(found->listing),
            .linkedFiles = std::move(found->linkedFiles),
        });
    }
    throwIfStopped(stop);
    sortBySizeDescending(items);
    return items;
}

}  // namespace ormelin::cleanup
