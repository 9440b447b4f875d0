#include "screens/tuneup/screen_types.h"

#include "screens/tuneup/performance_view_model.h"

#include <QtQml/qqml.h>

namespace ormelin::screens::tuneup {

void registerScreenTypes()
{
    const char* uri = "Ormelin";
    qmlRegisterType<PerformanceViewModel>(uri, 1, 0, "PerformanceViewModel");
    const QString owned = QStringLiteral("made by the Tune Up module's view model");
    qmlRegisterUncreatableType<PerformanceOverviewViewModel>(uri, 1, 0, "PerformanceOverviewViewModel", owned);
    qmlRegisterUncreatableType<ProcessListViewModel>(uri, 1, 0, "ProcessListViewModel", owned);
    qmlRegisterUncreatableType<ProcessSortModel>(uri, 1, 0, "ProcessSortModel", owned);
    qmlRegisterUncreatableType<LoginItemsViewModel>(uri, 1, 0, "LoginItemsViewModel", owned);
    qmlRegisterUncreatableType<LaunchAgentsViewModel>(uri, 1, 0, "LaunchAgentsViewModel", owned);
    qmlRegisterUncreatableType<MaintenanceTasksViewModel>(uri, 1, 0, "MaintenanceTasksViewModel", owned);
}

}  // namespace ormelin::screens::tuneup
