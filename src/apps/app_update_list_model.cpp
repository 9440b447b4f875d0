#include "apps/app_update_list_model.h"

#include "apps/record_key.h"
#include "apps/update_feed.h"

namespace ormelin::apps {

AppUpdateListModel::AppUpdateListModel(QObject* parent) : QAbstractListModel(parent) {}

void AppUpdateListModel::setUpdates(std::vector<AppUpdate> updates)
{
    if (updates == updates_)
        return;
    const bool countChanges = updates.size() != updates_.size();
    beginResetModel();
    updates_ = std::move(updates);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

int AppUpdateListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(updates_.size());
}

QVariant AppUpdateListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto& update = updates_[std::size_t(index.row())];
    const QString feed = update.app.sparkleFeedURL.value_or(QString());
    switch (Role(role)) {
    case Role::key: return recordKey(update.id);
    case Role::name: return update.app.name;
    case Role::bundleIdentifier:
        return update.app.bundleIdentifier ? QString::fromStdString(*update.app.bundleIdentifier) : QString();
    case Role::currentVersion: return update.currentVersion;
    case Role::availableVersion: return update.availableVersion.value_or(QString());
    case Role::updateSource: return rawValue(update.updateSource);
    case Role::feedURL: return feed;
    case Role::canOpenFeed: return isOpenableFeedURL(feed);
    }
    return {};
}

QHash<int, QByteArray> AppUpdateListModel::roleNames() const
{
    return {
        {int(Role::key), "key"},
        {int(Role::name), "name"},
        {int(Role::bundleIdentifier), "bundleIdentifier"},
        {int(Role::currentVersion), "currentVersion"},
        {int(Role::availableVersion), "availableVersion"},
        {int(Role::updateSource), "updateSource"},
        {int(Role::feedURL), "feedURL"},
        {int(Role::canOpenFeed), "canOpenFeed"},
    };
}

}  // namespace ormelin::apps
