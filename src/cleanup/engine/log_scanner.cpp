#include "cleanup/engine/log_scanner.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "cleanup/engine/scan_support.h"
#include "platform/file_system.h"
#include "platform/proc_readers.h"
#include "platform/walker.h"

namespace ormelin::cleanup {

namespace {

namespace fs = std::filesystem;

// One log a scan may offer: where it is, below which root, and the name it is shown by.
struct Candidate {
    fs::path path;
    std::shared_ptr<const platform::ScanRoot> root;
    std::string shownName;  // before the family names of displayName; empty: made when offered
    std::optional<FoundItem> found;  // looked at already, while its folder was walked
};

bool endsWith(std::string_view text, std::string_view suffix)
{
    return text.size() > suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The logs under $XDG_STATE_HOME: a "log" or "logs" folder is one item (not entered), and
// so is every other *.log file. Hidden entries are neither offered nor entered, and a walk
// never leaves the folder's file system. Only what may be offered is kept: a log file whose
// own blocks do not pass the size is dropped where it is met (counting linked files once
// only takes blocks away), and a log folder is measured where it is met; a tree of many
// small logs thus costs no more than its walk.
void addStateLogs(const fs::path& stateHome, const LocationCallback& progress, const std::stop_token& stop,
                  std::vector<Candidate>& out)
{
    auto root = platform::ScanRoot::of(stateHome);
    if (!root)
        return;
    platform::walk(
        stateHome, {.skipHidden = true},
        [&](const platform::WalkEntry& entry) {
            if (progress)
                progress(entry.path);
            if (entry.info.isDirectory() && LogScanner::isStateLogFolder(entry.name)) {
                auto found = lookAt(root, entry.path, stop);
                if (found && found->sizeBytes > LogScanner::minimumSize)
                    out.push_back({.path = entry.path, .root = root, .shownName = {}, .found = std::move(found)});
                return platform::WalkAction::skipChildren;
            }
            if (entry.info.isRegular() && LogScanner::isStateLogFile(entry.name)
                && entry.info.allocatedSize > LogScanner::minimumSize)
                out.push_back({.path = entry.path, .root = root, .shownName = {}, .found = std::nullopt});
            return platform::WalkAction::proceed;
        },
        stop);
    throwIfStopped(stop);
}

// Whether a program holds the item open: the file itself, or any file in the folder.
bool isHeldOpen(const FoundItem& item, const fs::path& path, const std::set<platform::FileIdentity>& open,
                const std::stop_token& stop)
{
    if (open.empty())
        return false;
    if (!item.info.isDirectory())
        return open.contains({item.info.device, item.info.inode});
    bool held = false;
    platform::walk(
        path, {},
        [&](const platform::WalkEntry& entry) {
            held = entry.info.isRegular() && open.contains({entry.info.device, entry.info.inode});
            return held ? platform::WalkAction::stop : platform::WalkAction::proceed;
        },
        stop);
    return held;
}

}  // namespace

LogScanner::LogScanner(CleanupCategory category, platform::Environment environment,
                       std::shared_ptr<RunningAppRegistry> registry)
    : category_(category), environment_(std::move(environment)), registry_(std::move(registry))
{
}

bool LogScanner::isStateLogFolder(std::string_view name)
{
    return name == "log" || name == "logs";
}

bool LogScanner::isStateLogFile(std::string_view name)
{
    return endsWith(name, ".log");
}

std::vector<JunkNode> LogScanner::scan(const LocationCallback& progress, std::stop_token stop)
{
    const auto running = registry_ ? registry_->snapshot() : std::set<std::string>{};

    // ~/Library/Logs: each of its entries.
    std::vector<Candidate> candidates;
    const auto libraryLogs = environment_.home / "Library/Logs";
    if (const auto root = platform::ScanRoot::of(libraryLogs)) {
        for (const auto& entry : platform::listDirectory(libraryLogs, {.skipHidden = true})) {
            throwIfStopped(stop);
            if (progress)
                progress(entry.path);
            candidates.push_back({.path = entry.path, .root = root, .shownName = entry.name(), .found = std::nullopt});
        }
    }
    // Where a Linux desktop keeps the user's logs.
    if (!environment_.stateHome.empty())
        addStateLogs(environment_.stateHome, progress, stop, candidates);
    const auto sessionErrors = environment_.home / ".xsession-errors.old";
    if (const auto root = platform::ScanRoot::of(environment_.home); root && platform::fileInfo(sessionErrors)) {
        if (progress)
            progress(sessionErrors);
        candidates.push_back(
            {.path = sessionErrors, .root = root, .shownName = sessionErrors.filename().native(), .found = std::nullopt});
    }
    if (!environment_.dataHome.empty()) {
        const auto xorg = environment_.dataHome / "xorg";
        if (const auto root = platform::ScanRoot::of(xorg)) {
            for (const auto& entry : platform::listDirectory(xorg, {.skipHidden = true})) {
                throwIfStopped(stop);
                if (!endsWith(entry.name(), ".log.old"))
                    continue;
                if (progress)
                    progress(entry.path);
                candidates.push_back(
                    {.path = entry.path, .root = root, .shownName = entry.name(), .found = std::nullopt});
            }
        }
    }

    // Asked only when there is something to offer: the open files of every process.
    std::optional<std::set<platform::FileIdentity>> open;
    LinkedFileLedger ledger;
    std::vector<JunkNode> items;
    for (auto& candidate : candidates) {
        auto found = candidate.found ? std::move(candidate.found) : lookAt(candidate.root, candidate.path, stop);
        // Of the Linux places only the log files themselves (and log folders) count; a link
        // or a device named like a log is no log.
        if (!found || (!found->info.isRegular() && !found->info.isDirectory())
            || !ledger.countOnce(*found, [](std::int64_t size) { return size > minimumSize; }))
            continue;
        if (!open)
            open = platform::readOpenFiles(environment_);
        const bool held = isHeldOpen(*found, candidate.path, *open, stop);
        const std::string name = candidate.path.filename().native();
        auto node = listedLeaf(candidate.path, JunkNode::Kind::systemLog, std::move(*found));
        node.displayName = displayName(candidate.shownName.empty()
                                           ? candidate.path.lexically_relative(environment_.stateHome).native()
                                           : candidate.shownName);
        applyRunningApplicationRule(node, name, running);
        if (held) {
            node.isSelected = false;
            node.isExcludedByRule = true;
        }
        items.push_back(std::move(node));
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
