/*
 * Lists the entries directly inside ~/Downloads, keeps those last modified before the age cutoff
 * that the ledger also counts under the size test, and returns them as leaves, largest first.
 */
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
    // A missing Downloads folder gives an empty list rather than an error.
    if (!platform::exists(folder))
        return {};
    const auto scanRoot = platform::ScanRoot::of(folder);
    const auto entries = platform::listDirectory(folder, {.skipHidden = true});
    // An entry modified at or after this point is too recent: with now at day 40, anything changed
    // on day 10 or later is skipped.
    const auto cutoff = environment_.now() - minimumAge;

    LinkedFileLedger ledger;
    std::vector<JunkNode> items;
    for (const auto& entry : entries) {
        // Tested before each entry, so a stop request ends the scan between entries with
        // ScanCancelled.
        if (stop.stop_requested())
            throw ScanCancelled();
        if (progress)
            progress(entry.path);
        auto found = lookAt(scanRoot, entry.path, stop);
        // Skipped when lookAt found nothing, when the entry is too recent, or when the ledger's
        // countOnce rejects it under the minimumSize test.
        if (!found || found->info.modified >= cutoff  // vanished, unreadable or recent
            || !ledger.countOnce(*found, [](std::int64_t size) { return size >= minimumSize; }))
            continue;
        auto node = listedLeaf(entry.path, JunkNode::Kind::largeOldDownload, std::move(*found));
        node.displayName = platform::displayName(entry.path.filename());
        items.push_back(std::move(node));
    }
    throwIfStopped(stop);
    sortBySizeDescending(items);
    return items;
}

}  // namespace ormelin::cleanup
