#pragma once

#include <set>
#include <string>
#include <vector>

#include "apps/installed_app.h"
#include "apps/record_list_model.h"

namespace ormelin::apps {

// The application list as the Apps screens show it, one row per InstalledApp in the
// coordinator's order, with each row's leftover breakdown and selection.
class InstalledAppListModel : public RecordListModel<InstalledApp> {
    Q_OBJECT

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

    const std::vector<InstalledApp>& apps() const { return records(); }
    void setApps(std::vector<InstalledApp> apps) { replaceRecords(std::move(apps)); }
    void setSelection(const std::set<std::string>& selectedIDs)
    {
        replaceSelection(selectedIDs, int(Role::isSelected));
    }

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

}  // namespace ormelin::apps
