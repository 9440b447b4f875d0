#pragma once

#include <QAbstractListModel>

#include <vector>

#include "apps/app_update.h"

namespace ormelin::apps {

// The updater list: one row per application with an update feed, in application order.
class AppUpdateListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum class Role {
        key = Qt::UserRole + 1,
        name,
        bundleIdentifier,
        currentVersion,
        availableVersion,  // "" when none is known
        updateSource,      // "Sparkle", "App Store" or "Manual"
        feedURL,
        canOpenFeed,       // the feed is a web address that may be opened
    };
    Q_ENUM(Role)

    explicit AppUpdateListModel(QObject* parent = nullptr);

    const std::vector<AppUpdate>& updates() const { return updates_; }
    void setUpdates(std::vector<AppUpdate> updates);

    int count() const { return int(updates_.size()); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<AppUpdate> updates_;
};

}  // namespace ormelin::apps
