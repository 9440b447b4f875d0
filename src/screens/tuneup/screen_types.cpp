/*
 * Registers the Tune Up view models with QML: PerformanceViewModel as a creatable type, the six
 * section view models as uncreatable ones carrying the given reason text.
 */
#include "screens/tuneup/screen_types.h"

#include "screens/tuneup/performance_view_model.h"
#include "ui/kit/qml_registration.h"

namespace ormelin::screens::tuneup {

void registerScreenTypes()
{
    ui::registerQmlTypes<PerformanceViewModel>();
    ui::registerUncreatableQmlTypes<PerformanceOverviewViewModel, ProcessListViewModel, ProcessSortModel,
                                    LoginItemsViewModel, LaunchAgentsViewModel, MaintenanceTasksViewModel>(
        QStringLiteral("made by the Tune Up module's view model"));
}

}  // namespace ormelin::screens::tuneup
