/*
 * Merges the figures of several cleans and words the items a clean left, telling moves from
 * deletions by each item's toDelete flag.
 */
#include "cleanup/engine/clean_report.h"

#include <algorithm>

#include "platform/counted_text.h"

namespace ormelin::cleanup {

void CleanReport::add(const CleanReport& other)
{
    reclaimedBytes += other.reclaimedBytes;
    itemCount += other.itemCount;
    deletedBytes += other.deletedBytes;
    deletedCount += other.deletedCount;
    left.insert(left.end(), other.left.begin(), other.left.end());
}

std::string leftText(const std::vector<LeftItem>& left)
{
    // Every item not marked toDelete is one that could not be moved: three items with one marked
    // give "2 items could not be moved and 1 item could not be deleted".
    const auto toDelete = std::count_if(left.begin(), left.end(), [](const LeftItem& item) { return item.toDelete; });
    const auto toMove = std::int64_t(left.size()) - toDelete;
    std::string text;
    if (toMove > 0)
        text = platform::countedNoun(toMove, "item", "items") + " could not be moved";
    if (toMove > 0 && toDelete > 0)
        text += " and ";
    if (toDelete > 0)
        text += platform::countedNoun(toDelete, "item", "items") + " could not be deleted";
    return text;
}

}  // namespace ormelin::cleanup
