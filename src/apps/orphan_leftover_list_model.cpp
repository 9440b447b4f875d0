/*
 * Serves OrphanLeftover records to the views role by role. data finds the row's record through the
 * base model's recordAt, turns paths and ids into display text, and asks the base model whether
 * the id is selected. roleNames gives the names the views bind those roles to.
 */
#include "apps/orphan_leftover_list_model.h"

#include "apps/record_key.h"
#include "platform/file_system.h"

namespace ormelin::apps {

OrphanLeftoverListModel::OrphanLeftoverListModel(QObject* parent) : RecordListModel(parent) {}

QVariant OrphanLeftoverListModel::data(const QModelIndex& index, int role) const
{
    const OrphanLeftover* record = recordAt(index);
    // An invalid index, or one from another model, gets an empty variant.
    if (!record)
        return {};
    const auto& orphan = *record;
    switch (Role(role)) {
    // The id is percent-encoded, so a path of arbitrary bytes survives the trip to the screens and
    // back.
    case Role::key: return recordKey(orphan.id);
    case Role::name: return QString::fromStdString(platform::displayName(orphan.url.filename()));
    case Role::location: return QString::fromStdString(platform::displayName(orphan.url));
    case Role::inferredBundleID: return QString::fromStdString(platform::displayName(orphan.inferredBundleID));
    case Role::sizeBytes: return qint64(orphan.sizeBytes);
    case Role::category: return orphan.category;
    case Role::isSelected: return isSelected(orphan.id);
    }
    // A role number outside the enum falls through the switch to here.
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
