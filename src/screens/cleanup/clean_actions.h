#pragma once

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

// "Clean All": cleans the categories as one clean, with one report over all of them. Runs
// on even when the screen that started it is gone.
void cleanCategories(CleanupCoordinator* coordinator, std::vector<CleanupCategory> categories);

// The clean of one category from a card or the review: started at once, or, for a category
// that asks first (the Trash Bins, which are emptied for good), only once the user agrees to
// the category's question.
// Nothing when the category holds no selection.
void cleanCategory(CleanupCoordinator* coordinator, CleanupCategory category, ui::ConfirmationPrompt& prompt);

}  // namespace ormelin::screens::cleanup
