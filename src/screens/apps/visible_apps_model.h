#pragma once

#include <QCollator>
#include <QCollatorSortKey>
#include <QDateTime>
#include <QSortFilterProxyModel>
#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "apps/installed_app_list_model.h"
#include "screens/apps/app_filters.h"

namespace ormelin::screens::apps {

// The Uninstaller tab's list over the coordinator's applications: the smart filter first,
// then the search, then a stable sort by the chosen key (equal keys keep the coordinator's
// order). Adds the row texts the list shows to the source model's roles.
class VisibleAppsModel : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum class Role {
        iconSource = int(ormelin::apps::InstalledAppListModel::Role::isSelected) + 100,
        versionText,
        lastUseText,
        leftoverCountText,
        totalText,
        leftoverText,
        tags,  // QList<Tag>
        isUnused,
        displayName,  // the name as the user must read it
    };
    Q_ENUM(Role)

    explicit VisibleAppsModel(QObject* parent = nullptr);

    void setApps(ormelin::apps::InstalledAppListModel* apps);
    ormelin::apps::InstalledAppListModel* apps() const { return apps_; }

    SmartFilter smartFilter() const { return filter_; }
    void setSmartFilter(SmartFilter filter);
    QString search() const { return search_; }
    void setSearch(const QString& search);
    SortKey sortKey() const { return sortKey_; }
    void setSortKey(SortKey key);
    // The time the unused rule and the relative dates are measured from.
    void setNow(const QDateTime& now);
    QDateTime now() const { return now_; }

    int count() const { return rowCount(); }
    // The records shown, in order.
    const InstalledApp& appAt(int row) const;
    std::vector<std::string> visibleIDs() const;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    // What the filter, the search and the sort compare, made once per source list.
    struct Keys {
        QString name;
        QString bundleIdentifier;
        QCollatorSortKey nameKey;
        QByteArray vendorKey;  // NFC, UTF-8: byte order is code point order
    };
    void rebuildKeys();
    static QCollator nameCollator();
    static Keys keysOf(const InstalledApp& app, const QCollator& collator);

    ormelin::apps::InstalledAppListModel* apps_ = nullptr;
    std::vector<Keys> keys_;
    SmartFilter filter_ = SmartFilter::all;
    QString search_;
    SortKey sortKey_ = SortKey::size;
    QDateTime now_ = QDateTime::currentDateTime();
};

}  // namespace ormelin::screens::apps
