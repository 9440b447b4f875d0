#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

#include "apps/installed_app.h"

namespace ormelin::screens::apps {

using ormelin::apps::InstalledApp;

// The orders of the Uninstaller list.
enum class SortKey { size, name, lastOpened, vendor };
inline constexpr std::array allSortKeys{SortKey::size, SortKey::name, SortKey::lastOpened, SortKey::vendor};

// The smart filters of the Uninstaller list.
enum class SmartFilter { all, unused, largest, appStore, withLeftovers, sparkle };
inline constexpr std::array allSmartFilters{SmartFilter::all,      SmartFilter::unused,        SmartFilter::largest,
                                            SmartFilter::appStore, SmartFilter::withLeftovers, SmartFilter::sparkle};

// "Largest first", "Name", "Last opened", "Vendor": the menu texts.
QString rawValue(SortKey key);
std::optional<SortKey> sortKeyFromRawValue(const QString& text);
// "All", "Unused", "Largest", "App Store", "Has leftovers", "Auto-update": the chip labels.
QString rawValue(SmartFilter filter);
std::optional<SmartFilter> smartFilterFromRawValue(const QString& text);
// The chip's label: the raw value, with this platform's word for the store ("Flatpak").
QString chipLabel(SmartFilter filter);
QString chipSymbol(SmartFilter filter);

inline constexpr std::int64_t largestAppBytes = 500'000'000;
inline constexpr qint64 unusedAfterSeconds = 7'776'000;  // 90 days

std::int64_t totalBytes(const InstalledApp& app);
// Never opened, or last opened more than 90 days before now.
bool isUnusedApp(const InstalledApp& app, const QDateTime& now);
bool passes(SmartFilter filter, const InstalledApp& app, const QDateTime& now);
// An empty search keeps every application; otherwise the name or the bundle identifier
// contains it, letter case ignored.
bool matchesSearch(const InstalledApp& app, const QString& search);

}  // namespace ormelin::screens::apps
