/*
 * Helpers that the junk scanners share. They order result lists, apply the running-application
 * rule, turn a stop request into ScanCancelled, measure a found item into a FoundItem and turn it
 * into a leaf. A LinkedFileLedger charges each multiply linked file to the first item that holds
 * it. A scanner calls lookAt, then LinkedFileLedger::countOnce, then listedLeaf; the ledger is the
 * only state kept, and one ledger spans one scan.
 */
#include "cleanup/engine/scan_support.h"

#include <algorithm>

#include "cleanup/engine/junk_scanner.h"
#include "platform/file_system.h"
#include "platform/walker.h"

namespace ormelin::cleanup {

void sortBySizeDescending(std::vector<JunkNode>& nodes)
{
    // stable_sort keeps the found order among equal sizes, which std::sort would not guarantee.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const JunkNode& a, const JunkNode& b) { return a.sizeBytes > b.sizeBytes; });
}

void sortByTotalBytesDescending(std::vector<JunkNode>& nodes)
{
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const JunkNode& a, const JunkNode& b) { return a.totalBytes() > b.totalBytes(); });
}

void applyRunningApplicationRule(JunkNode& node, const std::string& name, const std::set<std::string>& running)
{
    bool isRunning = false;
    // A name such as "a.b" becomes the bundle identifier. A name without a dot clears any
    // identifier set earlier, and such an item is always selected.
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

namespace {

// Everything below an item counts: it all goes to the Trash with it.
constexpr platform::WalkOptions wholeItem{.skipHidden = false, .skipPackageContents = false};

}  // namespace

std::int64_t measureFolder(const std::filesystem::path& folder, const std::stop_token& stop,
                           std::vector<platform::LinkedFile>* linked)
{
    throwIfStopped(stop);
    const auto size = platform::diskUsage(folder, wholeItem, stop, linked);
    // The check runs again after the walk, so a stop that lands after the walk's last test still
    // throws instead of returning a size.
    throwIfStopped(stop);
    return size;
}

std::optional<FoundItem> lookAt(const std::shared_ptr<const platform::ScanRoot>& root,
                                const std::filesystem::path& path, const std::stop_token& stop)
{
    throwIfStopped(stop);
    auto info = platform::fileInfo(path);
    if (!info)
        return std::nullopt;
    FoundItem found{.info = *info, .sizeBytes = 0, .listing = {}, .linkedFiles = {}};
    // A folder as measureFolder counts it; a file or link its own blocks, itself listed
    // among the files with other links when it has them.
    found.sizeBytes = platform::diskUsage(path, *info, wholeItem, stop, &found.linkedFiles);
    throwIfStopped(stop);
    // The listing is built only once the size is known, so a stopped scan never builds one.
    found.listing = platform::ListedItem::below(root, path, *info);
    return found;
}

JunkNode listedLeaf(const std::filesystem::path& url, JunkNode::Kind kind, FoundItem&& found)
{
    return JunkNode{
        .url = url,
        .kind = kind,
        .sizeBytes = found.sizeBytes,
        .mtime = found.info.modified,
        .listing = std::move(found.listing),
        .linkedFiles = std::move(found.linkedFiles),
    };
}

std::int64_t LinkedFileLedger::sizeWithout(std::int64_t sizeBytes,
                                           const std::vector<platform::LinkedFile>& linked) const
{
    std::set<std::pair<dev_t, ino_t>> here;
    for (const auto& file : linked) {
        const std::pair key{file.device, file.inode};
        // Example: size 20000, with inode A (4096 bytes) listed twice and inode B (8192 bytes)
        // already counted, loses the second A and B: 20000 − 4096 − 8192 = 7712.
        if (counted_.contains(key) || !here.insert(key).second)
            sizeBytes -= file.allocatedSize;
    }
    return sizeBytes;
}

void LinkedFileLedger::count(std::vector<platform::LinkedFile>& linked)
{
    std::erase_if(linked, [this](const platform::LinkedFile& file) {
        // insert fails for a file counted before or already met earlier in this list, so only the
        // first new occurrence of each file stays.
        return !counted_.insert({file.device, file.inode}).second;
    });
}

}  // namespace ormelin::cleanup
