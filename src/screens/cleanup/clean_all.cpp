/*
 * Cleans categories one after another, awaiting each clean before starting the next and stopping
 * once the coordinator is destroyed.
 */
#include "screens/cleanup/clean_all.h"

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

}  // namespace ormelin::screens::cleanup
