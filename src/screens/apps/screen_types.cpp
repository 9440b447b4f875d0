#include "screens/apps/screen_types.h"

#include <QQmlEngine>

#include "screens/apps/applications_list_view_model.h"
#include "screens/apps/applications_overview_model.h"
#include "screens/apps/removal_prompt.h"

namespace ormelin::screens::apps {

void registerScreenTypes()
{
    qmlRegisterType<ApplicationsOverviewModel>("Ormelin", 1, 0, "AppsOverviewModel");
    qmlRegisterType<ApplicationsListViewModel>("Ormelin", 1, 0, "AppsListViewModel");
    qmlRegisterType<RemovalPrompt>("Ormelin", 1, 0, "AppsRemovalPrompt");
    qmlRegisterUncreatableType<VisibleAppsModel>("Ormelin", 1, 0, "AppsVisibleAppsModel",
                                                 QStringLiteral("made by the list page's model"));
    qmlRegisterUncreatableType<FilteredOrphansModel>("Ormelin", 1, 0, "AppsFilteredOrphansModel",
                                                     QStringLiteral("made by the list page's model"));
    qmlRegisterUncreatableType<ormelin::apps::ApplicationsCoordinator>("Ormelin", 1, 0, "ApplicationsCoordinator",
                                                                      QStringLiteral("owned by the root view"));
}

}  // namespace ormelin::screens::apps
