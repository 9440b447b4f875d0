#include "screens/apps/screen_types.h"

#include <QQmlEngine>

#include "screens/apps/apps_screen_model.h"

namespace ormelin::screens::apps {

void registerScreenTypes()
{
    const char* uri = "Ormelin";
    qmlRegisterType<AppsScreenModel>(uri, 1, 0, "AppsScreenModel");
    const QString owned = QStringLiteral("made by the Apps screen model");
    qmlRegisterUncreatableType<ApplicationsOverviewModel>(uri, 1, 0, "ApplicationsOverviewModel", owned);
    qmlRegisterUncreatableType<ApplicationsListViewModel>(uri, 1, 0, "ApplicationsListViewModel", owned);
    qmlRegisterUncreatableType<AppRemovalModel>(uri, 1, 0, "AppRemovalModel", owned);
    qmlRegisterUncreatableType<VisibleAppsModel>(uri, 1, 0, "VisibleAppsModel", owned);
    qmlRegisterUncreatableType<FilteredOrphansModel>(uri, 1, 0, "FilteredOrphansModel", owned);
    qmlRegisterUncreatableType<LeftoverSelection>(uri, 1, 0, "LeftoverSelection", owned);
    qmlRegisterUncreatableType<ormelin::apps::ApplicationsCoordinator>(uri, 1, 0, "ApplicationsCoordinator",
                                                                      QStringLiteral("owned by the root view"));
}

}  // namespace ormelin::screens::apps
