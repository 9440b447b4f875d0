/*
 * Switches between the Apps start page and its list page, and passes the one coordinator on to the
 * overview, list and removal models whenever it is replaced.
 */
#include "screens/apps/apps_screen_model.h"

namespace ormelin::screens::apps {

AppsScreenModel::AppsScreenModel(QObject* parent)
    : CoordinatorViewModelOf(parent),
      overview_(new ApplicationsOverviewModel(this)),
      list_(new ApplicationsListViewModel(this)),
      removal_(new AppRemovalModel(this))
{
    list_->setRemoval(removal_);
    connect(overview_, &ApplicationsOverviewModel::listRequested, this, &AppsScreenModel::showList);
}

void AppsScreenModel::coordinatorReplaced()
{
    overview_->setCoordinator(coordinator());
    list_->setCoordinator(coordinator());
    removal_->setCoordinator(coordinator());
}

void AppsScreenModel::showList()
{
    // Already on the list: returning early keeps its current search, sort and filter instead of
    // resetting them again.
    if (seeAll_)
        return;
    list_->startAfresh();
    seeAll_ = true;
    emit seeAllChanged();
}

void AppsScreenModel::showOverview()
{
    if (!seeAll_)
        return;
    seeAll_ = false;
    emit seeAllChanged();
}

}  // namespace ormelin::screens::apps
