/*
 * Maps each update source to its display string and back, builds one updater row from an installed
 * application, and hashes such a row. The row's source follows the kind of the application's
 * update channel when it has one, otherwise whether it came from the App Store. The shown version
 * falls back from shortVersion to version to a dash. The hash feeds every field of the row, the
 * source by its raw value, into one RecordHash.
 */
#include "apps/app_update.h"

#include "apps/record_hash.h"

namespace ormelin::apps {

QString rawValue(UpdateSource source)
{
    // unknown breaks out of the switch and so reads as "Manual", which gives every enumerator
    // exactly one string.
    switch (source) {
    case UpdateSource::sparkle: return QStringLiteral("Sparkle");
    case UpdateSource::mas: return QStringLiteral("App Store");
    case UpdateSource::package: return QStringLiteral("Package");
    case UpdateSource::flatpak: return QStringLiteral("Flatpak");
    case UpdateSource::appImage: return QStringLiteral("AppImage");
    case UpdateSource::unknown: break;
    }
    return QStringLiteral("Manual");
}

std::optional<UpdateSource> updateSourceFromRawValue(const QString& text)
{
    // Each enumerator is tried in turn, so "Manual" gives unknown and any other text, such as
    // "manual" or "", gives nullopt.
    for (auto source : {UpdateSource::sparkle, UpdateSource::mas, UpdateSource::unknown, UpdateSource::package,
                        UpdateSource::flatpak, UpdateSource::appImage})
        if (rawValue(source) == text)
            return source;
    return std::nullopt;
}

namespace {

UpdateSource sourceOf(const InstalledApp& app)
{
    if (app.updateChannel) {
        switch (app.updateChannel->kind) {
        case UpdateChannel::Kind::aptArchive: return UpdateSource::package;
        case UpdateChannel::Kind::flatpakRemote: return UpdateSource::flatpak;
        case UpdateChannel::Kind::appImageFeed: return UpdateSource::appImage;
        }
    }
    // With no channel, any application not from the App Store counts as sparkle; whether it gets a
    // row at all is decided by hasRow.
    return app.isAppStore ? UpdateSource::mas : UpdateSource::sparkle;
}

}  // namespace

AppUpdate AppUpdate::forApp(const InstalledApp& app)
{
    // For example, shortVersion "2.1" with version "2100" shows "2.1"; with neither present it
    // shows "—". No available version is known yet.
    return AppUpdate{
        .id = app.id,
        .app = app,
        .currentVersion = app.shortVersion ? *app.shortVersion
                          : app.version   ? *app.version
                                          : QStringLiteral("—"),
        .availableVersion = std::nullopt,
        .updateSource = sourceOf(app),
    };
}

std::size_t hashValue(const AppUpdate& update)
{
    return RecordHash()
        .add(update.id)
        .add(hashValue(update.app))
        .add(update.currentVersion)
        .add(update.availableVersion)
        .add(rawValue(update.updateSource))
        .value();
}

}  // namespace ormelin::apps
