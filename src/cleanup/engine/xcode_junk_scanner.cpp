#include "cleanup/engine/xcode_junk_scanner.h"

#include <array>

#include "cleanup/engine/scan_support.h"
#include "platform/file_system.h"
#include "platform/walker.h"

namespace ormelin::cleanup {

namespace {

struct XcodeFolder {
    const char* path;  // relative to the home folder
    const char* displayName;
    JunkNode::Kind kind;
};

constexpr std::array<XcodeFolder, 4> xcodeFolders = {{
    {"Library/Developer/Xcode/DerivedData", "Derived Data", JunkNode::Kind::xcodeDerivedData},
    {"Library/Developer/Xcode/Archives", "Archives", JunkNode::Kind::xcodeArchive},
    {"Library/Developer/Xcode/iOS DeviceSupport", "iOS Device Support", JunkNode::Kind::xcodeDeviceSupport},
    {"Library/Developer/CoreSimulator/Caches", "Simulator Caches", JunkNode::Kind::xcodeSimulatorCache},
}};

}  // namespace

XcodeJunkScanner::XcodeJunkScanner(CleanupCategory category, platform::Environment environment)
    : category_(category), environment_(std::move(environment))
{
}

std::vector<JunkNode> XcodeJunkScanner::scan(const LocationCallback& progress, std::stop_token stop)
{
    LinkedFileLedger ledger;
    std::vector<JunkNode> items;
    for (const auto& candidate : xcodeFolders) {
        throwIfStopped(stop);
        const auto folder = environment_.home / candidate.path;
        if (!platform::exists(folder))
            continue;
        if (progress)
            progress(folder);
        // Each folder is found from the one that holds it: ~/Library/Developer on another disk
        // is common.
        auto found = lookAt(platform::ScanRoot::of(folder.parent_path()), folder, stop);
        if (!found || !found->info.isDirectory())
            continue;
        // It holds anything when it takes more than its own blocks: an empty folder is no item.
        const auto own = found->info.allocatedSize;
        if (!ledger.countOnce(*found, [own](std::int64_t size) { return size > own; }))
            continue;
        auto node = listedLeaf(folder, candidate.kind, std::move(*found));
        node.displayName = candidate.displayName;
        node.mtime = environment_.now();
        items.push_back(std::move(node));
    }
    throwIfStopped(stop);
    sortBySizeDescending(items);
    return items;
}

}  // namespace ormelin::cleanup
