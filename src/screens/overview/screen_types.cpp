#include "screens/overview/screen_types.h"

#include <QQmlEngine>

#include "screens/overview/dashboard_view_model.h"
#include "screens/overview/quick_boost_view_model.h"
#include "screens/overview/toolkit_view_model.h"
#include "system/dashboard_coordinator.h"
#include "system/quick_boost_coordinator.h"
#include "system/toolkit_coordinator.h"

namespace ormelin::screens::overview {

void registerScreenTypes()
{
    const char* uri = "Ormelin";
    qmlRegisterType<QuickBoostViewModel>(uri, 1, 0, "QuickBoostViewModel");
    qmlRegisterType<DashboardViewModel>(uri, 1, 0, "DashboardViewModel");
    qmlRegisterType<ToolkitViewModel>(uri, 1, 0, "ToolkitViewModel");
    const QString owned = QStringLiteral("made by the view models");
    qmlRegisterUncreatableType<QuickBoostFindingsModel>(uri, 1, 0, "QuickBoostFindingsModel", owned);
    qmlRegisterUncreatableType<ToolCardListModel>(uri, 1, 0, "ToolCardListModel", owned);
    const QString shell = QStringLiteral("owned by the root view");
    qmlRegisterUncreatableType<system::QuickBoostCoordinator>(uri, 1, 0, "QuickBoostCoordinator", shell);
    qmlRegisterUncreatableType<system::ToolkitCoordinator>(uri, 1, 0, "ToolkitCoordinator", shell);
    qmlRegisterUncreatableType<system::DashboardCoordinator>(uri, 1, 0, "DashboardCoordinator", shell);
}

}  // namespace ormelin::screens::overview
