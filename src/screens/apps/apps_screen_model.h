#pragma once

#include <QObject>

#include "apps/applications_coordinator.h"
#include "screens/apps/app_removal_model.h"
#include "screens/apps/applications_list_view_model.h"
#include "screens/apps/applications_overview_model.h"
#include "ui/kit/coordinator_view_model.h"

namespace ormelin::screens::apps {

// The Apps module as a whole: which of its two pages shows (the full list once "See All"
// was chosen, else the start page), and the view models of both pages and of the removals
// they ask about, which follow the same coordinator. The list page's own state (search,
// sort, filter, expanded row) starts afresh each time it is shown; the coordinator keeps
// its lists, tab and selections through both directions.
class AppsScreenModel : public ORMELIN_COORDINATOR_VIEW_MODEL(ApplicationsCoordinator) {
    Q_OBJECT
    Q_PROPERTY(bool seeAll READ seeAll NOTIFY seeAllChanged)
    Q_PROPERTY(ormelin::screens::apps::ApplicationsOverviewModel* overview READ overview CONSTANT)
    Q_PROPERTY(ormelin::screens::apps::ApplicationsListViewModel* list READ list CONSTANT)
    Q_PROPERTY(ormelin::screens::apps::AppRemovalModel* removal READ removal CONSTANT)

public:
    explicit AppsScreenModel(QObject* parent = nullptr);

    bool seeAll() const { return seeAll_; }
    ApplicationsOverviewModel* overview() const { return overview_; }
    ApplicationsListViewModel* list() const { return list_; }
    AppRemovalModel* removal() const { return removal_; }

    // To the list page, its state back at its start.
    Q_INVOKABLE void showList();
    // Back to the start page.
    Q_INVOKABLE void showOverview();

signals:
    void seeAllChanged();

private:
    void watch(ApplicationsCoordinator&) override {}
    void coordinatorReplaced() override;

    ApplicationsOverviewModel* overview_;
    ApplicationsListViewModel* list_;
    AppRemovalModel* removal_;
    bool seeAll_ = false;
};

}  // namespace ormelin::screens::apps
