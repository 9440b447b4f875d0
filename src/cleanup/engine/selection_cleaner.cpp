/*
 * Cleans a selection. SelectionCleaner::clean collects the selected, unexcluded leaves of each
 * node, then dispatches on the category's clean method to emptyFolders or moveItems, each of which
 * builds an Outcome. Items are handled one at a time, so a failure is recorded in Outcome::left
 * and stayed and the loop goes on. The multi-category overload runs the single-category one for
 * each category and merges the outcomes.
 */
#include "cleanup/engine/selection_cleaner.h"

#include <exception>
#include <string>

#include "platform/file_system.h"
#include "platform/trash.h"

namespace ormelin::cleanup {

SelectionCleaner::SelectionCleaner(platform::Environment environment) : environment_(std::move(environment))
{
}

namespace {

// What stays of a Trash folder that was not emptied completely: each entry that could not
// be deleted with why, and the file systems mounted inside that were left in place with it.
void addWhatStays(const platform::EmptyResult& result, const JunkNode& folder, CleanupCategory category,
                  std::vector<LeftItem>& left)
{
    // Each staying entry is marked toDelete, and every one points at the folder's leaf id.
    for (auto& staying : platform::whatStays(result, folder.displayName))
        left.push_back({.name = std::move(staying.name),
                        .reason = std::move(staying.reason),
                        .category = category,
                        .node = folder.id,
                        .toDelete = true});
}

SelectionCleaner::Outcome emptyFolders(const platform::Trash& trash, const std::vector<const JunkNode*>& folders,
                                       CleanupCategory category)
{
    SelectionCleaner::Outcome outcome;
    for (const auto* folder : folders) {
        try {
            // A Trash item without the scan's measurement removes nothing: only what was
            // measured is ever removed.
            const auto result = folder->trashContents ? trash.empty(*folder->trashContents)
                                                      : trash.empty(platform::TrashContents{.folder = folder->url});
            // Removed for good: all it takes counts as deleted, none of it as moved, and its
            // bytes as what left the disk.
            outcome.itemCount += static_cast<int>(result.itemCount);
            outcome.reclaimedBytes += result.freedBytes;
            outcome.deletedCount += static_cast<int>(result.itemCount);
            outcome.deletedBytes += result.freedBytes;
            // A folder counts as stayed when any entry failed or a mount inside was left, even if
            // most of it was removed.
            if (result.failedCount > 0 || !result.mountPoints.empty()) {
                addWhatStays(result, *folder, category, outcome.left);
                outcome.stayed.insert(folder->id);
            }
        } catch (const std::exception& error) {
            outcome.left.push_back({.name = folder->displayName,
                                    .reason = std::string("Failed to empty the Trash: ") + error.what(),
                                    .category = category,
                                    .node = folder->id,
                                    .toDelete = true});
            outcome.stayed.insert(folder->id);
        }
    }
    return outcome;
}

SelectionCleaner::Outcome moveItems(const platform::Trash& trash, const std::vector<const JunkNode*>& items,
                                    CleanupCategory category)
{
    SelectionCleaner::Outcome outcome;
    for (const auto* item : items) {
        const auto moved = trash.moveListed(item->listing, item->url);
        // A moved item is counted with the size the scan measured; it is not measured again.
        if (moved.ok()) {
            ++outcome.itemCount;
            outcome.reclaimedBytes += item->sizeBytes;
        } else if (!moved.gone()) {
            outcome.left.push_back({.name = platform::displayName(item->url.filename()),
                                    .reason = moved.error,
                                    .category = category,
                                    .node = item->id});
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
        // Only leaves are acted on, never group nodes themselves. The pointers stay valid as long
        // as `selection` does, which covers this call.
        node.forEachLeaf([&](const JunkNode& leaf) {
            if (leaf.isSelected && !leaf.isExcludedByRule)
                leaves.push_back(&leaf);
        });
    }
    const platform::Trash trash(environment_);
    switch (describe(category).clean) {
    case CleanMethod::emptyTrashFolders:
        return emptyFolders(trash, leaves, category);
    case CleanMethod::moveToTrash:
        return moveItems(trash, leaves, category);
    }
    // Reached only for a clean method outside those listed, and gives an empty outcome.
    return {};
}

SelectionCleaner::Outcome SelectionCleaner::clean(const ScanResult& selections) const
{
    Outcome outcome;
    for (const auto& [category, selection] : selections) {
        auto part = clean(selection, category);
        outcome.add(part);
        // stayed is Outcome's own field and is not covered by add, which comes from CleanReport,
        // so it is merged separately.
        outcome.stayed.merge(part.stayed);
    }
    return outcome;
}

}  // namespace ormelin::cleanup
