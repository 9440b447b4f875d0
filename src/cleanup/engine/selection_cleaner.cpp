#include "cleanup/engine/selection_cleaner.h"

#include <exception>
#include <string>

#include "platform/counted_text.h"
#include "platform/file_system.h"
#include "platform/trash.h"
#include "platform/visible_text.h"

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
    const std::string& folderName = folder.displayName;
    const auto item = [&](std::string name, std::string reason) {
        left.push_back({.name = std::move(name),
                        .reason = std::move(reason),
                        .category = category,
                        .node = folder.id,
                        .toDelete = true});
    };
    std::string mounts;
    if (result.mountPoints.size() == 1)
        mounts = " Another file system is mounted at " + platform::quotedName(result.mountPoints.front())
            + "; it was left in place with what holds it.";
    else if (!result.mountPoints.empty())
        mounts = " Other file systems are mounted inside (" + std::to_string(result.mountPoints.size())
            + "); they were left in place with what holds them.";
    for (std::size_t i = 0; i < result.notRemoved.size(); ++i) {
        const auto& name = result.notRemoved[i];
        const std::string why = i < result.whyNotRemoved.size() ? result.whyNotRemoved[i] : std::string();
        item(platform::displayName(name), platform::quotedName(std::filesystem::path(name)) + " in " + folderName + " could not be deleted"
                                              + (why.empty() ? std::string(".") : " because " + why) + mounts);
        mounts.clear();  // told once, with the first entry
    }
    const auto unnamed = result.failedCount - std::int64_t(result.notRemoved.size());
    if (unnamed > 0)
        item(folderName, platform::countedNoun(unnamed, "item", "items") + " in " + folderName
                             + " could not be deleted." + mounts);
    else if (!mounts.empty())
        item(folderName, mounts.substr(1));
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
            // Removed for good: all it takes counts as deleted, none of it as moved.
            outcome.itemCount += static_cast<int>(result.itemCount);
            outcome.reclaimedBytes += result.removedBytes;
            outcome.deletedCount += static_cast<int>(result.itemCount);
            outcome.deletedBytes += result.removedBytes;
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
    return {};
}

SelectionCleaner::Outcome SelectionCleaner::clean(const ScanResult& selections) const
{
    Outcome outcome;
    for (const auto& [category, selection] : selections) {
        auto part = clean(selection, category);
        outcome.add(part);
        outcome.stayed.merge(part.stayed);
    }
    return outcome;
}

}  // namespace ormelin::cleanup
