#include "screens/tuneup/process_list_view_model.h"

#include "screens/tuneup/section_presentation.h"
#include "screens/tuneup/tune_up_presentation.h"

namespace ormelin::screens::tuneup {

namespace {

QHash<int, QByteArray> processRoleNames()
{
    return {{int(ProcessRole::pid), "pid"},
            {int(ProcessRole::name), "name"},
            {int(ProcessRole::bundleIdentifier), "bundleIdentifier"},
            {int(ProcessRole::rssBytes), "rssBytes"},
            {int(ProcessRole::rssText), "rssText"},
            {int(ProcessRole::symbol), "symbol"},
            {int(ProcessRole::quitEnabled), "quitEnabled"},
            {int(ProcessRole::quitTint), "quitTint"},
            {int(ProcessRole::quitTooltip), "quitTooltip"}};
}

QVariant readProcess(const system::ProcessInfoItem& process, ProcessRole role)
{
    switch (role) {
    case ProcessRole::pid:
        return int(process.id);
    case ProcessRole::name:
        return process.name;
    case ProcessRole::bundleIdentifier:
        return process.bundleIdentifier.value_or(QString());
    case ProcessRole::rssBytes:
        return QVariant::fromValue<quint64>(process.rssBytes);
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
    }
    return {};
}

}  // namespace

ProcessListViewModel::ProcessListViewModel(QObject* parent)
    : PerformanceCoordinatorViewModel(parent),
      source_(new Model(processRoleNames(), readProcess, this)),
      sorted_(new ProcessSortModel(this))
{
    sorted_->setRoles(int(ProcessRole::name), int(ProcessRole::pid), int(ProcessRole::rssBytes));
    sorted_->setSourceModel(source_);
    sorted_->sortBy(ProcessSortModel::Key::rss, Qt::DescendingOrder);
}

void ProcessListViewModel::sortBy(int key)
{
    if (key < int(ProcessSortModel::Key::name) || key > int(ProcessSortModel::Key::rss))
        return;
    const auto wanted = ProcessSortModel::Key(key);
    Qt::SortOrder order = Qt::AscendingOrder;
    if (wanted == sorted_->key())
        order = sorted_->order() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sorted_->sortBy(wanted, order);
    emit sortChanged();
}

QString ProcessListViewModel::dialogTitle() const
{
    return pending_ ? quitDialogTitle(*pending_) : QString();
}

QString ProcessListViewModel::dialogMessage() const
{
    return pending_ ? quitDialogMessage(*pending_) : QString();
}

void ProcessListViewModel::requestQuit(int pid)
{
    for (const auto& process : source_->rows()) {
        if (process.id == pid && quitButtonLook(process).enabled) {
            pending_ = process;
            emit pendingQuitChanged();
            return;
        }
    }
}

void ProcessListViewModel::confirmQuit(bool force)
{
    if (!pending_)
        return;
    auto process = std::move(*pending_);
    pending_.reset();
    emit pendingQuitChanged();
    quit(std::move(process), force);
}

void ProcessListViewModel::cancelQuit()
{
    if (!pending_)
        return;
    pending_.reset();
    emit pendingQuitChanged();
}

QCoro::Task<> ProcessListViewModel::quit(system::ProcessInfoItem process, bool force)
{
    QPointer<ProcessListViewModel> self(this);
    QPointer<system::PerformanceCoordinator> performance(coordinator());
    if (!performance)
        co_return;
    setQuitError({});
    auto quitting = performance->quitProcess(process.id, force);
    const std::optional<QString> failure = co_await quitting;
    if (!self || !failure)
        co_return;
    self->setQuitError(quitFailureText(process.name, *failure));
}

void ProcessListViewModel::setQuitError(QString message)
{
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
    if (change != Change::state && change != Change::coordinatorSet)
        return;
    const auto* snapshot = currentSnapshot();
    source_->replace(snapshot ? snapshot->topProcesses : std::vector<system::ProcessInfoItem>{});
}

}  // namespace ormelin::screens::tuneup
