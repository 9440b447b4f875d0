#include "cleanup/engine/mail_attachment_scanner.h"

#include <QDateTime>

#include "cleanup/engine/scan_support.h"
#include "platform/file_system.h"
#include "platform/walker.h"

namespace ormelin::cleanup {

namespace {

// One folder being walked: its listing and the next entry to take up.
struct Frame {
    std::vector<platform::DirectoryEntry> entries;
    std::size_t next = 0;
};

}  // namespace

MailAttachmentScanner::MailAttachmentScanner(CleanupCategory category, platform::Environment environment)
    : category_(category), environment_(std::move(environment))
{
}

std::vector<JunkNode> MailAttachmentScanner::scan(const LocationCallback& progress, std::stop_token stop)
{
    const auto root = environment_.home / "Library/Mail";
    if (!platform::exists(root))
        return {};
    // Thirty calendar days back in local time, so a change of daylight-saving time in
    // between moves the cutoff by an hour.
    const auto now = environment_.now();
    const auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const auto cutoffMs = QDateTime::fromMSecsSinceEpoch(nowMs).addDays(-ageDays).toMSecsSinceEpoch();
    const std::chrono::system_clock::time_point cutoff{std::chrono::milliseconds(cutoffMs)};

    const auto scanRoot = platform::ScanRoot::of(root);
    LinkedFileLedger ledger;
    std::vector<JunkNode> items;
    // Depth first, in listing order, without recursion.
    std::vector<Frame> stack;
    auto enter = [&](const std::filesystem::path& folder) {
        if (progress)
            progress(folder);
        stack.push_back({platform::listDirectory(folder, {.skipHidden = true}), 0});
    };
    enter(root);
    while (!stack.empty()) {
        throwIfStopped(stop);
        auto& frame = stack.back();
        if (frame.next == frame.entries.size()) {
            stack.pop_back();
            continue;
        }
        const auto entry = frame.entries[frame.next++];
        if (entry.type != platform::FileType::directory)
            continue;
        if (entry.name() != "Attachments") {
            enter(entry.path);  // invalidates frame
            continue;
        }
        auto found = lookAt(scanRoot, entry.path, stop);
        if (!found || !found->info.isDirectory() || found->info.modified >= cutoff
            || !ledger.countOnce(*found, [](std::int64_t size) { return size > minimumSize; }))
            continue;
        auto node = listedLeaf(entry.path, JunkNode::Kind::mailAttachment, std::move(*found));
        node.displayName = "Attachments";
        node.isSelected = true;
        items.push_back(std::move(node));
    }
    throwIfStopped(stop);
    sortBySizeDescending(items);
    return items;
}

}  // namespace ormelin::cleanup
