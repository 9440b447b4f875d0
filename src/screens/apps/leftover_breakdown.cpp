/*
 * Sorts an application's leftover paths into fixed categories by a deciding folder name, and turns
 * them into the rows of its breakdown. The first row is the application itself, then one row per
 * non-empty category, largest first. breakdownRows yields plain values; breakdownForQml formats
 * them into display and spoken text; breakdownAnnouncement joins those into what is said when the
 * details open or close. leftoverCategories() and categoryMarkers must stay aligned index by
 * index.
 */
#include "screens/apps/leftover_breakdown.h"

#include <algorithm>
#include <array>

#include "platform/counted_text.h"
#include "platform/decoded_name.h"
#include "platform/file_system.h"
#include "ui/kit/announcer.h"
#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/display_path.h"
#include "ui/kit/visible_text.h"

namespace ormelin::screens::apps {

namespace fs = std::filesystem;

namespace {

struct Markers {
    // Lists shorter than four leave their unnamed slots value-initialized to nullptr, which
    // categoryIndex skips.
    std::array<const char*, 4> names;  // folder names in lower case; nullptr when unused
};

// One entry per category of leftoverCategories(), same order; the last has no marker. The
// XDG folders count with their Library counterparts: ~/.cache with Caches, ~/.config with
// Preferences, ~/.local/share and Flatpak's ~/.var/app with Application Support,
// ~/.local/state with Saved State.
constexpr std::array<Markers, 6> categoryMarkers = {{
    {{"caches", ".cache"}},
    {{"preferences", ".config"}},
    {{"logs", nullptr}},
    {{"application support", "containers", "share", "app"}},
    {{"saved application state", "state"}},
    {{"launchagents", "launchdaemons"}},
}};

// The folder that decides an item's category.
fs::path decidingFolder(const fs::path& item, const fs::path& library)
{
    // An item two or more levels inside the library is decided by its first folder:
    // library/Caches/com.x gives "Caches". Items outside it (starting with ".."), the library
    // itself, or items directly in it fall back to their own parent's name. So ~/.cache/foo,
    // relative "../.cache/foo", gives ".cache", and library/foo gives the library's own name,
    // which matches nothing.
    const fs::path relative = item.lexically_normal().lexically_relative(library.lexically_normal());
    if (!relative.empty() && *relative.begin() != ".." && *relative.begin() != "." &&
        std::distance(relative.begin(), relative.end()) >= 2)
        return *relative.begin();
    return item.parent_path().filename();
}

// What the first row calls the application itself.
QString applicationLabel(const InstalledApp& app)
{
    // Bundles break out to the default label after the switch.
    switch (app.kind) {
    case ormelin::apps::AppKind::bundle: break;
    case ormelin::apps::AppKind::appImage: return QStringLiteral("AppImage file");
    case ormelin::apps::AppKind::flatpak:
        return app.isSystemInstallation ? QStringLiteral("Flatpak app, installed for all users")
                                        : QStringLiteral("Flatpak app, installed for you");
    case ormelin::apps::AppKind::package:
        // A package with no name still gets the label, with an empty name in it.
        return QStringLiteral("Package %1").arg(ui::visibleText(QString::fromStdString(app.packageName.value_or(std::string()))));
    }
    return QStringLiteral("Application bundle");
}

}  // namespace

const std::vector<LeftoverCategory>& leftoverCategories()
{
    // The static is built once on the first call; every caller shares it, and leftoverGroups
    // copies each category from it.
    static const std::vector<LeftoverCategory> categories = {
        {QStringLiteral("Caches"), QStringLiteral("tray.fill"), QStringLiteral("purple")},
        {QStringLiteral("Preferences"), QStringLiteral("slider.horizontal.3"), QStringLiteral("indigo")},
        {QStringLiteral("Logs"), QStringLiteral("doc.text"), QStringLiteral("gray")},
        {QStringLiteral("Application Support"), QStringLiteral("folder.fill"), QStringLiteral("blue")},
        {QStringLiteral("Saved State"), QStringLiteral("clock.arrow.circlepath"), QStringLiteral("teal")},
        {QStringLiteral("Login Items"), QStringLiteral("bolt.fill"), QStringLiteral("orange")},
        {QStringLiteral("Other support files"), QStringLiteral("doc.fill.badge.ellipsis"), QStringLiteral("gray")},
    };
    return categories;
}

std::size_t categoryIndex(const fs::path& item, const fs::path& library)
{
    // Lower-casing lets "Caches" match "caches". An unmatched folder returns
    // categoryMarkers.size(), 6, which is the index of "Other support files", the one category
    // without markers.
    const QString folder = platform::decodedName(decidingFolder(item, library)).toLower();
    for (std::size_t i = 0; i < categoryMarkers.size(); ++i)
        for (const char* marker : categoryMarkers[i].names)
            if (marker && folder == QLatin1String(marker))
                return i;
    return categoryMarkers.size();
}

std::vector<LeftoverGroup> leftoverGroups(const InstalledApp& app, const fs::path& library)
{
    const auto& categories = leftoverCategories();
    // One group per category up front lets categoryIndex's result index straight in, including 6
    // for the unmarked category.
    std::vector<LeftoverGroup> groups(categories.size());
    for (std::size_t i = 0; i < categories.size(); ++i)
        groups[i].category = categories[i];
    for (std::size_t i = 0; i < app.leftoverPaths.size(); ++i) {
        auto& group = groups[categoryIndex(app.leftoverPaths[i], library)];
        group.urls.push_back(app.leftoverPaths[i]);
        // A path without a matching size still joins its group but adds no bytes.
        if (i < app.leftoverSizes.size())
            group.totalBytes += app.leftoverSizes[i];
    }
    // Empty categories are dropped before sorting. stable_sort puts the largest total first and
    // keeps category order for ties.
    std::erase_if(groups, [](const LeftoverGroup& g) { return g.urls.empty(); });
    std::stable_sort(groups.begin(), groups.end(),
                     [](const LeftoverGroup& a, const LeftoverGroup& b) { return a.totalBytes > b.totalBytes; });
    return groups;
}

std::vector<BreakdownRow> breakdownRows(const InstalledApp& app, const fs::path& library)
{
    std::vector<BreakdownRow> rows;
    // The application row comes first, with its bundle path and size and no count.
    rows.push_back({QStringLiteral("app.fill"), applicationLabel(app), app.bundleURL, app.bundleSizeBytes,
                    QStringLiteral("blue"), std::nullopt});
    // No leftovers gives a single reassurance row with no path, size or count.
    if (app.leftoverPaths.empty()) {
        rows.push_back({QStringLiteral("checkmark.seal"), QStringLiteral("No leftover support files"), std::nullopt,
                        std::nullopt, QStringLiteral("green"), std::nullopt});
        return rows;
    }
    for (const auto& group : leftoverGroups(app, library)) {
        const auto count = std::int64_t(group.urls.size());
        // Each group's row points at its first path. A count appears only for two or more items,
        // so a single item shows just its path.
        rows.push_back({group.category.symbol, group.category.label, group.urls.front(), group.totalBytes,
                        group.category.tint, count >= 2 ? std::optional(count) : std::nullopt});
    }
    return rows;
}

QList<BreakdownLine> breakdownForQml(const InstalledApp& app, const fs::path& library, const fs::path& home)
{
    QList<BreakdownLine> lines;
    for (const auto& row : breakdownRows(app, library)) {
        BreakdownLine line{
            .symbol = row.symbol,
            .label = row.label,
            .sizeText = row.size && *row.size > 0 ? ui::formatByteCount(*row.size) : QString(),
            .tint = row.tint,
            .countText = row.secondaryCount ? QStringLiteral("· ") + platform::countedText(*row.secondaryCount, "item", "items") : QString(),
        };
        if (row.path) {
            line.path = ui::displayPath(*row.path, home);
            line.fullPath = ui::fullDisplayPath(*row.path);
        }
        // The spoken line joins label, count, path and size with commas, after empty parts are
        // removed. E.g. "Caches, 3 items, ~/…, " followed by the formatted size.
        QStringList parts{line.label};
        if (row.secondaryCount)
            parts << platform::countedText(*row.secondaryCount, "item", "items");
        parts << line.path << line.sizeText;
        parts.removeAll(QString());
        line.spoken = parts.join(QStringLiteral(", "));
        lines.append(line);
    }
    return lines;
}

QString breakdownAnnouncement(const QString& detailsName, const QList<BreakdownLine>& lines, bool opened)
{
    // Closing says only the name. Opening says the name, then each line's spoken text, joined by
    // spokenSentences.
    if (!opened)
        return detailsName + QStringLiteral(", closed");
    QStringList sentences{detailsName + QStringLiteral(", opened")};
    for (const auto& line : lines)
        sentences << line.spoken;
    return ui::spokenSentences(sentences);
}

}  // namespace ormelin::screens::apps
