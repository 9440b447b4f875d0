/*
 * Turns each InstalledApp kept by RecordListModel into the role values QML reads. data finds the
 * row's record with recordAt, switches on the role and turns optional, path and time fields into
 * plain Qt values. roleNames gives each role the name QML binds to, and isSelected comes from the
 * selection kept by the base model.
 */
#include "apps/installed_app_list_model.h"

#include <QDateTime>
#include <QVariantMap>

#include "apps/record_key.h"
#include "platform/date_time.h"
#include "platform/decoded_name.h"
#include "platform/file_system.h"

namespace ormelin::apps {

namespace {

// Builds one map per leftover path, in search order. If leftoverSizes is shorter than
// leftoverPaths, the missing sizes read as 0 rather than reaching past the end: three paths with
// two sizes give a third entry whose sizeBytes is 0.
QVariantList leftoverBreakdown(const InstalledApp& app)
{
    QVariantList list;
    for (std::size_t i = 0; i < app.leftoverPaths.size(); ++i) {
        const auto& path = app.leftoverPaths[i];
        // folder is the name of the folder directly holding the leftover, so
        // ".../Library/Caches/com.example.app" gives folder "Caches" and name "com.example.app".
        list.append(QVariantMap{
            {QStringLiteral("name"), platform::decodedName(path.filename())},
            {QStringLiteral("folder"), platform::decodedName(path.parent_path().filename())},
            {QStringLiteral("location"), platform::decodedName(path)},
            {QStringLiteral("sizeBytes"), qint64(i < app.leftoverSizes.size() ? app.leftoverSizes[i] : 0)},
        });
    }
    return list;
}

}  // namespace

InstalledAppListModel::InstalledAppListModel(QObject* parent) : RecordListModel(parent) {}

QVariant InstalledAppListModel::data(const QModelIndex& index, int role) const
{
    // recordAt gives null for an index it holds no record for, and such an index yields an empty
    // QVariant for every role.
    const InstalledApp* record = recordAt(index);
    if (!record)
        return {};
    const auto& app = *record;
    switch (Role(role)) {
    // The key is recordKey of the id; the coordinator turns it back into the id through recordIdOf
    // when a row is toggled.
    case Role::key: return recordKey(app.id);
    case Role::name: return app.name;
    case Role::bundleIdentifier: return app.bundleIdentifier ? QString::fromStdString(*app.bundleIdentifier) : QString();
    // shortVersion wins over version, and with neither the role is an empty string. A shortVersion
    // of "2.1" with a version of "2105" shows "2.1".
    case Role::version: return app.shortVersion ? *app.shortVersion : app.version.value_or(QString());
    case Role::location: return platform::decodedName(app.bundleURL);
    case Role::isAppStore: return app.isAppStore;
    case Role::isSystem: return app.isSystem;
    case Role::isRunning: return app.isRunning;
    case Role::lastOpened:
        if (!app.lastOpened)
            return QDateTime();
        return platform::toDateTime(*app.lastOpened);
    case Role::bundleSizeBytes: return qint64(app.bundleSizeBytes);
    case Role::leftoverSizeBytes: return qint64(app.leftoverSizeBytes);
    // Adds the two sizes in 64 bits before the qint64 conversion.
    case Role::totalSizeBytes: return qint64(app.bundleSizeBytes + app.leftoverSizeBytes);
    case Role::leftoverCount: return int(app.leftoverPaths.size());
    case Role::leftovers: return leftoverBreakdown(app);
    case Role::hasSparkleFeed: return app.hasSparkleFeed;
    case Role::sparkleFeedURL: return app.sparkleFeedURL.value_or(QString());
    case Role::isSelected: return isSelected(app.id);
    }
    // A role number outside the Role enum falls through the switch and yields an empty QVariant.
    return {};
}

// Each name here must pair with the same Role number that data switches on, or QML bindings read
// the wrong value or nothing.
QHash<int, QByteArray> InstalledAppListModel::roleNames() const
{
    return {
        {int(Role::key), "key"},
        {int(Role::name), "name"},
        {int(Role::bundleIdentifier), "bundleIdentifier"},
        {int(Role::version), "version"},
        {int(Role::location), "location"},
        {int(Role::isAppStore), "isAppStore"},
        {int(Role::isSystem), "isSystem"},
        {int(Role::isRunning), "isRunning"},
        {int(Role::lastOpened), "lastOpened"},
        {int(Role::bundleSizeBytes), "bundleSizeBytes"},
        {int(Role::leftoverSizeBytes), "leftoverSizeBytes"},
        {int(Role::totalSizeBytes), "totalSizeBytes"},
        {int(Role::leftoverCount), "leftoverCount"},
        {int(Role::leftovers), "leftovers"},
        {int(Role::hasSparkleFeed), "hasSparkleFeed"},
        {int(Role::sparkleFeedURL), "sparkleFeedURL"},
        {int(Role::isSelected), "isSelected"},
    };
}

}  // namespace ormelin::apps
