#pragma once

#include <QPointer>

#include <qcoro/qcorotask.h>

#include <vector>

#include "cleanup/engine/cleanup_coordinator.h"
#include "ui/kit/confirmation_prompt.h"

namespace ormelin::screens::cleanup {

using ormelin::cleanup::CleanupCategory;
using ormelin::cleanup::CleanupCoordinator;

// The questions Deep Clean asks before it cleans.
enum class CleanAction {
    cleanAll,       // "Clean All": every category it covers, to the Trash
    cleanCategory,  // the clean of a category that asks first (the Trash Bins: emptied for good)
};

// "Clean All": cleans the categories one after another, each clean awaited to its very end
// (its report shown, the results back), so they never overlap. A clean that finds the state
// holder busy elsewhere, the category gone or nothing selected does nothing, so after a
// failure or a new scan the rest of the walk passes over. Runs on even when the screen that
// started it is gone; ends when the state holder is.
QCoro::Task<> cleanCategoriesInTurn(QPointer<CleanupCoordinator> coordinator, std::vector<CleanupCategory> categories);

// The clean of one category from a card or the review: started at once, or, for a category
// that asks first (the Trash Bins, which are emptied for good), only once the user agrees to
// the category's question.
// Nothing when the category holds no selection.
void cleanCategory(CleanupCoordinator* coordinator, CleanupCategory category, ui::ConfirmationPrompt& prompt);

}  // namespace ormelin::screens::cleanup
