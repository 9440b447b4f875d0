#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ormelin::cleanup {

// An item a clean left where it was, and why: it changed since the scan, it could not be
// moved (no permission, a full volume, …), or a Trash entry could not be removed.
struct LeftItem {
    std::string name;    // UTF-8, as the user knows the item
    std::string reason;  // a user-facing sentence that names the item
    friend bool operator==(const LeftItem&, const LeftItem&) = default;
};

// What one clean did: the selected bytes of the items moved to the Trash and the measured
// sizes of the Trash entries removed, the number of those items and entries, and every
// item it had to leave, in the order it met them.
struct CleanReport {
    std::int64_t reclaimedBytes = 0;
    int itemCount = 0;
    std::vector<LeftItem> left = {};

    friend bool operator==(const CleanReport&, const CleanReport&) = default;
};

// "1 item could not be moved", "3 items could not be moved".
std::string notMovedText(std::size_t count);

}  // namespace ormelin::cleanup
