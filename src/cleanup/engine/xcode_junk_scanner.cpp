#include "cleanup/engine/xcode_junk_scanner.h"

#include <array>

#include "cleanup/engine/scan_support.h"
#include "platform/file_system.h"
#include "platform/walker.h"

namespace ormelin::cleanup {

namespace {

struct Candidate {
    const char* path;  // relative to the home folder
    const char* displayName;
    JunkNode::Kind kind;
};

constexpr std::array<Candidate, 4> candidates = {{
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
    for (const auto& candidate : candidates) {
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
        found->sizeBytes = ledger.sizeWithout(found->sizeBytes, found->linkedFiles);
        if (found->sizeBytes < 1)
            continue;
        ledger.count(found->linkedFiles);
        items.push_back(JunkNode{
            .url = folder,
            .displayName = candidate.displayName,
            .kind = candidate.kind,
            .sizeBytes = found->sizeBytes,
            .mtime = environment_.now(),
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
