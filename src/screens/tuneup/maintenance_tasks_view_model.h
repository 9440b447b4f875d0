#pragma once

#include <QAbstractItemModel>

#include <vector>

#include "screens/tuneup/performance_coordinator_view_model.h"
#include "screens/tuneup/row_list_model.h"
#include "screens/tuneup/tune_up_texts.h"
#include "system/maintenance_task_kind.h"
#include "system/maintenance_task_status.h"

namespace ormelin::screens::tuneup {

enum class MaintenanceRole {
    kind = Qt::UserRole + 1,  // the kind's identifier, "freeUpRAM" …
    symbol,
    title,
    timeHint,
    details,
    locked,
    running,
    statusLine,  // "" for no line
    hasStatusLine,
    statusColor,
    runName,     // the button's accessible name: "Run <title>", or the title that begins with "Run"
    lockNote,    // what the lock says in words ("Requires your admin password."), or "" without one
};

struct MaintenanceRow {
    system::MaintenanceTaskKind kind;
    system::MaintenanceTaskStatus status;
    friend bool operator==(const MaintenanceRow&, const MaintenanceRow&) = default;
};

// The five maintenance tasks in their fixed order, each with its last status from the
// coordinator (none counts as idle) and a "Run" button.
class MaintenanceTasksViewModel : public ormelin::screens::tuneup::PerformanceCoordinatorViewModel {
    Q_OBJECT
    Q_PROPERTY(ormelin::screens::tuneup::MaintenanceTasksTexts texts READ texts CONSTANT)
    Q_PROPERTY(QAbstractItemModel* rows READ rows CONSTANT)

public:
    using Model = RowListModel<MaintenanceRow, MaintenanceRole>;

    explicit MaintenanceTasksViewModel(QObject* parent = nullptr);

    MaintenanceTasksTexts texts() const { return maintenanceTasksTexts(); }
    QAbstractItemModel* rows() const { return model_; }
    const Model& model() const { return *model_; }

    Q_INVOKABLE void run(int row);

protected:
    void follow(Change change) override;

private:
    Model* model_;
    // The tasks that ran at the last look, to say each one's outcome once it ends.
    std::vector<system::MaintenanceTaskKind> running_;
};

}  // namespace ormelin::screens::tuneup
