#pragma once

#include <cstdint>
#include <vector>

#include "screens/cleanup/junk_results.h"
#include "ui/kit/confirmation_prompt.h"

namespace ormelin::screens::cleanup {

// "12 items · 74.2 MB": how many items and how much a line of a confirmation stands for.
QString itemsAndSize(std::int64_t items, std::int64_t bytes);

// Before "Clean All": a line per category it will clean with its number of selected items and
// their size, then the totals.
// Says so when the plan moves the user's own files (old downloads, mail attachments).
ui::Confirmation cleanAllConfirmation(const std::vector<PlannedClean>& plan);

// Before a clean that empties Trash folders: the size, and that it is for good.
ui::Confirmation emptyTrashConfirmation(std::int64_t selectedBytes);

}  // namespace ormelin::screens::cleanup
