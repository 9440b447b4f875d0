#pragma once

#include <set>
#include <string>
#include <vector>

#include "apps/orphan_leftover.h"
#include "apps/record_list_model.h"

namespace ormelin::apps {

// The orphaned-leftovers list of the Leftovers tab, largest first, with selection.
class OrphanLeftoverListModel : public RecordListModel<OrphanLeftover> {
    Q_OBJECT

public:
    enum class Role {
        key = Qt::UserRole + 1,
        name,              // the item's file name
        location,          // its path, for display
        inferredBundleID,
        sizeBytes,
        category,
        isSelected,
    };
    Q_ENUM(Role)

    explicit OrphanLeftoverListModel(QObject* parent = nullptr);

    const std::vector<OrphanLeftover>& orphans() const { return records(); }
    void setOrphans(std::vector<OrphanLeftover> orphans) { replaceRecords(std::move(orphans)); }
    void setSelection(const std::set<std::string>& selectedIDs)
    {
        replaceSelection(selectedIDs, int(Role::isSelected));
    }

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

}  // namespace ormelin::apps
