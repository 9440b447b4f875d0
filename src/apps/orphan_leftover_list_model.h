#pragma once

#include <QAbstractListModel>

#include <set>
#include <string>
#include <vector>

#include "apps/orphan_leftover.h"

namespace ormelin::apps {

// The orphaned-leftovers list of the Leftovers tab, largest first, with selection.
class OrphanLeftoverListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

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

    const std::vector<OrphanLeftover>& orphans() const { return orphans_; }
    void setOrphans(std::vector<OrphanLeftover> orphans);
    void setSelection(const std::set<std::string>& selectedIDs);

    int count() const { return int(orphans_.size()); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<OrphanLeftover> orphans_;
    std::set<std::string> selected_;
};

}  // namespace ormelin::apps
