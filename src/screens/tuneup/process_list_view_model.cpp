#include "screens/tuneup/process_list_view_model.h"

#include "screens/tuneup/section_presentation.h"
#include "screens/tuneup/tune_up_presentation.h"
#include "ui/kit/announcer.h"
#include "ui/kit/visible_text.h"

namespace ormelin::screens::tuneup {

namespace {

QHash<int, QByteArray> processRoleNames()
{
    return {{int(ProcessRole::pid), "pid"},
            {int(ProcessRole::name), "name"},
            {int(ProcessRole::bundleIdentifier), "bundleIdentifier"},
            {int(ProcessRole::hasBundleIdentifier), "hasBundleIdentifier"},
            {int(ProcessRole::rssBytes), "rssBytes"},
            {int(ProcessRole::rssText), "rssText"},
            {int(ProcessRole::symbol), "symbol"},
            {int(ProcessRole::quitEnabled), "quitEnabled"},
            {int(ProcessRole::quitTint), "quitTint"},
            {int(ProcessRole::quitTooltip), "quitTooltip"},
            {int(ProcessRole::quitName), "quitName"}};
}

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
        return process.bundleIdentifier.has_value() && !process.bundleIdentifier->isEmpty();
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
    case ProcessRole::quitName:
        return QStringLiteral("Quit ") + ui::visibleName(process.name);
    }
    return {};
}

}  // namespace

ProcessListViewModel::ProcessListViewModel(QObject* parent)
    : PerformanceCoordinatorViewModel(parent),
      source_(new Model(processRoleNames(), readProcess, this)),
      sorted_(new ProcessSortModel(this)),
      prompt_(new ui::ConfirmationPrompt(this))
{
    sorted_->setRoles(int(ProcessRole::name), int(ProcessRole::pid), int(ProcessRole::rssBytes));
    sorted_->setSourceModel(source_);
    sorted_->sortBy(ProcessSortModel::Key::Rss, Qt::DescendingOrder);
}

void ProcessListViewModel::sortBy(ProcessSortModel::Key key)
{
    if (key != ProcessSortModel::Key::Name && key != ProcessSortModel::Key::Pid && key != ProcessSortModel::Key::Rss)
        return;
    Qt::SortOrder order = Qt::AscendingOrder;
    if (key == sorted_->key())
        order = sorted_->order() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sorted_->sortBy(key, order);
    emit sortChanged();
    announce(sortText());
}

QString ProcessListViewModel::sortText() const
{
    const auto texts = this->texts();
    const QString column = sortKey() == ProcessSortModel::Key::Name  ? texts.nameColumn
                           : sortKey() == ProcessSortModel::Key::Pid ? texts.pidColumn
                                                                     : texts.rssColumn;
    QString text = QStringLiteral("Sorted by %1, %2").arg(column, sortAscending() ? QStringLiteral("ascending")
                                                                                 : QStringLiteral("descending"));
    if (sorted_->rowCount() > 0)
        text += QStringLiteral(": ") + sorted_->index(0, 0).data(int(ProcessRole::name)).toString() +
                QStringLiteral(" first");
    return text;
}

void ProcessListViewModel::startOver()
{
    prompt_->cancel();
    setQuitError({});
    if (sorted_->key() == ProcessSortModel::Key::Rss && sorted_->order() == Qt::DescendingOrder)
        return;
    sorted_->sortBy(ProcessSortModel::Key::Rss, Qt::DescendingOrder);
    emit sortChanged();
}

void ProcessListViewModel::requestQuit(int pid)
{
    for (const auto& process : source_->rows()) {
        if (process.id != pid || !quitButtonLook(process).enabled)
            continue;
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
    for (int row = 0; row < sorted_->rowCount(); ++row)
        if (pidAtRow(row) == pid)
            return row;
    return -1;
}

int ProcessListViewModel::pidAtRow(int row) const
{
    if (row < 0 || row >= sorted_->rowCount())
        return -1;
    return sorted_->data(sorted_->index(row, 0), int(ProcessRole::pid)).toInt();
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
    if (!self)
        co_return;
    if (!failure) {
        self->announce(QStringLiteral("Quit ") + ui::visibleName(process.name));
        co_return;
    }
    self->setQuitError(quitFailureText(process.name, *failure));
    self->announce(self->quitError_);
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
