#include "cleanup/engine/selection_cleaner.h"

#include <exception>
#include <string>

#include "cleanup/engine/scan_support.h"
#include "platform/counted_text.h"
#include "platform/file_system.h"
#include "platform/trash.h"

namespace ormelin::cleanup {

SelectionCleaner::SelectionCleaner(platform::Environment environment) : environment_(std::move(environment))
{
}

namespace {

std::string quoted(const std::string& name)
{
    return "\u201C" + platform::displayName(name) + "\u201D";
}

// Why a Trash folder was not emptied completely: the entries that stay, and the file
// systems mounted inside that were left in place.
std::string emptyFailure(const platform::EmptyResult& result, const std::string& folderName)
{
    std::string message = "Failed to empty the Trash: ";
    if (result.notRemoved.size() == 1)
        message += quoted(result.notRemoved.front()) + " in " + folderName + " could not be removed.";
    else
        message += platform::countedNoun(result.failedCount, "item", "items") + " in " + folderName
            + " could not be removed.";
    if (result.mountPoints.size() == 1)
        message += " Another file system is mounted at " + quoted(result.mountPoints.front().native())
            + "; it was left in place with what holds it.";
    else if (!result.mountPoints.empty())
        message += " Other file systems are mounted inside (" + std::to_string(result.mountPoints.size())
            + "); they were left in place with what holds them.";
    return message;
}

}  // namespace

SelectionCleaner::Outcome SelectionCleaner::clean(const std::vector<JunkNode>& selection) const
{
    std::vector<const JunkNode*> trashFolders;
    std::vector<std::filesystem::path> items;
    std::int64_t itemBytes = 0;
    for (const auto& node : selection) {
        node.forEachLeaf([&](const JunkNode& leaf) {
            if (!leaf.isSelected || leaf.isExcludedByRule)
                return;
            if (leaf.kind == JunkNode::Kind::trashItem) {
                trashFolders.push_back(&leaf);
            } else {
                items.push_back(leaf.url);
                itemBytes += leaf.sizeBytes;
            }
        });
    }

    Outcome outcome;
    const platform::Trash trash(environment_);
    for (const auto* folder : trashFolders) {
        try {
            // A Trash item without the scan's measurement removes nothing: only what was
            // measured is ever removed.
            const auto result = folder->trashContents ? trash.empty(*folder->trashContents)
                                                      : trash.empty(platform::TrashContents{.folder = folder->url});
            outcome.itemCount += static_cast<int>(result.itemCount);
            outcome.reclaimedBytes += result.removedBytes;
            if (result.failedCount > 0) {
                outcome.error = emptyFailure(result, folder->displayName);
                return outcome;
            }
        } catch (const std::exception& error) {
            outcome.error = std::string("Failed to empty the Trash: ") + error.what();
            return outcome;
        }
    }
    try {
        outcome.itemCount += static_cast<int>(recycle(environment_, items).size());
        outcome.reclaimedBytes += itemBytes;
    } catch (const std::exception& error) {
        outcome.error = std::string("Failed to move items to Trash: ") + error.what();
    }
    return outcome;
}

}  // namespace ormelin::cleanup
