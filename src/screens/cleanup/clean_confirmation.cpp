/*
 * Builds the confirmations Deep Clean shows before a clean: the Clean All summary from a plan, and
 * the warning before the Trash is emptied from a size.
 */
#include "screens/cleanup/clean_confirmation.h"

#include "platform/counted_text.h"
#include "screens/cleanup/category_presentation.h"
#include "ui/kit/byte_count_formatter.h"

namespace ormelin::screens::cleanup {

QString itemsAndSize(std::int64_t items, std::int64_t bytes)
{
    return platform::countedText(items, "item", "items") + QStringLiteral(" \u00B7 ") + ui::formatByteCount(bytes);
}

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
    std::int64_t items = 0;
    // One line per plan entry in plan order, while the totals and whether any planned category
    // holds the user's own files are gathered for the end.
    for (const auto& entry : plan) {
        confirmation.lines.push_back(
            {.label = categoryTitle(entry.category), .value = itemsAndSize(entry.selectedItems, entry.selectedBytes)});
        total += entry.selectedBytes;
        items += entry.selectedItems;
        ownFiles = ownFiles || ormelin::cleanup::describe(entry.category).holdsOwnFiles;
    }
    // The Total line comes last; for example entries of 3 items / 10 MB and 2 items / 5 MB give "5
    // items · 15 MB".
    confirmation.lines.push_back({.label = "Total", .value = itemsAndSize(items, total)});
    // Appended once, however many planned categories hold own files.
    if (ownFiles)
        confirmation.message += " This includes files of your own: old large downloads or mail attachments. "
                                "Review them first if you are not sure.";
    return confirmation;
}

ui::Confirmation emptyTrashConfirmation(std::int64_t selectedBytes)
{
    // Formatted once so the message and the single line show the same text; destructive marks the
    // confirm button as removing for good.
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
