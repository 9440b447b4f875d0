#pragma once

#include <QAbstractListModel>

#include <set>
#include <string>
#include <vector>

#include "apps/installed_app.h"

namespace ormelin::apps {

// The application list as the Apps screens show it, one row per InstalledApp in the
// coordinator's order, with each row's leftover breakdown and selection.
class InstalledAppListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum class Role {
        key = Qt::UserRole + 1,  // opaque id to hand back to the coordinator
        name,
        bundleIdentifier,
        version,             // shortVersion, else version, else ""
        location,            // the bundle's path, for display
        isAppStore,
        isSystem,
        isRunning,
        lastOpened,          // QDateTime, invalid when unknown
        bundleSizeBytes,
        leftoverSizeBytes,
        totalSizeBytes,      // bundle + leftovers
        leftoverCount,
        leftovers,           // list of {name, folder, location, sizeBytes}, in search order
        hasSparkleFeed,
        sparkleFeedURL,
        isSelected,
    };
    Q_ENUM(Role)

    explicit InstalledAppListModel(QObject* parent = nullptr);

    const std::vector<InstalledApp>& apps() const { return apps_; }
    void setApps(std::vector<InstalledApp> apps);
    void setSelection(const std::set<std::string>& selectedIDs);

    int count() const { return int(apps_.size()); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<InstalledApp> apps_;
    std::set<std::string> selected_;
};

}  // namespace ormelin::apps
