/*
 * Lists the snapshot's launch agents as QML rows and switches one agent at a time through the
 * coordinator. follow() copies the snapshot's list into items_ only when it changed. rebuild()
 * then pairs each item with its look, asking the folder check whether its plist can be renamed.
 * readLaunchAgent serves each role from that stored row. A toggle runs as a coroutine. Its result
 * arrives as a new snapshot, which rebuilds the rows, and as an error text or a spoken outcome.
 */
#include "screens/tuneup/launch_agents_view_model.h"

#include "platform/decoded_name.h"
#include "screens/tuneup/tune_up_presentation.h"
#include "system/launch_agent_toggler.h"
#include "ui/kit/announcer.h"
#include "ui/kit/visible_text.h"

#include <algorithm>

namespace ormelin::screens::tuneup {

namespace {

QHash<int, QByteArray> launchAgentRoleNames()
{
    // These are the names QML delegates use to read each role; every LaunchAgentRole value needs
    // an entry here and a case in readLaunchAgent.
    return {{int(LaunchAgentRole::label), "label"},
            {int(LaunchAgentRole::programPath), "programPath"},
            {int(LaunchAgentRole::hasProgramPath), "hasProgramPath"},
            {int(LaunchAgentRole::plistPath), "plistPath"},
            {int(LaunchAgentRole::isSuspicious), "isSuspicious"},
            {int(LaunchAgentRole::isDisabled), "isDisabled"},
            {int(LaunchAgentRole::scopeBadge), "scopeBadge"},
            {int(LaunchAgentRole::scopeColor), "scopeColor"},
            {int(LaunchAgentRole::buttonTitle), "buttonTitle"},
            {int(LaunchAgentRole::buttonTint), "buttonTint"},
            {int(LaunchAgentRole::buttonEnabled), "buttonEnabled"},
            {int(LaunchAgentRole::tooltip), "tooltip"},
            {int(LaunchAgentRole::effectNote), "effectNote"},
            {int(LaunchAgentRole::hasEffectNote), "hasEffectNote"},
            {int(LaunchAgentRole::stateBadge), "stateBadge"},
            {int(LaunchAgentRole::hasStateBadge), "hasStateBadge"},
            {int(LaunchAgentRole::hasSwitch), "hasSwitch"},
            {int(LaunchAgentRole::toggleName), "toggleName"},
            {int(LaunchAgentRole::suspiciousMark), "suspiciousMark"},
            {int(LaunchAgentRole::suspiciousTip), "suspiciousTip"},
            {int(LaunchAgentRole::description), "description"}};
}

QVariant readLaunchAgent(const LaunchAgentRow& row, LaunchAgentRole role)
{
    const auto& item = row.item;
    switch (role) {
    case LaunchAgentRole::label:
        return ui::visibleName(item.label);
    case LaunchAgentRole::programPath:
        return ui::visibleText(item.programPath.value_or(QString()));
    case LaunchAgentRole::hasProgramPath:
        // A present but empty program path counts as none, matching the "" that programPath
        // returns.
        return item.programPath.has_value() && !item.programPath->isEmpty();
    case LaunchAgentRole::plistPath:
        return ui::visibleText(platform::decodedName(item.plistURL));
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
    case LaunchAgentRole::hasEffectNote:
        return !row.look.effectNote.isEmpty();
    case LaunchAgentRole::stateBadge:
        return row.look.stateBadge;
    case LaunchAgentRole::hasStateBadge:
        return !row.look.stateBadge.isEmpty();
    case LaunchAgentRole::hasSwitch:
        return row.look.hasSwitch;
    case LaunchAgentRole::toggleName:
        // Example: with the button title "Disable", this reads "Disable" followed by a space and
        // the quoted label.
        return row.look.buttonTitle + QLatin1Char(' ') + ui::quotedVisibleName(item.label);
    case LaunchAgentRole::suspiciousMark:
        return row.look.suspiciousMark;
    case LaunchAgentRole::suspiciousTip:
        return row.look.suspiciousTip;
    case LaunchAgentRole::description: {
        // Drops empty parts before joining, so no separator is left dangling around a missing
        // piece.
        const auto joined = [](const QStringList& parts, const QString& separator) {
            QStringList kept;
            for (const QString& part : parts) {
                if (!part.isEmpty())
                    kept << part;
            }
            return kept.join(separator);
        };
        // Example: mark "suspicious", scope "user", no state badge and no program give
        // "suspicious, user" for the first part, which is then joined with the effect note and the
        // unit file by ". ".
        return joined({joined({row.look.suspiciousMark, row.look.scopeBadge, row.look.stateBadge}, QStringLiteral(", ")),
                       ui::visibleText(item.programPath.value_or(QString())), row.look.effectNote,
                       ui::visibleText(platform::decodedName(item.plistURL))},
                      QStringLiteral(". "));
    }
    }
    return {};
}

}  // namespace

// The model is parented to this object. The folder check defaults to the real toggler's test, and
// setFolderCheck can replace it.
LaunchAgentsViewModel::LaunchAgentsViewModel(QObject* parent)
    : PerformanceCoordinatorViewModel(parent),
      model_(new Model(launchAgentRoleNames(), readLaunchAgent, this)),
      canRename_(&system::LaunchAgentToggler::canRenameIn)
{
}

int LaunchAgentsViewModel::suspiciousCount() const
{
    // The count is taken over the shown rows, so all three badge properties change exactly when
    // rowsChanged fires.
    const auto& rows = model_->rows();
    return int(std::count_if(rows.begin(), rows.end(), [](const LaunchAgentRow& row) { return row.item.isSuspicious; }));
}

void LaunchAgentsViewModel::setFolderCheck(FolderCheck check)
{
    canRename_ = std::move(check);
    // Rebuilds at once so every button reflects the new check without waiting for a snapshot.
    rebuild();
}

void LaunchAgentsViewModel::toggle(int row)
{
    const auto* shown = model_->rowAt(row);
    // Ignores an out-of-range row, a disabled button or a missing coordinator.
    if (!shown || !shown->look.buttonEnabled || !coordinator())
        return;
    if (toggling_)
        return;  // one switch at a time: a unit's may wait on the administrator prompt
    runToggle(shown->item);  // a copy: the row goes away with the re-read
}

QCoro::Task<> LaunchAgentsViewModel::runToggle(system::LaunchAgentItem item)
{
    // The QPointer lets the coroutine notice that the view model was destroyed while it waited.
    // Without it, the code after the await would touch freed members.
    QPointer<LaunchAgentsViewModel> self(this);
    QPointer<system::PerformanceCoordinator> performance(coordinator());
    toggling_ = true;
    auto switching = performance->toggleLaunchAgent(item);
    const std::optional<QString> failure = co_await switching;
    if (!self)
        co_return;
    // Clears the busy flag only after the await, so toggle() refuses other rows for the whole
    // switch.
    toggling_ = false;
    // An empty text clears any earlier failure, and a failure's text is both shown and announced.
    setToggleError(failure ? toggleFailureText(item.label, *failure) : QString());
    // The outcome, once: what was switched, or why it stayed.
    self->announce(failure ? self->toggleError_
                           : ui::quotedVisibleName(item.label) + (item.isDisabled ? QStringLiteral(" enabled")
                                                                            : QStringLiteral(" disabled")));
}

void LaunchAgentsViewModel::dismissToggleError()
{
    setToggleError({});
}

void LaunchAgentsViewModel::setToggleError(QString message)
{
    // Emits only on a real change, so dismissing an already empty error stays silent.
    if (toggleError_ == message)
        return;
    toggleError_ = std::move(message);
    emit toggleErrorChanged();
}

void LaunchAgentsViewModel::follow(Change change)
{
    // Only a new state or a new coordinator can change the list; history, maintenance and section
    // signals are ignored.
    if (change != Change::state && change != Change::coordinatorSet)
        return;
    // Live refreshes publish every two seconds without touching the list.
    const auto* snapshot = currentSnapshot();
    // A missing snapshot reads as an empty list, which empties the rows.
    const std::vector<system::LaunchAgentItem> none;
    const auto& items = snapshot ? snapshot->launchAgents : none;
    // A coordinatorSet always rebuilds, even with an equal list, because the new coordinator
    // brings its own state.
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
        rows.push_back({item, launchAgentLook(item, item.isSystemdUnit || !canRename_ || canRename_(item.plistURL))});
    // Skipping an identical list avoids resetting the QML view and firing rowsChanged for nothing.
    if (rows == model_->rows())
        return;
    model_->replace(std::move(rows));
    emit rowsChanged();
}

}  // namespace ormelin::screens::tuneup
