/*
 * Hashes an InstalledApp for std::hash by feeding its fields to RecordHash one after another. The
 * two listings are left out, so records that compare equal still hash equal.
 */
#include "apps/installed_app.h"

#include "apps/record_hash.h"

namespace ormelin::apps {

std::size_t hashValue(const InstalledApp& app)
{
    // An absent updateChannel adds 0 and a present one adds its kind plus one. An absent channel
    // and an aptArchive channel (kind 0) therefore add 0 and 1 and hash apart; an absent channel's
    // origin and address count as an empty QString and nullopt.
    return RecordHash()
        .add(app.id)
        .add(app.bundleURL)
        .add(app.name)
        .add(app.bundleIdentifier)
        .add(app.version)
        .add(app.shortVersion)
        .add(app.isAppStore)
        .add(app.isSystem)
        .add(app.isRunning)
        .add(app.lastOpened)
        .add(app.bundleSizeBytes)
        .add(app.leftoverSizeBytes)
        .add(app.leftoverPaths)
        .add(app.leftoverSizes)
        .add(app.hasSparkleFeed)
        .add(app.sparkleFeedURL)
        .add(std::size_t(app.kind))
        .add(app.isSystemInstallation)
        .add(app.packageName)
        .add(app.executable)
        .add(app.iconFile)
        .add(app.updateChannel ? std::size_t(app.updateChannel->kind) + 1 : std::size_t(0))
        .add(app.updateChannel ? app.updateChannel->origin : QString())
        .add(app.updateChannel ? app.updateChannel->address : std::optional<QString>())
        .value();
}

}  // namespace ormelin::apps
