#include "screens/cleanup/clean_confirmation.h"

#include "screens/cleanup/category_presentation.h"
#include "ui/kit/byte_count_formatter.h"

namespace ormelin::screens::cleanup {

CleanConfirmation cleanAllConfirmation(const std::vector<PlannedClean>& plan)
{
    CleanConfirmation confirmation{
        .title = "Clean All?",
        .message = "The selected items of these categories will be moved to the Trash, one category after "
                   "another. You can put them back from the Trash.",
        .lines = {},
        .confirmTitle = "Move to Trash",
        .destructive = false,
    };
    bool ownFiles = false;
    std::int64_t total = 0;
    for (const auto& entry : plan) {
        confirmation.lines.push_back({categoryTitle(entry.category), ui::formatByteCount(entry.selectedBytes)});
        total += entry.selectedBytes;
        ownFiles = ownFiles || entry.category == CleanupCategory::downloads ||
                   entry.category == CleanupCategory::mailAttachments;
    }
    confirmation.lines.push_back({"Total", ui::formatByteCount(total)});
    if (ownFiles)
        confirmation.message += " This includes files of your own: old large downloads or mail attachments. "
                                "Review them first if you are not sure.";
    return confirmation;
}

CleanConfirmation emptyTrashConfirmation(std::int64_t selectedBytes)
{
    const QString size = ui::formatByteCount(selectedBytes);
    return {
        .title = "Empty the Trash?",
        .message = "The selected Trash contents (" + size +
                   ") will be deleted for good. They do not go back to the Trash and cannot be restored.",
        .lines = {{"Deleted for good", size}},
        .confirmTitle = "Empty Trash",
        .destructive = true,
    };
}

}  // namespace ormelin::screens::cleanup
