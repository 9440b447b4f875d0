/*
 * Builds the texts the Apps screens show for one application: its card, the pieces of its list
 * row, and the row and link of an available update, from an InstalledApp or an AppUpdate. A
 * missing version shows as a dash on the card and as nothing in the row; the leftover texts are
 * empty when the leftovers weigh nothing. Names pass through ui::visibleName, and every store
 * label uses the platform's word rather than a fixed text.
 */
#include "screens/apps/app_texts.h"

#include "apps/update_feed.h"
#include "platform/counted_text.h"
#include "platform/date_time.h"
#include "platform/platform_words.h"
#include "screens/apps/app_filters.h"
#include "ui/kit/bundle_icon_provider.h"
#include "ui/kit/byte_count_formatter.h"
#include "apps/record_key.h"
#include "ui/kit/relative_date_formatter.h"
#include "ui/kit/visible_text.h"

namespace ormelin::screens::apps {

namespace {

const QString dash = QStringLiteral("—");

}  // namespace

QString cardVersionLine(const InstalledApp& app)
{
    // A store application shows only its short version, with a dash when it has none ("Flatpak ·
    // v—"); any other falls back from short version to version to a dash.
    if (app.isAppStore)
        return platform::platformWords().appStore + QStringLiteral(" · v") + app.shortVersion.value_or(dash);
    return QStringLiteral("v") + (app.shortVersion ? *app.shortVersion : app.version.value_or(dash));
}

QString cardLeftoverText(const InstalledApp& app)
{
    // Zero or negative sizes give an empty text, so the card shows nothing.
    if (app.leftoverSizeBytes <= 0)
        return {};
    return QStringLiteral("+") + ui::formatByteCount(app.leftoverSizeBytes) + QStringLiteral(" leftovers");
}

QString iconSource(const InstalledApp& app)
{
    if (app.iconFile)
        return ui::bundleIconSource(*app.iconFile);
    // Without an icon file only a bundle offers its own path; every other kind passes an empty
    // path.
    return ui::bundleIconSource(app.kind == ormelin::apps::AppKind::bundle ? app.bundleURL : std::filesystem::path());
}

QString shownName(const InstalledApp& app)
{
    return ui::visibleName(app.name);
}

QString quotedAppName(const InstalledApp& app)
{
    return ui::quotedVisibleName(app.name);
}

AppCard appCard(const InstalledApp& app)
{
    return AppCard{
        .key = ormelin::apps::recordKey(app.id),
        .name = shownName(app),
        .versionLine = cardVersionLine(app),
        .sizeText = ui::formatByteCount(totalBytes(app)),
        .leftoverText = cardLeftoverText(app),
        .iconSource = iconSource(app),
    };
}

QString rowVersionText(const InstalledApp& app)
{
    // Unlike the card, the row falls back to nothing rather than a dash.
    if (app.shortVersion)
        return QStringLiteral("v") + *app.shortVersion;
    if (app.version)
        return QStringLiteral("v") + *app.version;
    return {};
}

QString lastUseText(const InstalledApp& app, const QDateTime& now)
{
    if (!app.lastOpened)
        return QStringLiteral("· never opened");
    // The relative date is counted from the caller's now, the same instant the unused test can
    // use.
    return QStringLiteral("· opened ") + ui::formatRelativeDate(platform::toDateTime(*app.lastOpened), now);
}

QString leftoverCountText(const InstalledApp& app)
{
    // Gated on the leftover size, not on the number of paths the count shows.
    if (app.leftoverSizeBytes < 1)
        return {};
    const auto count = std::int64_t(app.leftoverPaths.size());
    return QStringLiteral("· ") + platform::countedText(count, "leftover item", "leftover items");
}

QString rowLeftoverText(const InstalledApp& app)
{
    if (app.leftoverSizeBytes < 1)
        return {};
    return QStringLiteral("+") + ui::formatByteCount(app.leftoverSizeBytes);
}

std::vector<Tag> rowTags(const InstalledApp& app, bool isUnused)
{
    std::vector<Tag> tags;
    // Tags come in a fixed order: store, running, unused; whether the app is unused is the
    // caller's judgement.
    if (app.isAppStore)
        tags.push_back({platform::platformWords().appStore, QStringLiteral("blue")});
    if (app.isRunning)
        tags.push_back({QStringLiteral("Running"), QStringLiteral("green")});
    if (isUnused)
        tags.push_back({QStringLiteral("Unused"), QStringLiteral("orange")});
    return tags;
}

namespace {

using ormelin::apps::UpdateSource;

// Where the row says the updates come from: the channel of a Linux application, else the
// source's name (this platform's word for the store).
QString sourceLabel(const AppUpdate& update)
{
    // A non-empty channel origin wins over the source; a store source gets the platform's word;
    // any other source shows its raw value.
    if (update.app.updateChannel && !update.app.updateChannel->origin.isEmpty())
        return update.app.updateChannel->origin;
    if (update.updateSource == UpdateSource::mas)
        return platform::platformWords().appStore;
    return ormelin::apps::rawValue(update.updateSource);
}

// Opened in the desktop's software centre, which shows the app's page in its store.
bool opensSoftwareCentre(const AppUpdate& update)
{
    return update.updateSource == UpdateSource::package || update.updateSource == UpdateSource::flatpak;
}

}  // namespace

UpdateRow updateRow(const AppUpdate& update)
{
    // The bag icon marks every store source, but only package and Flatpak updates offer the
    // software centre; a store bundle, with no store here to open, gets "Check Feed" too.
    const bool store = update.updateSource == UpdateSource::mas || opensSoftwareCentre(update);
    return UpdateRow{
        .title = shownName(update.app),
        .subtitle = QStringLiteral("Current v") + update.currentVersion + QStringLiteral(" · via ") + sourceLabel(update),
        .systemImage = store ? QStringLiteral("bag.fill") : QStringLiteral("arrow.triangle.2.circlepath"),
        .action = opensSoftwareCentre(update) ? platform::platformWords().softwareCentre : QStringLiteral("Check Feed"),
    };
}

std::optional<QUrl> updateAddress(const AppUpdate& update)
{
    const auto& channel = update.app.updateChannel;
    if (opensSoftwareCentre(update)) {
        if (!channel || !channel->address)
            return std::nullopt;
        // The channel address must parse in strict mode and use the appstream scheme, else no link
        // is offered.
        const QUrl address(*channel->address, QUrl::StrictMode);
        if (!address.isValid() || address.scheme() != QLatin1String("appstream"))
            return std::nullopt;
        return address;
    }
    if (update.updateSource == UpdateSource::appImage) {
        // An AppImage offers its channel's address only when isOpenableFeedURL accepts it.
        if (channel && channel->address && ormelin::apps::isOpenableFeedURL(*channel->address))
            return QUrl(*channel->address, QUrl::StrictMode);
        return std::nullopt;
    }
    // A bundle's own feed; a store bundle has no store on this platform to open.
    if (update.app.sparkleFeedURL && ormelin::apps::isOpenableFeedURL(*update.app.sparkleFeedURL))
        return QUrl(*update.app.sparkleFeedURL, QUrl::StrictMode);
    // No openable feed: the row has no link.
    return std::nullopt;
}

}  // namespace ormelin::screens::apps
