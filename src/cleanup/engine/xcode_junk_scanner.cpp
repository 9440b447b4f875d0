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
    std::vector<JunkNode> items;
    for (const auto& candidate : candidates) {
        throwIfStopped(stop);
        const auto folder = environment_.home / candidate.path;
        if (!platform::exists(folder))
            continue;
        if (progress)
            progress(folder);
        const auto size = measureFolder(folder, stop);
        if (size < 1)
            continue;
        items.push_back(JunkNode{
            .url = folder,
            .displayName = candidate.displayName,
            .kind = candidate.kind,
            .sizeBytes = size,
            .mtime = environment_.now(),
            .isSelected = false,
        });
    }
    throwIfStopped(stop);
    sortBySizeDescending(items);
    return items;
}

}  // namespace ormelin::cleanup
