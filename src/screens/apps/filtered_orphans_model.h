#pragma once

#include <QSortFilterProxyModel>
#include <QString>

#include <filesystem>
#include <string>
#include <vector>

#include "apps/orphan_leftover_list_model.h"

namespace ormelin::screens::apps {

using ormelin::apps::OrphanLeftover;

// The Leftovers tab's list: the coordinator's orphans in their order, narrowed by the search
// text (the inferred identifier or the item's file name contains it, letter case ignored).
class FilteredOrphansModel : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum class Role {
        detailText = int(ormelin::apps::OrphanLeftoverListModel::Role::isSelected) + 100,  // "Caches · ~/path"
        sizeText,
        title,     // the inferred identifier, as the user must read it
        fullPath,  // the whole path, for the hover
    };
    Q_ENUM(Role)

    explicit FilteredOrphansModel(QObject* parent = nullptr);

    void setOrphans(ormelin::apps::OrphanLeftoverListModel* orphans);
    // Paths inside it read "~/…"; none leaves them whole.
    void setHome(std::filesystem::path home);
    void setSearch(const QString& search);
    QString search() const { return search_; }

    int count() const { return rowCount(); }
    const OrphanLeftover& orphanAt(int row) const;
    std::vector<std::string> visibleIDs() const;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    static bool matches(const OrphanLeftover& orphan, const QString& search);

signals:
    void countChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    ormelin::apps::OrphanLeftoverListModel* orphans_ = nullptr;
    std::filesystem::path home_;
    QString search_;
};

}  // namespace ormelin::screens::apps
