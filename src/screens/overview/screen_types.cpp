/*
 * Registers the screen types with QML. The three view models can be created from QML; the list
 * models and coordinators can only be used there. Each uncreatable type carries the message QML
 * shows when creation is tried.
 */
#include "screens/overview/screen_types.h"

#include <QQmlEngine>

#include "screens/overview/dashboard_view_model.h"
#include "screens/overview/quick_boost_view_model.h"
#include "screens/overview/toolkit_view_model.h"
#include "system/dashboard_coordinator.h"
#include "system/quick_boost_coordinator.h"
#include "system/toolkit_coordinator.h"
#include "ui/kit/qml_registration.h"

namespace ormelin::screens::overview {

void registerScreenTypes()
{
    ui::registerQmlTypes<QuickBoostViewModel, DashboardViewModel, ToolkitViewModel>();
    ui::registerUncreatableQmlTypes<QuickBoostFindingsModel, ToolCardListModel>(
        QStringLiteral("made by the view models"));
    // The coordinators are registered so QML can handle values of their types. QML can never
    // construct one.
    ui::registerUncreatableQmlTypes<system::QuickBoostCoordinator, system::ToolkitCoordinator,
                                    system::DashboardCoordinator>(QStringLiteral("owned by the root view"));
}

}  // namespace ormelin::screens::overview
