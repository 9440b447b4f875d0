/*
 * Shows one row per maintenance task kind with its coordinator status and a run button, and says
 * each task's outcome when it ends. follow() rebuilds every row from the coordinator's status map
 * on each maintenance change, treating a missing status as idle. It then compares against
 * running_, the kinds that were running at the previous look. readMaintenance derives titles,
 * locks and status lines from each row's kind and status.
 */
#include "screens/tuneup/maintenance_tasks_view_model.h"

#include <algorithm>

#include "screens/tuneup/section_presentation.h"
#include "screens/tuneup/tune_up_presentation.h"
#include "ui/kit/announcer.h"

namespace ormelin::screens::tuneup {

namespace {

QHash<int, QByteArray> maintenanceRoleNames()
{
    // Every MaintenanceRole needs a name here for QML and a case in readMaintenance.
    return {{int(MaintenanceRole::kind), "kind"},           {int(MaintenanceRole::symbol), "symbol"},
            {int(MaintenanceRole::title), "title"},         {int(MaintenanceRole::timeHint), "timeHint"},
            {int(MaintenanceRole::details), "details"},     {int(MaintenanceRole::locked), "locked"},
            {int(MaintenanceRole::running), "running"},     {int(MaintenanceRole::statusLine), "statusLine"},
            {int(MaintenanceRole::hasStatusLine), "hasStatusLine"},
            {int(MaintenanceRole::statusColor), "statusColor"},
            {int(MaintenanceRole::runName), "runName"},     {int(MaintenanceRole::lockNote), "lockNote"}};
}

QVariant readMaintenance(const MaintenanceRow& row, MaintenanceRole role)
{
    switch (role) {
    case MaintenanceRole::kind:
        return system::identifier(row.kind);
    case MaintenanceRole::symbol:
        return maintenanceTaskLook(row.kind).symbol;
    case MaintenanceRole::title:
        return maintenanceTaskLook(row.kind).title;
    case MaintenanceRole::timeHint:
        return maintenanceTaskLook(row.kind).timeHint;
    case MaintenanceRole::details:
        return maintenanceTaskLook(row.kind).description;
    case MaintenanceRole::locked:
        return system::needsAdministrator(row.kind);
    case MaintenanceRole::lockNote:
        // The lock's words appear only for tasks that need the administrator, so the note and the
        // locked flag always agree.
        return system::needsAdministrator(row.kind) ? administratorPasswordNote() : QString();
    case MaintenanceRole::running:
        return maintenanceStatusLook(row.status).running;
    case MaintenanceRole::statusLine:
        return maintenanceStatusLook(row.status).statusLine;
    case MaintenanceRole::hasStatusLine:
        return !maintenanceStatusLook(row.status).statusLine.isEmpty();
    case MaintenanceRole::statusColor:
        return maintenanceStatusLook(row.status).statusColor;
    case MaintenanceRole::runName: {
        // "Run Free up RAM"; a task whose title begins with the word is named by its title
        // ("Run periodic scripts", not "Run Run periodic scripts").
        const QString run = maintenanceTasksTexts().run;
        const QString title = maintenanceTaskLook(row.kind).title;
        // Example: with "Run" as the word, "Run periodic scripts" matches the "Run " prefix and is
        // returned as is; "Free up RAM" becomes "Run Free up RAM".
        if (title.startsWith(run + QLatin1Char(' '), Qt::CaseInsensitive))
            return title;
        return run + QLatin1Char(' ') + title;
    }
    }
    return {};
}

}  // namespace

MaintenanceTasksViewModel::MaintenanceTasksViewModel(QObject* parent)
    : PerformanceCoordinatorViewModel(parent), model_(new Model(maintenanceRoleNames(), readMaintenance, this))
{
    // Builds the rows before any coordinator is set, so the list starts with every kind shown as
    // idle.
    follow(Change::coordinatorSet);
}

void MaintenanceTasksViewModel::run(int row)
{
    const auto* shown = model_->rowAt(row);
    if (!shown || !coordinator())
        return;
    // Forwards only the kind; the status that follows arrives through the maintenance signal.
    coordinator()->runMaintenance(shown->kind);
}

void MaintenanceTasksViewModel::follow(Change change)
{
    if (change != Change::maintenance && change != Change::coordinatorSet)
        return;
    std::vector<MaintenanceRow> rows;
    // Rows follow the fixed order of allMaintenanceTaskKinds rather than the map's order, so the
    // list never reorders.
    for (auto kind : system::allMaintenanceTaskKinds) {
        auto status = system::MaintenanceTaskStatus::idle();
        if (coordinator()) {
            const auto& statuses = coordinator()->maintenanceStatus();
            if (auto found = statuses.find(kind); found != statuses.end())
                status = found->second;
        }
        rows.push_back({kind, status});
    }
    // A task that ran and has ended: its title with the line its row now shows.
    std::vector<system::MaintenanceTaskKind> running;
    for (const auto& row : rows) {
        const auto look = maintenanceStatusLook(row.status);
        // Looks the kind up in running_ from the previous call to see whether it was running a
        // moment ago.
        const bool ran = std::find(running_.begin(), running_.end(), row.kind) != running_.end();
        if (look.running)
            running.push_back(row.kind);
        else if (ran && change == Change::maintenance)
            announce(ui::spokenSentences({maintenanceTaskLook(row.kind).title, look.statusLine}));
    }
    // Replaced, not merged, so a task that stopped running no longer triggers an announcement on
    // later changes.
    running_ = std::move(running);
    model_->replace(std::move(rows));
}

}  // namespace ormelin::screens::tuneup
