#include "apps/app_update.h"

#include "apps/record_hash.h"

namespace ormelin::apps {

QString rawValue(UpdateSource source)
{
    switch (source) {
    case UpdateSource::sparkle: return QStringLiteral("Sparkle");
    case UpdateSource::mas: return QStringLiteral("App Store");
    case UpdateSource::unknown: break;
    }
    return QStringLiteral("Manual");
}

std::optional<UpdateSource> updateSourceFromRawValue(const QString& text)
{
    for (auto source : {UpdateSource::sparkle, UpdateSource::mas, UpdateSource::unknown})
        if (rawValue(source) == text)
            return source;
    return std::nullopt;
}

AppUpdate AppUpdate::forApp(const InstalledApp& app)
{
    return AppUpdate{
        .id = app.id,
        .app = app,
        .currentVersion = app.shortVersion ? *app.shortVersion
                          : app.version   ? *app.version
                                          : QStringLiteral("—"),
        .availableVersion = std::nullopt,
        .updateSource = app.isAppStore ? UpdateSource::mas : UpdateSource::sparkle,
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
