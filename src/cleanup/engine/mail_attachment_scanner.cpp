#include "cleanup/engine/mail_attachment_scanner.h"

#include <QDateTime>

#include "cleanup/engine/scan_support.h"
#include "platform/file_system.h"
#include "platform/walker.h"

namespace ormelin::cleanup {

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
    // Depth first, in listing order; each "Attachments" folder is looked at where it is met
    // and not entered, and only what is offered keeps its path. Folders on other disks are
    // entered too, and so is the mail folder when it is a link the user made (named with a
    // final "/", as the scan root follows it).
    if (progress)
        progress(root);
    platform::walk(
        root / "", {.skipHidden = true, .stayOnDevice = false},
        [&](const platform::WalkEntry& entry) {
            if (!entry.info.isDirectory())
                return platform::WalkAction::proceed;
            if (entry.name != "Attachments") {
                if (progress)
                    progress(entry.path);
                return platform::WalkAction::proceed;
            }
            auto found = lookAt(scanRoot, entry.path, stop);
            if (found && found->info.isDirectory() && found->info.modified < cutoff
                && ledger.countOnce(*found, [](std::int64_t size) { return size > minimumSize; })) {
                auto node = listedLeaf(entry.path, JunkNode::Kind::mailAttachment, std::move(*found));
                node.displayName = "Attachments";
                node.isSelected = true;
                items.push_back(std::move(node));
            }
            return platform::WalkAction::skipChildren;
        },
        stop);
    throwIfStopped(stop);
    sortBySizeDescending(items);
    return items;
}

}  // namespace ormelin::cleanup
