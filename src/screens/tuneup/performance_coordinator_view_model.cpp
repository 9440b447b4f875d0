/*
 * Bridges the PerformanceCoordinator's signals to the subclass's follow(), one Change per signal,
 * and exposes the snapshot the coordinator holds now.
 */
#include "screens/tuneup/performance_coordinator_view_model.h"

namespace ormelin::screens::tuneup {

PerformanceCoordinatorViewModel::PerformanceCoordinatorViewModel(QObject* parent) : CoordinatorViewModelOf(parent) {}

// Each connection uses this as its context, so it ends when the view model is destroyed.
void PerformanceCoordinatorViewModel::watch(system::PerformanceCoordinator& coordinator)
{
    using Coordinator = system::PerformanceCoordinator;
    connect(&coordinator, &Coordinator::stateChanged, this, [this] { follow(Change::state); });
    connect(&coordinator, &Coordinator::historyChanged, this, [this] { follow(Change::history); });
    connect(&coordinator, &Coordinator::maintenanceStatusChanged, this, [this] { follow(Change::maintenance); });
    connect(&coordinator, &Coordinator::selectedSectionChanged, this, [this] { follow(Change::section); });
}

const system::PerformanceSnapshot* PerformanceCoordinatorViewModel::currentSnapshot() const
{
    // Null both without a coordinator and when its state holds no snapshot.
    return coordinator() ? coordinator()->state().snapshot() : nullptr;
}

}  // namespace ormelin::screens::tuneup
