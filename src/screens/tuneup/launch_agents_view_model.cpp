#include "screens/tuneup/launch_agents_view_model.h"

#include "system/launch_agent_toggler.h"

#include <QFile>

#include <algorithm>

namespace ormelin::screens::tuneup {

namespace {

QHash<int, QByteArray> launchAgentRoleNames()
{
    return {{int(LaunchAgentRole::label), "label"},
            {int(LaunchAgentRole::programPath), "programPath"},
            {int(LaunchAgentRole::plistPath), "plistPath"},
            {int(LaunchAgentRole::isSuspicious), "isSuspicious"},
            {int(LaunchAgentRole::isDisabled), "isDisabled"},
            {int(LaunchAgentRole::scopeBadge), "scopeBadge"},
            {int(LaunchAgentRole::scopeColor), "scopeColor"},
            {int(LaunchAgentRole::buttonTitle), "buttonTitle"},
            {int(LaunchAgentRole::buttonTint), "buttonTint"},
            {int(LaunchAgentRole::buttonEnabled), "buttonEnabled"},
            {int(LaunchAgentRole::tooltip), "tooltip"},
            {int(LaunchAgentRole::effectNote), "effectNote"}};
}

QVariant readLaunchAgent(const LaunchAgentRow& row, LaunchAgentRole role)
{
    const auto& item = row.item;
    switch (role) {
    case LaunchAgentRole::label:
        return item.label;
    case LaunchAgentRole::programPath:
        return item.programPath.value_or(QString());
    case LaunchAgentRole::plistPath:
        return QFile::decodeName(QByteArray::fromStdString(item.plistURL.native()));
    case LaunchAgentRole::isSuspicious:
        return item.isSuspicious;
    case LaunchAgentRole::isDisabled:
        return item.isDisabled;
    case LaunchAgentRole::scopeBadge:
        return row.look.scopeBadge;
    case LaunchAgentRole::scopeColor:
        return row.look.scopeColor;
    case LaunchAgentRole::buttonTitle:
        return row.look.buttonTitle;
    case LaunchAgentRole::buttonTint:
        return row.look.buttonTint;
    case LaunchAgentRole::buttonEnabled:
        return row.look.buttonEnabled;
    case LaunchAgentRole::tooltip:
        return row.look.tooltip;
    case LaunchAgentRole::effectNote:
        return row.look.effectNote;
    }
    return {};
}

}  // namespace

LaunchAgentsViewModel::LaunchAgentsViewModel(QObject* parent)
    : PerformanceCoordinatorViewModel(parent),
      model_(new Model(launchAgentRoleNames(), readLaunchAgent, this)),
      canRename_(&system::LaunchAgentToggler::canRenameIn)
{
}

int LaunchAgentsViewModel::suspiciousCount() const
{
    const auto& rows = model_->rows();
    return int(std::count_if(rows.begin(), rows.end(), [](const LaunchAgentRow& row) { return row.item.isSuspicious; }));
}

void LaunchAgentsViewModel::setFolderCheck(FolderCheck check)
{
    canRename_ = std::move(check);
    rebuild();
}

void LaunchAgentsViewModel::toggle(int row)
{
    const auto* shown = model_->rowAt(row);
    if (!shown || !shown->look.buttonEnabled || !coordinator())
        return;
    const auto item = shown->item;  // the row goes away with the re-read
    const auto failure = coordinator()->toggleLaunchAgent(item);
    setToggleError(failure ? toggleFailureText(item.label, *failure) : QString());
}

void LaunchAgentsViewModel::dismissToggleError()
{
    setToggleError({});
}

void LaunchAgentsViewModel::setToggleError(QString message)
{
    if (toggleError_ == message)
        return;
    toggleError_ = std::move(message);
    emit toggleErrorChanged();
}

void LaunchAgentsViewModel::follow(Change change)
{
    if (change != Change::state && change != Change::coordinatorSet)
        return;
    // Live refreshes publish every two seconds without touching the list.
    const auto* snapshot = currentSnapshot();
    const std::vector<system::LaunchAgentItem> none;
    const auto& items = snapshot ? snapshot->launchAgents : none;
    if (change == Change::state && items == items_)
        return;
    items_ = items;
    rebuild();
}

void LaunchAgentsViewModel::rebuild()
{
    std::vector<LaunchAgentRow> rows;
    rows.reserve(items_.size());
    for (const auto& item : items_)
        rows.push_back({item, launchAgentLook(item, !canRename_ || canRename_(item.plistURL))});
    if (rows == model_->rows())
        return;
    model_->replace(std::move(rows));
    emit rowsChanged();
}

}  // namespace ormelin::screens::tuneup
