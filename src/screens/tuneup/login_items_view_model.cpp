/*
 * Lists the snapshot's login items, grouped by kind, as QML rows with a switch each. follow()
 * rebuilds the rows on every state change, asking the coordinator which items it can toggle.
 * toggle() records the item it switched. The next state change then announces how that item stands
 * now, by comparing its enabled flag with the one recorded.
 */
#include "screens/tuneup/login_items_view_model.h"

#include <utility>

#include "platform/decoded_name.h"
#include "screens/tuneup/section_presentation.h"
#include "ui/kit/announcer.h"
#include "ui/kit/visible_text.h"

namespace ormelin::screens::tuneup {

namespace {

QHash<int, QByteArray> loginItemRoleNames()
{
    // Each LoginItemRole needs a name here for QML and a case in readLoginItem.
    return {{int(LoginItemRole::itemId), "itemId"},       {int(LoginItemRole::name), "name"},
            {int(LoginItemRole::sourcePath), "sourcePath"}, {int(LoginItemRole::hasSourcePath), "hasSourcePath"},
            {int(LoginItemRole::symbol), "symbol"},
            {int(LoginItemRole::section), "section"},       {int(LoginItemRole::isEnabled), "isEnabled"},
            {int(LoginItemRole::canToggle), "canToggle"},   {int(LoginItemRole::tooltip), "tooltip"}};
}

QVariant readLoginItem(const LoginItemRow& row, LoginItemRole role)
{
    const auto& item = row.item;
    switch (role) {
    case LoginItemRole::itemId:
        return item.id;
    case LoginItemRole::name:
        return ui::visibleName(item.name);
    case LoginItemRole::sourcePath:
        // A missing source reads as "", matching hasSourcePath being false.
        return item.source ? ui::visibleText(platform::decodedName(*item.source))
                           : QString();
    case LoginItemRole::hasSourcePath:
        return item.source.has_value() && !item.source->empty();
    case LoginItemRole::symbol:
        return loginItemKindLook(item.kind).symbol;
    case LoginItemRole::section:
        // Upper-cased here so the list's section header needs no styling; items of one kind share
        // the same header text.
        return loginItemKindLook(item.kind).sectionTitle.toUpper();
    case LoginItemRole::isEnabled:
        return item.isEnabled;
    case LoginItemRole::canToggle:
        return row.canToggle;
    case LoginItemRole::tooltip:
        return loginItemSwitchTooltip(item, row.canToggle);
    }
    return {};
}

}  // namespace

std::vector<LoginItemRow> loginItemRows(const std::vector<system::LoginItem>& items,
                                        const std::function<bool(const system::LoginItem&)>& canToggle)
{
    std::vector<LoginItemRow> rows;
    rows.reserve(items.size());
    // Row order is the order groupLoginItems yields: its groups in turn, and the items within each
    // group.
    for (const auto& [kind, group] : groupLoginItems(items)) {
        for (const auto& item : group)
            rows.push_back({item, canToggle && canToggle(item)});
    }
    return rows;
}

LoginItemsViewModel::LoginItemsViewModel(QObject* parent)
    : PerformanceCoordinatorViewModel(parent), model_(new Model(loginItemRoleNames(), readLoginItem, this))
{
}

void LoginItemsViewModel::toggle(int row)
{
    const auto* shown = model_->rowAt(row);
    if (!shown || !shown->canToggle || !coordinator())
        return;
    const auto item = shown->item;
    // Recorded before the request, so the state change that follows can compare against the old
    // enabled flag.
    switched_ = Switched{item.id, ui::visibleName(item.name), item.isEnabled};
    coordinator()->toggleLoginItem(item);
}

void LoginItemsViewModel::follow(Change change)
{
    if (change != Change::state && change != Change::coordinatorSet)
        return;
    const auto* snapshot = currentSnapshot();
    if (!snapshot) {
        // Without a snapshot the list empties and any recorded switch stays pending.
        model_->replace({});
        return;
    }
    auto* performance = coordinator();
    // The lambda runs only during loginItemRows, while the coordinator pointer is known to be set.
    model_->replace(loginItemRows(snapshot->loginItems, [performance](const system::LoginItem& item) {
        return performance->canToggleLoginItem(item);
    }));
    // The switched item as the list now reads it: its new state, or that it stayed.
    if (switched_ && change == Change::state) {
        // Cleared on the first state change whether or not the item is still listed, so a vanished
        // item is never announced.
        const auto switched = *std::exchange(switched_, std::nullopt);
        for (const auto& item : snapshot->loginItems) {
            if (item.id != switched.id)
                continue;
            const QString state = ui::checkStateText(switched.name, item.isEnabled ? Qt::Checked : Qt::Unchecked);
            // Example: a switch recorded as enabled that now reads unchecked announces just the
            // state; if it still reads checked, the announcement adds that it could not be
            // switched.
            announce(item.isEnabled != switched.wasEnabled ? state
                                                           : state + QStringLiteral(": it could not be switched"));
        }
    }
}

}  // namespace ormelin::screens::tuneup
