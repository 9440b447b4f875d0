#pragma once

#include <QObject>
#include <QPointer>

#include <optional>

#include "system/performance_coordinator.h"

namespace ormelin::screens::tuneup {

// The base of the Tune Up view models: follows one PerformanceCoordinator, set from QML
// (`coordinator: root.performance`) or from C++, and hands each of its announcements to
// the view model. The coordinator belongs to the window; a view model never owns it.
class CoordinatorViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* coordinator READ coordinatorObject WRITE setCoordinatorObject NOTIFY coordinatorChanged)

public:
    explicit CoordinatorViewModel(QObject* parent = nullptr);

    system::PerformanceCoordinator* coordinator() const { return coordinator_; }
    void setCoordinator(system::PerformanceCoordinator* coordinator);

    QObject* coordinatorObject() const { return coordinator_; }
    void setCoordinatorObject(QObject* coordinator);

signals:
    void coordinatorChanged();

protected:
    // What the coordinator announced; `coordinatorSet` when it was (re)placed.
    enum class Change { coordinatorSet, state, history, maintenance, section };
    virtual void follow(Change change) = 0;

    // The snapshot shown now, or null (also without a coordinator). Valid until the
    // coordinator publishes again.
    const system::PerformanceSnapshot* currentSnapshot() const;

private:
    QPointer<system::PerformanceCoordinator> coordinator_;
};

}  // namespace ormelin::screens::tuneup
