#include "screens/cleanup/clean_confirmation.h"

#include "screens/cleanup/category_presentation.h"
#include "ui/kit/byte_count_formatter.h"

namespace ormelin::screens::cleanup {

ui::Confirmation cleanAllConfirmation(const std::vector<PlannedClean>& plan)
{
    ui::Confirmation confirmation{
        .title = "Clean All?",
        .message = "The selected items of these categories will be moved to the Trash, one category after "
                   "another. You can put them back from the Trash.",
        .confirmText = "Move to Trash",
    };
    bool ownFiles = false;
    std::int64_t total = 0;
    for (const auto& entry : plan) {
        confirmation.lines.push_back(
            {.label = categoryTitle(entry.category), .value = ui::formatByteCount(entry.selectedBytes)});
        total += entry.selectedBytes;
        ownFiles = ownFiles || entry.category == CleanupCategory::downloads ||
                   entry.category == CleanupCategory::mailAttachments;
    }
    confirmation.lines.push_back({.label = "Total", .value = ui::formatByteCount(total)});
    if (ownFiles)
        confirmation.message += " This includes files of your own: old large downloads or mail attachments. "
                                "Review them first if you are not sure.";
    return confirmation;
}

ui::Confirmation emptyTrashConfirmation(std::int64_t selectedBytes)
{
    const QString size = ui::formatByteCount(selectedBytes);
    return {
        .title = "Empty the Trash?",
        .message = "The selected Trash contents (" + size +
                   ") will be deleted for good. They do not go back to the Trash and cannot be restored.",
        .lines = {{.label = "Deleted for good", .value = size}},
        .confirmText = "Empty Trash",
        .destructive = true,
    };
}

}  // namespace ormelin::screens::cleanup
