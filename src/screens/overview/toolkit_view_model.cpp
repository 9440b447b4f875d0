#include "screens/overview/toolkit_view_model.h"

#include <QVariantMap>
#include <qcoro/qcorofuture.h>

namespace ormelin::screens::overview {

// --- cards ---

ToolCardListModel::ToolCardListModel(std::vector<ToolItem> tools, QObject* parent)
    : QAbstractListModel(parent), tools_(std::move(tools))
{
}

void ToolCardListModel::setCoordinator(system::ToolkitCoordinator* coordinator)
{
    if (coordinator_)
        disconnect(coordinator_, nullptr, this, nullptr);
    coordinator_ = coordinator;
    if (coordinator_)
        connect(coordinator_, &system::ToolkitCoordinator::statusChanged, this, &ToolCardListModel::statusChanged);
    statusChanged();
}

void ToolCardListModel::statusChanged()
{
    if (!tools_.empty())
        emit dataChanged(index(0), index(int(tools_.size()) - 1));
}

int ToolCardListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(tools_.size());
}

QVariant ToolCardListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= int(tools_.size()))
        return {};
    const ToolItem tool = tools_[std::size_t(index.row())];
    const ToolStatus status = coordinator_ ? statusOf(coordinator_->status(), tool) : ToolStatus::idle();
    const auto card = toolCard(tool);
    switch (Role(role)) {
    case Role::tool:
        return system::identifier(tool);
    case Role::title:
        return card.title;
    case Role::subtitle:
        return card.subtitle;
    case Role::symbol:
        return card.symbol;
    case Role::tint:
        return card.tint;
    case Role::statusShown:
        return toolStatusLine(status).shown;
    case Role::statusSymbol:
        return toolStatusLine(status).symbol;
    case Role::statusColor:
        return toolStatusLine(status).symbolColor;
    case Role::statusText:
        return toolStatusLine(status).text;
    case Role::buttonLabel:
        return toolButton(status).label;
    case Role::buttonSpinner:
        return toolButton(status).spinner;
    case Role::buttonEnabled:
        return coordinator_ && toolButton(status).enabled;
    case Role::buttonBackground:
        return toolButton(status).background;
    case Role::buttonBackgroundOpacity:
        return toolButton(status).backgroundOpacity;
    case Role::buttonForeground:
        return toolButton(status).foreground;
    }
    return {};
}

QHash<int, QByteArray> ToolCardListModel::roleNames() const
{
    return {
        {int(Role::tool), "tool"},
        {int(Role::title), "title"},
        {int(Role::subtitle), "subtitle"},
        {int(Role::symbol), "symbol"},
        {int(Role::tint), "tint"},
        {int(Role::statusShown), "statusShown"},
        {int(Role::statusSymbol), "statusSymbol"},
        {int(Role::statusColor), "statusColor"},
        {int(Role::statusText), "statusText"},
        {int(Role::buttonLabel), "buttonLabel"},
        {int(Role::buttonSpinner), "buttonSpinner"},
        {int(Role::buttonEnabled), "buttonEnabled"},
        {int(Role::buttonBackground), "buttonBackground"},
        {int(Role::buttonBackgroundOpacity), "buttonBackgroundOpacity"},
        {int(Role::buttonForeground), "buttonForeground"},
    };
}

// --- screen ---

ToolkitViewModel::ToolkitViewModel(QObject* parent)
    : QObject(parent),
      quickFixes_(new ToolCardListModel(toolkitSections()[0].tools, this)),
      advanced_(new ToolCardListModel(toolkitSections()[1].tools, this)),
      prompt_(new OverviewPrompt(this))
{
}

void ToolkitViewModel::setCoordinator(system::ToolkitCoordinator* coordinator)
{
    if (coordinator_ == coordinator)
        return;
    if (coordinator_)
        disconnect(coordinator_, nullptr, this, nullptr);
    coordinator_ = coordinator;
    if (coordinator_)
        connect(coordinator_, &system::ToolkitCoordinator::statusChanged, this, &ToolkitViewModel::heroChanged);
    quickFixes_->setCoordinator(coordinator);
    advanced_->setCoordinator(coordinator);
    emit coordinatorChanged();
    emit heroChanged();
}

QVariantList ToolkitViewModel::sections() const
{
    QVariantList list;
    for (const auto& section : toolkitSections())
        list.append(QVariantMap{{QStringLiteral("title"), section.title},
                                {QStringLiteral("symbol"), section.symbol},
                                {QStringLiteral("caption"), section.caption}});
    return list;
}

ToolkitHeroButton ToolkitViewModel::hero() const
{
    const ToolStatus status = coordinator_ ? statusOf(coordinator_->status(), ToolItem::freeRAM) : ToolStatus::idle();
    return toolkitHeroButton(status);
}

void ToolkitViewModel::run(const QString& tool)
{
    const auto item = system::toolItemFromRawValue(tool.toStdString());
    if (!item || !coordinator_)
        return;
    if (statusOf(coordinator_->status(), *item).kind == ToolStatus::Kind::running)
        return;
    if (*item == ToolItem::emptyAllTrashes) {
        askBeforeEmptyingTrash();
        return;
    }
    coordinator_->run(*item);
}

OverviewPrompt::Content ToolkitViewModel::trashPromptContent(std::int64_t bytes, bool measuring)
{
    const auto confirmation = trashConfirmation(bytes, measuring);
    return OverviewPrompt::Content{.title = confirmation.title,
                                   .message = confirmation.message,
                                   .lines = {},
                                   .confirmTitle = confirmation.confirmTitle,
                                   .destructive = true,
                                   .confirmEnabled = !measuring};
}

void ToolkitViewModel::askBeforeEmptyingTrash()
{
    const auto question = ++trashQuestion_;
    QPointer<system::ToolkitCoordinator> coordinator = coordinator_;
    prompt_->open(trashPromptContent(-1, true), [coordinator] {
        if (coordinator)
            coordinator->run(ToolItem::emptyAllTrashes);
    });
    measureTrash(question);
}

QCoro::Task<> ToolkitViewModel::measureTrash(std::uint64_t generation)
{
    QPointer<ToolkitViewModel> self(this);
    auto future = coordinator_->measureTrashSize();
    const std::int64_t bytes = co_await future;
    // The answer of an earlier question, or one the user has already closed, is dropped.
    if (!self || generation != trashQuestion_ || !prompt_->isPending())
        co_return;
    prompt_->update(trashPromptContent(bytes, false));
}

}  // namespace ormelin::screens::overview
