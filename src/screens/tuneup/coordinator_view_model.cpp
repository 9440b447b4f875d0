/*
 * Base view model that attaches to one performance coordinator, turns each of its four signals
 * into a Change for the subclass's follow(), and reads the shown snapshot from it. Replacing or
 * clearing the coordinator drops the old connections and sends coordinatorSet so subclasses
 * rebuild.
 */
#include "screens/tuneup/coordinator_view_model.h"

namespace ormelin::screens::tuneup {

CoordinatorViewModel::CoordinatorViewModel(QObject* parent) : QObject(parent) {}

void CoordinatorViewModel::setCoordinator(system::PerformanceCoordinator* coordinator)
{
    if (coordinator_ == coordinator)
        return;
    if (coordinator_)
        disconnect(coordinator_, nullptr, this, nullptr);
    coordinator_ = coordinator;
    if (coordinator_) {
        using Coordinator = system::PerformanceCoordinator;
        connect(coordinator_, &Coordinator::stateChanged, this, [this] { follow(Change::state); });
        connect(coordinator_, &Coordinator::historyChanged, this, [this] { follow(Change::history); });
        connect(coordinator_, &Coordinator::maintenanceStatusChanged, this,
                [this] { follow(Change::maintenance); });
        connect(coordinator_, &Coordinator::selectedSectionChanged, this,
                [this] { follow(Change::section); });
    }
    // This also runs when the coordinator is cleared, so subclasses see a null snapshot and empty
    // their lists.
    follow(Change::coordinatorSet);
    emit coordinatorChanged();
}

void CoordinatorViewModel::setCoordinatorObject(QObject* coordinator)
{
    // An object that is not a PerformanceCoordinator casts to null, which detaches the view model.
    setCoordinator(qobject_cast<system::PerformanceCoordinator*>(coordinator));
}

const system::PerformanceSnapshot* CoordinatorViewModel::currentSnapshot() const
{
    // The QPointer becomes null once the coordinator is destroyed, so this returns null instead of
    // reading a deleted object.
    return coordinator_ ? coordinator_->state().snapshot() : nullptr;
}

}  // namespace ormelin::screens::tuneup
