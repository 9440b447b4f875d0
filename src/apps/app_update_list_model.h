#pragma once

#include <vector>

#include "apps/app_update.h"
#include "apps/record_list_model.h"

namespace ormelin::apps {

// The updater list: one row per application with an update feed or a channel of its system,
// in application order.
class AppUpdateListModel : public RecordListModel<AppUpdate> {
    Q_OBJECT

public:
    enum class Role {
        key = Qt::UserRole + 1,
        name,
        bundleIdentifier,
        currentVersion,
        availableVersion,  // "" when none is known
        updateSource,      // the source's raw value ("Sparkle", "Package", …), not shown
        feedURL,
        canOpenFeed,       // the feed is a web address that may be opened
    };
    Q_ENUM(Role)

    explicit AppUpdateListModel(QObject* parent = nullptr);

    const std::vector<AppUpdate>& updates() const { return records(); }
    void setUpdates(std::vector<AppUpdate> updates);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

}  // namespace ormelin::apps
