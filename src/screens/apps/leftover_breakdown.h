#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "apps/installed_app.h"

namespace ormelin::screens::apps {

using ormelin::apps::InstalledApp;

// What an expanded application row shows under itself: the bundle, then the leftovers
// grouped by the kind of Library folder they lie in, largest group first. Computed from
// the record alone; nothing is read or measured.

struct LeftoverCategory {
    QString label;
    QString symbol;
    QString tint;  // palette name
    bool operator==(const LeftoverCategory&) const = default;
};

// The categories in the order they are tested; the last one takes whatever matches none.
const std::vector<LeftoverCategory>& leftoverCategories();

// The index into leftoverCategories() of one leftover. It is classified by the folder it
// lies in directly below the user's Library (so the names of the folders above, the home
// folder's included, play no part); an item outside that Library by its parent folder.
std::size_t categoryIndex(const std::filesystem::path& item, const std::filesystem::path& library);

struct LeftoverGroup {
    LeftoverCategory category;
    std::vector<std::filesystem::path> urls;  // in leftoverPaths order
    std::int64_t totalBytes = 0;              // the measured sizes of its items, added up
};

// One group per category that holds any leftover, largest first; equal sizes in the
// order of the category table.
std::vector<LeftoverGroup> leftoverGroups(const InstalledApp& app, const std::filesystem::path& library);

struct BreakdownRow {
    QString symbol;
    QString label;
    std::optional<std::filesystem::path> path;
    std::optional<std::int64_t> size;  // shown only when greater than 0
    QString tint;
    std::optional<std::int64_t> secondaryCount;
};

std::vector<BreakdownRow> breakdownRows(const InstalledApp& app, const std::filesystem::path& library);

// A row as the panel draws it.
struct BreakdownLine {
    Q_GADGET
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(QString fullPath MEMBER fullPath)
    Q_PROPERTY(QString sizeText MEMBER sizeText)
    Q_PROPERTY(QString tint MEMBER tint)
    Q_PROPERTY(QString countText MEMBER countText)

public:
    QString symbol;
    QString label;
    QString path;       // "" for none; inside the home it starts with "~"
    QString fullPath;   // the whole path, for the hover
    QString sizeText;   // "" for none
    QString tint;       // palette name
    QString countText;  // "· 3 items", or ""
    // The line whole, as a screen reader reads it: "Caches, 3 items, ~/.cache/editor, 8.4 MB".
    QString spoken;
};

// The rows as the panel draws them; paths inside `home` read "~/…" (an empty home leaves
// them whole).
QList<BreakdownLine> breakdownForQml(const InstalledApp& app, const std::filesystem::path& library,
                                     const std::filesystem::path& home = {});

// What a screen reader hears as an application's breakdown opens or closes, its name given
// as the row's details are called ("What Editor takes"): opened with each line read whole,
// one sentence a line; closed.
QString breakdownAnnouncement(const QString& detailsName, const QList<BreakdownLine>& lines, bool opened);

}  // namespace ormelin::screens::apps
