#pragma once

#include <QString>

// The texts both storage screens show around a move to the Trash: the question asked
// first, the progress while it runs and the outcome. Sizes come in already formatted, since
// the two screens format bytes differently.
namespace ormelin::screens::storage::trash_texts {

// "Move 3 items to the Trash?"; one item by its name, quoted as sentences quote names
// (ui::quotedName): "Move “report.pdf” to the Trash?" ("Move 1 item to the Trash?" when the
// name is empty).
QString confirmationTitle(int count, const QString& name = {});
// "They take 12 MB on disk. You can put them back from the Trash." followed, when the
// search hides some of them, by "2 of them are hidden by the search."
QString confirmationText(int count, const QString& bytes, int hiddenCount = 0);
// The button that goes ahead: "Move to Trash".
QString moveToTrash();
// "Moving to the Trash… 3 of 10"
QString progress(int done, int total);
// "2 items couldn't be moved"; empty for none.
QString failureTitle(int failed);
// "And 2 items that stayed too": after the first few items that stayed, read with their
// reasons, how many more stayed.
QString moreFailures(int count);

}  // namespace ormelin::screens::storage::trash_texts
