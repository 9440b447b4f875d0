/*
 * Maps the Uninstaller's sort keys and smart filters to their menu and chip texts and back, and
 * decides which applications a filter or a search keeps. Each FromRawValue lookup scans the
 * matching all-keys array and compares against rawValue, so both directions stay in step as long
 * as every enumerator's text is distinct. passes() is the one dispatch over the filters, built on
 * totalBytes and isUnusedApp; the current time comes from the caller, so one filtering pass can
 * judge every row against the same moment.
 */
#include "screens/apps/app_filters.h"

#include "platform/platform_words.h"

namespace ormelin::screens::apps {

QString rawValue(SortKey key)
{
    switch (key) {
    case SortKey::size: return QStringLiteral("Largest first");
    case SortKey::name: return QStringLiteral("Name");
    case SortKey::lastOpened: return QStringLiteral("Last opened");
    // The last key breaks out to the return below, which also answers any value outside the
    // enumeration, so every path returns a text.
    case SortKey::vendor: break;
    }
    return QStringLiteral("Vendor");
}

std::optional<SortKey> sortKeyFromRawValue(const QString& text)
{
    // A linear scan that compares texts exactly, letter case included; a text matching no key
    // gives nullopt.
    for (auto key : allSortKeys)
        if (rawValue(key) == text)
            return key;
    return std::nullopt;
}

QString rawValue(SmartFilter filter)
{
    switch (filter) {
    case SmartFilter::all: return QStringLiteral("All");
    case SmartFilter::unused: return QStringLiteral("Unused");
    case SmartFilter::largest: return QStringLiteral("Largest");
    case SmartFilter::appStore: return QStringLiteral("App Store");
    case SmartFilter::withLeftovers: return QStringLiteral("Has leftovers");
    case SmartFilter::sparkle: break;
    }
    return QStringLiteral("Auto-update");
}

std::optional<SmartFilter> smartFilterFromRawValue(const QString& text)
{
    for (auto filter : allSmartFilters)
        if (rawValue(filter) == text)
            return filter;
    return std::nullopt;
}

QString chipLabel(SmartFilter filter)
{
    // Only the store filter takes the platform's word, so its chip label can differ from the raw
    // value that smartFilterFromRawValue reads back.
    return filter == SmartFilter::appStore ? platform::platformWords().appStore : rawValue(filter);
}

QString chipSymbol(SmartFilter filter)
{
    switch (filter) {
    case SmartFilter::all: return QStringLiteral("square.grid.2x2");
    case SmartFilter::unused: return QStringLiteral("moon.zzz");
    case SmartFilter::largest: return QStringLiteral("arrow.up.right.square");
    case SmartFilter::appStore: return QStringLiteral("bag");
    case SmartFilter::withLeftovers: return QStringLiteral("doc.fill.badge.ellipsis");
    case SmartFilter::sparkle: break;
    }
    return QStringLiteral("arrow.triangle.2.circlepath");
}

std::int64_t totalBytes(const InstalledApp& app)
{
    return app.bundleSizeBytes + app.leftoverSizeBytes;
}

bool isUnusedApp(const InstalledApp& app, const QDateTime& now)
{
    if (!app.lastOpened)
        return true;
    // Both instants become seconds since their epoch as doubles. Opened 91 days before now gives
    // 7'862'400 > 7'776'000, so unused; exactly 90 days is not greater, so still used.
    const auto lastOpened = std::chrono::duration<double>(app.lastOpened->time_since_epoch()).count();
    const double current = double(now.toMSecsSinceEpoch()) / 1000.0;
    return current - lastOpened > double(unusedAfterSeconds);
}

bool passes(SmartFilter filter, const InstalledApp& app, const QDateTime& now)
{
    switch (filter) {
    case SmartFilter::all: return true;
    case SmartFilter::unused: return isUnusedApp(app, now);
    // Inclusive, and leftovers count too: a 450'000'000-byte bundle with 60'000'000 bytes of
    // leftovers is 510'000'000 and passes.
    case SmartFilter::largest: return totalBytes(app) >= largestAppBytes;
    case SmartFilter::appStore: return app.isAppStore;
    case SmartFilter::withLeftovers: return app.leftoverSizeBytes > 0;
    case SmartFilter::sparkle: return app.hasSparkleFeed;
    }
    // Reached only by a value outside the enumeration, which passes no filter.
    return false;
}

bool matchesSearch(const InstalledApp& app, const QString& search)
{
    if (search.isEmpty())
        return true;
    if (app.name.contains(search, Qt::CaseInsensitive))
        return true;
    // The identifier is searched only when the app has one, converted from std::string on each
    // call.
    return app.bundleIdentifier && QString::fromStdString(*app.bundleIdentifier).contains(search, Qt::CaseInsensitive);
}

}  // namespace ormelin::screens::apps
