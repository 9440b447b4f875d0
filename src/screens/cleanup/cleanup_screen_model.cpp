/*
 * Decides whether the Deep Clean overview or the review screen shows, and hands one state holder
 * to both child view models. reviewing follows the holder's review category, so each change there
 * reaches QML as reviewingChanged.
 */
#include "screens/cleanup/cleanup_screen_model.h"

namespace ormelin::screens::cleanup {

CleanupScreenModel::CleanupScreenModel(QObject* parent)
    : CleanupScreenModel(platform::Environment::fromProcess(), parent)
{
}

CleanupScreenModel::CleanupScreenModel(platform::Environment environment, QObject* parent)
    : CoordinatorViewModelOf(parent),
      overview_(new CleanupOverviewModel(this)),
      review_(new CleanupReviewModel(std::move(environment), this))
{
}

void CleanupScreenModel::watch(CleanupCoordinator& coordinator)
{
    connect(&coordinator, &CleanupCoordinator::reviewCategoryChanged, this, &CleanupScreenModel::reviewingChanged);
}

// Both children are pointed at the new holder. reviewingChanged fires because reviewing now reads
// a different holder.
void CleanupScreenModel::coordinatorReplaced()
{
    overview_->setCoordinator(coordinator());
    review_->setCoordinator(coordinator());
    emit reviewingChanged();
}

void CleanupScreenModel::startOver()
{
    if (coordinator())
        coordinator()->setReviewCategory(std::nullopt);
}

}  // namespace ormelin::screens::cleanup
