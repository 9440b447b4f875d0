#include "screens/tuneup/login_items_view_model.h"

#include "screens/tuneup/section_presentation.h"

#include <QFile>

namespace ormelin::screens::tuneup {

namespace {

QHash<int, QByteArray> loginItemRoleNames()
{
    return {{int(LoginItemRole::itemId), "itemId"},       {int(LoginItemRole::name), "name"},
            {int(LoginItemRole::sourcePath), "sourcePath"}, {int(LoginItemRole::symbol), "symbol"},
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
        return item.name;
    case LoginItemRole::sourcePath:
        return item.source ? QFile::decodeName(QByteArray::fromStdString(item.source->native())) : QString();
    case LoginItemRole::symbol:
        return loginItemKindLook(item.kind).symbol;
    case LoginItemRole::section:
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

LoginItemsViewModel::LoginItemsViewModel(QObject* parent)
    : CoordinatorViewModel(parent), model_(new Model(loginItemRoleNames(), readLoginItem, this))
{
}

void LoginItemsViewModel::toggle(int row)
{
    const auto* shown = model_->rowAt(row);
    if (!shown || !shown->canToggle || !coordinator())
        return;
    const auto item = shown->item;
    coordinator()->toggleLoginItem(item);
}

void LoginItemsViewModel::follow(Change change)
{
    if (change != Change::state && change != Change::coordinatorSet)
        return;
    std::vector<LoginItemRow> rows;
    if (const auto* snapshot = currentSnapshot()) {
        for (const auto& [kind, items] : groupLoginItems(snapshot->loginItems)) {
            for (const auto& item : items)
                rows.push_back({item, coordinator()->canToggleLoginItem(item)});
        }
    }
    model_->replace(std::move(rows));
}

}  // namespace ormelin::screens::tuneup
