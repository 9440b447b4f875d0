/*
 * Backs the process table. follow() copies the top processes of the coordinator's current
 * snapshot, and showProcesses() sorts them with the ProcessOrder and passes them to the row
 * model's update(), keyed by id and start time. A column click goes through sortBy(): it re-sorts,
 * emits sortChanged and announces the new order tagged with order_, so that startOver() can
 * withdraw the announcement. A quit starts at requestQuit(), which checks the row's quit button
 * and opens the confirmation prompt. Its two answers run the quit() coroutine without or with
 * force, which announces success or sets quitError.
 */
#include "screens/tuneup/process_list_view_model.h"

#include "screens/tuneup/section_presentation.h"
#include "screens/tuneup/tune_up_presentation.h"
#include "ui/kit/announcer.h"
#include "ui/kit/visible_text.h"

#include <algorithm>
#include <utility>

namespace ormelin::screens::tuneup {

namespace {

// The row model serves and compares only the roles listed here, so a role left out of this hash is
// neither shown nor reported as changed.
QHash<int, QByteArray> processRoleNames()
{
    return {{int(ProcessRole::pid), "pid"},
            {int(ProcessRole::name), "name"},
            {int(ProcessRole::bundleIdentifier), "bundleIdentifier"},
            {int(ProcessRole::hasBundleIdentifier), "hasBundleIdentifier"},
            {int(ProcessRole::rssText), "rssText"},
            {int(ProcessRole::symbol), "symbol"},
            {int(ProcessRole::quitEnabled), "quitEnabled"},
            {int(ProcessRole::quitTint), "quitTint"},
            {int(ProcessRole::quitTooltip), "quitTooltip"},
            {int(ProcessRole::quitName), "quitName"}};
}

// update() calls this on both the old and the new row to find the roles that changed, so each
// value should depend only on the process.
QVariant readProcess(const system::ProcessInfoItem& process, ProcessRole role)
{
    switch (role) {
    case ProcessRole::pid:
        return int(process.id);
    case ProcessRole::name:
        return ui::visibleName(process.name);
    case ProcessRole::bundleIdentifier:
        return ui::visibleName(process.bundleIdentifier.value_or(QString()));
    case ProcessRole::hasBundleIdentifier:
        // A present but empty identifier counts as none.
        return process.bundleIdentifier.has_value() && !process.bundleIdentifier->isEmpty();
    case ProcessRole::rssText:
        return memoryBytesText(process.rssBytes);
    case ProcessRole::symbol:
        return processSymbol(process);
    case ProcessRole::quitEnabled:
        return quitButtonLook(process).enabled;
    case ProcessRole::quitTint:
        return quitButtonLook(process).tint;
    case ProcessRole::quitTooltip:
        return quitButtonLook(process).tooltip;
    case ProcessRole::quitName:
        return QStringLiteral("Quit ") + ui::quotedVisibleName(process.name);
    }
    // Reached only for a role outside the listed cases: an empty QVariant.
    return {};
}

}  // namespace

// order_ starts at resident size, descending, the same order startOver() restores.
ProcessListViewModel::ProcessListViewModel(QObject* parent)
    : PerformanceCoordinatorViewModel(parent),
      rows_(new Model(processRoleNames(), readProcess, this)),
      order_(new ProcessOrder(this)),
      prompt_(new ui::ConfirmationPrompt(this))
{
}

void ProcessListViewModel::sortBy(ProcessOrder::Key key)
{
    // Any value other than the three keys is ignored.
    if (key != ProcessOrder::Key::Name && key != ProcessOrder::Key::Pid && key != ProcessOrder::Key::Rss)
        return;
    // Example: while sorted by RSS descending, a click on Name gives Name ascending; a second
    // click on Name gives Name descending.
    Qt::SortOrder order = Qt::AscendingOrder;
    if (key == order_->key())
        order = order_->order() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    order_->sortBy(key, order);
    // The rows are re-sorted before sortChanged and the announcement, so sortText() names the new
    // first row.
    showProcesses();
    emit sortChanged();
    // order_ tags the announcement so startOver() can withdraw it.
    announce(sortText(), order_);
}

QString ProcessListViewModel::sortText() const
{
    const auto texts = this->texts();
    const QString column = sortKey() == ProcessOrder::Key::Name  ? texts.nameColumn
                           : sortKey() == ProcessOrder::Key::Pid ? texts.pidColumn
                                                                 : texts.rssColumn;
    QString text = QStringLiteral("Sorted by %1, %2").arg(column, sortAscending() ? QStringLiteral("ascending")
                                                                                 : QStringLiteral("descending"));
    // An empty table gets no first-row clause.
    if (const auto* first = rows_->rowAt(0))
        text += QStringLiteral(": ") + ui::quotedVisibleName(first->name) + QStringLiteral(" first");
    return text;
}

void ProcessListViewModel::startOver()
{
    // A sort said and not heard yet was of the table that went.
    withdrawAnnouncements(order_);
    // A quit question left open does not outlive the section.
    prompt_->cancel();
    setQuitError({});
    // Already in the first order: no re-sort and no sortChanged.
    if (order_->key() == ProcessOrder::Key::Rss && order_->order() == Qt::DescendingOrder)
        return;
    order_->sortBy(ProcessOrder::Key::Rss, Qt::DescendingOrder);
    showProcesses();
    emit sortChanged();
}

void ProcessListViewModel::requestQuit(int pid)
{
    // Looks the pid up among the rows as shown; a pid not listed does nothing.
    for (const auto& process : rows_->rows()) {
        if (process.id != pid)
            continue;
        // For a disabled button its tooltip is spoken instead of asking.
        if (const auto look = quitButtonLook(process); !look.enabled) {
            announce(look.tooltip);
            return;
        }
        // Both answers capture a copy of the process, so the quit acts on the row as it was when
        // asked, even if a refresh removes it.
        prompt_->ask(ProcessAction::quit,
                     {.title = quitDialogTitle(process),
                      .message = quitDialogMessage(process),
                      .confirmText = QStringLiteral("Quit (SIGTERM)"),
                      .alternativeText = QStringLiteral("Force Quit"),
                      .alternativeDestructive = true},
                     [this, process] { quit(process, false); }, [this, process] { quit(process, true); });
        return;
    }
}

int ProcessListViewModel::rowOfProcess(int pid) const
{
    const auto& rows = rows_->rows();
    const auto found = std::find_if(rows.begin(), rows.end(), [pid](const auto& process) { return process.id == pid; });
    return found == rows.end() ? -1 : int(found - rows.begin());
}

int ProcessListViewModel::pidAtRow(int row) const
{
    const auto* process = rows_->rowAt(row);
    return process ? int(process->id) : -1;
}

QCoro::Task<> ProcessListViewModel::quit(system::ProcessInfoItem process, bool force)
{
    // The view model or the coordinator may be destroyed while the quit is pending, so both are
    // held through QPointer.
    QPointer<ProcessListViewModel> self(this);
    QPointer<system::PerformanceCoordinator> performance(coordinator());
    if (!performance)
        co_return;
    // An earlier failure is cleared before the new attempt.
    setQuitError({});
    auto quitting = performance->quitProcess(process.id, force);
    // No value means the quit went through; a string is the reason it failed.
    const std::optional<QString> failure = co_await quitting;
    // After resuming, the object is reached only through self.
    if (!self)
        co_return;
    if (!failure) {
        self->announce(QStringLiteral("Quit ") + ui::quotedVisibleName(process.name));
        co_return;
    }
    self->setQuitError(quitFailureText(process.name, *failure));
    self->announce(self->quitError_);
}

void ProcessListViewModel::setQuitError(QString message)
{
    // Setting the same message again emits nothing.
    if (quitError_ == message)
        return;
    quitError_ = std::move(message);
    emit quitErrorChanged();
}

void ProcessListViewModel::dismissQuitError()
{
    setQuitError({});
}

void ProcessListViewModel::follow(Change change)
{
    // Only a new state or a new coordinator brings a new reading.
    if (change != Change::state && change != Change::coordinatorSet)
        return;
    const auto* snapshot = currentSnapshot();
    // With no snapshot the table empties.
    processes_ = snapshot ? snapshot->topProcesses : std::vector<system::ProcessInfoItem>{};
    showProcesses();
}

void ProcessListViewModel::showProcesses()
{
    // A process is known by its id and when it started: an id that a new process took over
    // is another row.
    rows_->update(order_->sorted(processes_), [](const system::ProcessInfoItem& process) {
        // Example: pid 412 started at two different times gives two keys, so the old row is
        // removed and the new one inserted.
        return std::pair(process.id, process.startTime);
    });
}

}  // namespace ormelin::screens::tuneup
