/*
 * Builds the English strings shown around moving items to the Trash. Counts go through
 * platform::countedText with "item" and "items", so singular and plural come out as one phrase.
 */
#include "screens/storage/trash_texts.h"

#include "platform/counted_text.h"
#include "ui/kit/visible_text.h"

namespace ormelin::screens::storage::trash_texts {

namespace {

QString itemCount(int count)
{
    return platform::countedText(count, "item", "items");
}

}  // namespace

QString confirmationTitle(int count, const QString& name)
{
    // The item is named only when there is exactly one and its name is known; otherwise the count
    // is used.
    if (count == 1 && !name.isEmpty())
        return QStringLiteral("Move %1 to the Trash?").arg(ui::quotedName(name));
    return QStringLiteral("Move %1 to the Trash?").arg(itemCount(count));
}

QString confirmationText(int count, const QString& bytes, int hiddenCount)
{
    QString text = count == 1 ? QStringLiteral("It takes %1 on disk. You can put it back from the Trash.").arg(bytes)
                              : QStringLiteral("They take %1 on disk. You can put them back from the Trash.").arg(bytes);
    if (hiddenCount > 0) {
        // "It is hidden" is used only when the one item is itself the hidden one. Otherwise the
        // count form chooses is or are. Three items with one hidden give " 1 of them is hidden by
        // the search."
        text += hiddenCount == 1 && count == 1 ? QStringLiteral(" It is hidden by the search.")
                                               : QStringLiteral(" %1 of them %2 hidden by the search.")
                                                     .arg(hiddenCount)
                                                     .arg(hiddenCount == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    }
    return text;
}

QString moveToTrash()
{
    return QStringLiteral("Move to Trash");
}

QString progress(int done, int total)
{
    return QStringLiteral("Moving to the Trash\u2026 %1 of %2").arg(done).arg(total);
}

QString failureTitle(int failed)
{
    // A count of zero or less gives an empty title, which stands for nothing failed.
    if (failed <= 0)
        return {};
    return QStringLiteral("%1 couldn't be moved").arg(itemCount(failed));
}

QString moreFailures(int count)
{
    return QStringLiteral("And %1 that stayed too").arg(itemCount(count));
}

}  // namespace ormelin::screens::storage::trash_texts
