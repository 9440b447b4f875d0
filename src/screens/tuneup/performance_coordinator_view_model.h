#pragma once

#include <QObject>

#include "system/performance_coordinator.h"
#include "ui/kit/coordinator_view_model.h"

namespace ormelin::screens::tuneup {

// The base of the Tune Up view models: follows the window's PerformanceCoordinator (set
// from QML, `coordinator: root.performance`, or from C++) and hands each of its
// announcements to the view model as a Change.
class PerformanceCoordinatorViewModel : public ORMELIN_COORDINATOR_VIEW_MODEL(system::PerformanceCoordinator) {
    Q_OBJECT

public:
    explicit PerformanceCoordinatorViewModel(QObject* parent = nullptr);

protected:
    // What the coordinator announced; `coordinatorSet` when it was (re)placed.
    enum class Change { coordinatorSet, state, history, maintenance, section };
    virtual void follow(Change change) = 0;

    // The snapshot shown now, or null (also without a coordinator). Valid until the
    // coordinator publishes again.
    const system::PerformanceSnapshot* currentSnapshot() const;

private:
    void watch(system::PerformanceCoordinator& coordinator) override;
    void coordinatorReplaced() override { follow(Change::coordinatorSet); }
};

}  // namespace ormelin::screens::tuneup
