/*
 * Holds the updater rows and serves them to views by role. setUpdates hands a new list to the base
 * class only when it differs from the current one. data looks up the record for an index and turns
 * the asked role into a string or a flag.
 */
#include "apps/app_update_list_model.h"

#include "apps/record_key.h"
#include "apps/update_feed.h"

namespace ormelin::apps {

AppUpdateListModel::AppUpdateListModel(QObject* parent) : RecordListModel(parent) {}

void AppUpdateListModel::setUpdates(std::vector<AppUpdate> updates)
{
    // The defaulted equality compares whole rows, application records included, so any changed
    // field counts as a change.
    if (updates == records())
        return;
    replaceRecords(std::move(updates));
}

QVariant AppUpdateListModel::data(const QModelIndex& index, int role) const
{
    const AppUpdate* record = recordAt(index);
    // An index with no record gives an empty QVariant.
    if (!record)
        return {};
    const auto& update = *record;
    // A missing feed becomes an empty string, and that same string is what both feedURL and
    // canOpenFeed are worked out from.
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
    // A role number outside Role falls through the switch to an empty QVariant.
    return {};
}

QHash<int, QByteArray> AppUpdateListModel::roleNames() const
{
    // These names are the ones views use to reach each Role value.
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
