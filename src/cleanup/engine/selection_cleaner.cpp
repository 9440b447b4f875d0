#include "cleanup/engine/selection_cleaner.h"

#include <exception>
#include <string>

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
    std::vector<const JunkNode*> items;
    for (const auto& node : selection) {
        node.forEachLeaf([&](const JunkNode& leaf) {
            if (!leaf.isSelected || leaf.isExcludedByRule)
                return;
            (leaf.kind == JunkNode::Kind::trashItem ? trashFolders : items).push_back(&leaf);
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
    for (const auto* item : items) {
        const auto moved = trash.moveListed(item->listing, item->url);
        if (moved.ok()) {
            ++outcome.itemCount;
            outcome.reclaimedBytes += item->sizeBytes;
        } else if (moved.changedSinceScan()) {
            outcome.changed.push_back(platform::displayName(item->url.filename()));
        } else if (!moved.gone()) {
            outcome.error = "Failed to move items to Trash: " + moved.error;
            return outcome;
        }
    }
    return outcome;
}

}  // namespace ormelin::cleanup
