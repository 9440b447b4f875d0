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

// What stays of a Trash folder that was not emptied completely: each entry that could not
// be removed, and the file systems mounted inside that were left in place with it.
void addWhatStays(const platform::EmptyResult& result, const std::string& folderName, std::vector<LeftItem>& left)
{
    std::string mounts;
    if (result.mountPoints.size() == 1)
        mounts = " Another file system is mounted at " + quoted(result.mountPoints.front().native())
            + "; it was left in place with what holds it.";
    else if (!result.mountPoints.empty())
        mounts = " Other file systems are mounted inside (" + std::to_string(result.mountPoints.size())
            + "); they were left in place with what holds them.";
    for (const auto& name : result.notRemoved) {
        left.push_back({.name = platform::displayName(name),
                        .reason = quoted(name) + " in " + folderName + " could not be removed." + mounts});
        mounts.clear();  // told once, with the first entry
    }
    const auto unnamed = result.failedCount - std::int64_t(result.notRemoved.size());
    if (unnamed > 0)
        left.push_back({.name = folderName,
                        .reason = platform::countedNoun(unnamed, "item", "items") + " in " + folderName
                            + " could not be removed." + mounts});
    else if (!mounts.empty())
        left.push_back({.name = folderName, .reason = mounts.substr(1)});
}

SelectionCleaner::Outcome emptyFolders(const platform::Trash& trash, const std::vector<const JunkNode*>& folders)
{
    SelectionCleaner::Outcome outcome;
    for (const auto* folder : folders) {
        try {
            // A Trash item without the scan's measurement removes nothing: only what was
            // measured is ever removed.
            const auto result = folder->trashContents ? trash.empty(*folder->trashContents)
                                                      : trash.empty(platform::TrashContents{.folder = folder->url});
            outcome.itemCount += static_cast<int>(result.itemCount);
            outcome.reclaimedBytes += result.removedBytes;
            if (result.failedCount > 0 || !result.mountPoints.empty()) {
                addWhatStays(result, folder->displayName, outcome.left);
                outcome.stayed.insert(folder->id);
            }
        } catch (const std::exception& error) {
            outcome.left.push_back({.name = folder->displayName,
                                    .reason = std::string("Failed to empty the Trash: ") + error.what()});
            outcome.stayed.insert(folder->id);
        }
    }
    return outcome;
}

SelectionCleaner::Outcome moveItems(const platform::Trash& trash, const std::vector<const JunkNode*>& items)
{
    SelectionCleaner::Outcome outcome;
    for (const auto* item : items) {
        const auto moved = trash.moveListed(item->listing, item->url);
        if (moved.ok()) {
            ++outcome.itemCount;
            outcome.reclaimedBytes += item->sizeBytes;
        } else if (!moved.gone()) {
            outcome.left.push_back({.name = platform::displayName(item->url.filename()), .reason = moved.error});
            outcome.stayed.insert(item->id);
        }
    }
    return outcome;
}

}  // namespace

SelectionCleaner::Outcome SelectionCleaner::clean(const std::vector<JunkNode>& selection,
                                                  CleanupCategory category) const
{
    std::vector<const JunkNode*> leaves;
    for (const auto& node : selection) {
        node.forEachLeaf([&](const JunkNode& leaf) {
            if (leaf.isSelected && !leaf.isExcludedByRule)
                leaves.push_back(&leaf);
        });
    }
    const platform::Trash trash(environment_);
    switch (describe(category).clean) {
    case CleanMethod::emptyTrashFolders:
        return emptyFolders(trash, leaves);
    case CleanMethod::moveToTrash:
        return moveItems(trash, leaves);
    }
    return {};
}

}  // namespace ormelin::cleanup
