#include "screens/cleanup/clean_actions.h"

#include "screens/cleanup/category_presentation.h"
#include "screens/cleanup/clean_confirmation.h"
#include "screens/cleanup/junk_results.h"

namespace ormelin::screens::cleanup {

QCoro::Task<> cleanCategoriesInTurn(QPointer<CleanupCoordinator> coordinator, std::vector<CleanupCategory> categories)
{
    for (auto category : categories) {
        if (!coordinator)
            co_return;
        auto clean = coordinator->clean(category);
        co_await clean;
    }
}

void cleanCategory(CleanupCoordinator* coordinator, CleanupCategory category, ui::ConfirmationPrompt& prompt)
{
    if (!coordinator)
        return;
    const auto selected = selectedSize(readyResults(coordinator->state()), category);
    if (selected < 1)
        return;
    if (!cleaningDeletesForGood(category)) {
        coordinator->clean(category);
        return;
    }
    prompt.ask(CleanAction::emptyTrash, emptyTrashConfirmation(selected),
               [coordinator = QPointer<CleanupCoordinator>(coordinator), category] {
                   if (coordinator)
                       coordinator->clean(category);
               });
}

}  // namespace ormelin::screens::cleanup
