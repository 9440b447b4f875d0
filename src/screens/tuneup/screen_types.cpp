#include "screens/tuneup/screen_types.h"

#include "screens/tuneup/launch_agents_view_model.h"
#include "screens/tuneup/login_items_view_model.h"
#include "screens/tuneup/maintenance_tasks_view_model.h"
#include "screens/tuneup/overview_view_model.h"
#include "screens/tuneup/performance_view_model.h"
#include "screens/tuneup/process_list_view_model.h"

#include <QtQml/qqml.h>

namespace ormelin::screens::tuneup {

void registerScreenTypes()
{
    const char* uri = "Ormelin";
    qmlRegisterType<PerformanceViewModel>(uri, 1, 0, "TuneUpViewModel");
    qmlRegisterType<OverviewViewModel>(uri, 1, 0, "TuneUpOverviewModel");
    qmlRegisterType<ProcessListViewModel>(uri, 1, 0, "TuneUpProcessListModel");
    qmlRegisterType<LaunchAgentsViewModel>(uri, 1, 0, "TuneUpLaunchAgentsModel");
    qmlRegisterType<LoginItemsViewModel>(uri, 1, 0, "TuneUpLoginItemsModel");
    qmlRegisterType<MaintenanceTasksViewModel>(uri, 1, 0, "TuneUpMaintenanceModel");
}

}  // namespace ormelin::screens::tuneup
