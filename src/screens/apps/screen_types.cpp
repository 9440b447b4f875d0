/*
 * Registers the Apps screen's types with QML: the screen model as creatable, and its view models
 * and the coordinator as uncreatable, each with the reason QML reports if creation is tried.
 */
#include "screens/apps/screen_types.h"

#include "screens/apps/apps_screen_model.h"
#include "ui/kit/qml_registration.h"

namespace ormelin::screens::apps {

void registerScreenTypes()
{
    ui::registerQmlTypes<AppsScreenModel>();
    ui::registerUncreatableQmlTypes<ApplicationsOverviewModel, ApplicationsListViewModel, AppRemovalModel,
                                    VisibleAppsModel, FilteredOrphansModel, LeftoverSelection>(
        QStringLiteral("made by the Apps screen model"));
    ui::registerUncreatableQmlTypes<ormelin::apps::ApplicationsCoordinator>(QStringLiteral("owned by the root view"));
}

}  // namespace ormelin::screens::apps
