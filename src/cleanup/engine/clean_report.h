#pragma once

#include <QUuid>

#include <cstdint>
#include <string>
#include <vector>

#include "cleanup/engine/cleanup_category.h"

namespace ormelin::cleanup {

// An item a clean left where it was, and why: it changed since the scan, it could not be
// moved (no permission, a full volume, …), or a Trash entry could not be deleted.
struct LeftItem {
    std::string name;    // UTF-8, as the user knows the item
    std::string reason;  // a user-facing sentence that names the item
    CleanupCategory category = CleanupCategory::systemJunk;  // the category it was cleaned with
    QUuid node = {};     // the leaf of the scan's result that stays (a Trash folder for its entries)
    // What stays of a Trash folder that was being emptied: entries that were to be deleted
    // for good, not items to move.
    bool toDelete = false;
    friend bool operator==(const LeftItem&, const LeftItem&) = default;
};

// What one clean did, over every category it took: the items it took and their bytes (for
// items moved to the Trash the selected bytes, for Trash entries removed their measured
// sizes), the part of them removed for good (the Trash entries: nothing of it can be put
// back), and every item it had to leave, in the order it met them.
struct CleanReport {
    std::int64_t reclaimedBytes = 0;  // moved to the Trash plus removed for good
    int itemCount = 0;                // items moved plus Trash entries removed
    std::vector<LeftItem> left = {};
    std::int64_t deletedBytes = 0;    // of reclaimedBytes: removed for good
    int deletedCount = 0;             // of itemCount: removed for good

    // What went to the Trash, from where it can be put back.
    std::int64_t trashedBytes() const { return reclaimedBytes - deletedBytes; }
    int trashedCount() const { return itemCount - deletedCount; }
    // Adds another clean's figures and the items it left after this one's.
    void add(const CleanReport& other);

    friend bool operator==(const CleanReport&, const CleanReport&) = default;
};

// What a clean left, in words that tell a move from a deletion: "1 item could not be moved",
// "3 items could not be deleted", "2 items could not be moved and 1 item could not be
// deleted"; empty when nothing was left.
std::string leftText(const std::vector<LeftItem>& left);

}  // namespace ormelin::cleanup
