#include "cleanup/engine/selection_cleaner.h"

#include <exception>

#include "cleanup/engine/scan_support.h"
#include "platform/trash.h"

namespace ormelin::cleanup {

SelectionCleaner::SelectionCleaner(platform::Environment environment) : environment_(std::move(environment))
{
}

SelectionCleaner::Outcome SelectionCleaner::clean(const std::vector<JunkNode>& selection) const
{
    std::vector<const JunkNode*> trashFolders;
    std::vector<std::filesystem::path> items;
    for (const auto& node : selection) {
        node.forEachLeaf([&](const JunkNode& leaf) {
            if (!leaf.isSelected || leaf.isExcludedByRule)
                return;
            if (leaf.kind == JunkNode::Kind::trashItem)
                trashFolders.push_back(&leaf);
            else
                items.push_back(leaf.url);
        });
    }

    Outcome outcome;
    // Trash folders first, so nothing this clean moves to the Trash is emptied with them.
    for (const auto* folder : trashFolders) {
        try {
            auto result = platform::Trash(environment_).empty(folder->url);
            if (result.failedCount > 0) {
                outcome.error = "Failed to empty the Trash: " + std::to_string(result.failedCount) +
                                (result.failedCount == 1 ? " item" : " items") + " in " + folder->displayName +
                                " could not be removed.";
                return outcome;
            }
            ++outcome.itemCount;
        } catch (const std::exception& error) {
            outcome.error = std::string("Failed to empty the Trash: ") + error.what();
            return outcome;
        }
    }
    try {
        outcome.itemCount += static_cast<int>(recycle(environment_, items).size());
    } catch (const std::exception& error) {
        outcome.error = std::string("Failed to move items to Trash: ") + error.what();
    }
    return outcome;
}

}  // namespace ormelin::cleanup
