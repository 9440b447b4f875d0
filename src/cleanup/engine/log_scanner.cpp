#include "cleanup/engine/log_scanner.h"

#include <algorithm>
#include <cctype>

#include "cleanup/engine/scan_support.h"
#include "platform/file_system.h"
#include "platform/walker.h"

namespace ormelin::cleanup {

LogScanner::LogScanner(CleanupCategory category, platform::Environment environment,
                       std::shared_ptr<RunningAppRegistry> registry)
    : category_(category), environment_(std::move(environment)), registry_(std::move(registry))
{
}

std::vector<JunkNode> LogScanner::scan(const LocationCallback& progress, std::stop_token stop)
{
    const auto running = registry_ ? registry_->snapshot() : std::set<std::string>{};
    const std::vector<std::filesystem::path> roots{environment_.home / "Library/Logs"};

    LinkedFileLedger ledger;
    std::vector<JunkNode> items;
    for (const auto& root : roots) {
        const auto scanRoot = platform::ScanRoot::of(root);
        if (!scanRoot)
            continue;
        for (const auto& entry : platform::listDirectory(root, {.skipHidden = true})) {
            throwIfStopped(stop);
            if (progress)
                progress(entry.path);
            auto found = lookAt(scanRoot, entry.path, stop);
            if (!found || !ledger.countOnce(*found, [](std::int64_t size) { return size > minimumSize; }))
                continue;
            const std::string name = entry.name();
            auto node = listedLeaf(entry.path, JunkNode::Kind::systemLog, std::move(*found));
            node.displayName = displayName(name);
            applyRunningApplicationRule(node, name, running);
            items.push_back(std::move(node));
        }
    }
    throwIfStopped(stop);
    sortBySizeDescending(items);
    return items;
}

std::string LogScanner::displayName(const std::string& entryName)
{
    std::string lower = entryName;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find("jetbrains") != std::string::npos)
        return "JetBrains";
    if (lower.find("diagnostic") != std::string::npos)
        return "Diagnostics";
    return platform::displayName(entryName);
}

}  // namespace ormelin::cleanup
