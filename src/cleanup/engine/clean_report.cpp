#include "cleanup/engine/clean_report.h"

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

std::string notMovedText(std::size_t count)
{
    return platform::countedNoun(std::int64_t(count), "item", "items") + " could not be moved";
}

}  // namespace ormelin::cleanup
