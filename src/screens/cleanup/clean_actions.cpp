/*
 * Starts cleans for the Deep Clean screens: a list of categories handed to the coordinator in one
 * call, or one category, which is cleaned at once or only after its question is confirmed through
 * the given prompt.
 */
#include "screens/cleanup/clean_actions.h"

#include <QPointer>

#include "screens/cleanup/category_presentation.h"
#include "screens/cleanup/junk_results.h"

namespace ormelin::screens::cleanup {

void cleanCategories(CleanupCoordinator* coordinator, std::vector<CleanupCategory> categories)
{
    if (coordinator)
        coordinator->clean(std::move(categories));
}

void cleanCategory(CleanupCoordinator* coordinator, CleanupCategory category, ui::ConfirmationPrompt& prompt)
{
    if (!coordinator)
        return;
    // With less than one selected byte in the ready results, nothing is asked or cleaned.
    const auto selected = selectedSize(readyResults(coordinator->state()), category);
    if (selected < 1)
        return;
    if (!ormelin::cleanup::describe(category).asksFirst) {
        coordinator->clean(category);
        return;
    }
    // Every category that asks first has its question (the presentation's test walks them);
    // without one nothing is cleaned unasked.
    const auto question = presentation(category).question;
    if (!question)
        return;
    prompt.ask(CleanAction::cleanCategory, question(selected),
               [coordinator = QPointer<CleanupCoordinator>(coordinator), category] {
                   if (coordinator)
                       coordinator->clean(category);
               });
}

}  // namespace ormelin::screens::cleanup
