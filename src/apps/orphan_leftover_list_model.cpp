#include "apps/orphan_leftover_list_model.h"

#include "apps/record_key.h"
#include "platform/file_system.h"

namespace ormelin::apps {

OrphanLeftoverListModel::OrphanLeftoverListModel(QObject* parent) : QAbstractListModel(parent) {}

void OrphanLeftoverListModel::setOrphans(std::vector<OrphanLeftover> orphans)
{
    const bool countChanges = orphans.size() != orphans_.size();
    beginResetModel();
    orphans_ = std::move(orphans);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

void OrphanLeftoverListModel::setSelection(const std::set<std::string>& selectedIDs)
{
    if (selectedIDs == selected_)
        return;
    selected_ = selectedIDs;
    if (!orphans_.empty())
        emit dataChanged(index(0), index(int(orphans_.size()) - 1), {int(Role::isSelected)});
}

int OrphanLeftoverListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(orphans_.size());
}

QVariant OrphanLeftoverListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto& orphan = orphans_[std::size_t(index.row())];
    switch (Role(role)) {
    case Role::key: return recordKey(orphan.id);
    case Role::name: return QString::fromStdString(platform::displayName(orphan.url.filename()));
    case Role::location: return QString::fromStdString(platform::displayName(orphan.url));
    case Role::inferredBundleID: return QString::fromStdString(platform::displayName(orphan.inferredBundleID));
    case Role::sizeBytes: return qint64(orphan.sizeBytes);
    case Role::category: return orphan.category;
    case Role::isSelected: return selected_.contains(orphan.id);
    }
    return {};
}

QHash<int, QByteArray> OrphanLeftoverListModel::roleNames() const
{
    return {
        {int(Role::key), "key"},
        {int(Role::name), "name"},
        {int(Role::location), "location"},
        {int(Role::inferredBundleID), "inferredBundleID"},
        {int(Role::sizeBytes), "sizeBytes"},
        {int(Role::category), "category"},
        {int(Role::isSelected), "isSelected"},
    };
}

}  // namespace ormelin::apps
