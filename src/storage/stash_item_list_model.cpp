/*
 * Keeps one flat list of clutter items for the views and follows the coordinator's edits to it in
 * place. Rows live in rows_, and rowsById_ maps each id to every row that holds it, so a selection
 * change finds its rows without a scan. Every call that changes rows rebuilds that index and
 * recounts the selected count and bytes against the shared selection set, which must already hold
 * the new selection when selectionFlipped runs. Removals go out as row-range removals taken from
 * the end backward, or as a full reset when they are too scattered or the new list does not line
 * up.
 */
#include "storage/stash_item_list_model.h"

#include <QByteArray>
#include <QDateTime>

#include <algorithm>

#include "platform/date_time.h"
#include "platform/file_system.h"

namespace ormelin::storage {

namespace {

// Items without a date give an empty QVariant, so a view shows nothing instead of a made-up time.
QVariant displayDate(const std::optional<ClutterItem::TimePoint>& date)
{
    if (!date)
        return {};
    return platform::toDateTime(*date);
}

}  // namespace

StashItemListModel::StashItemListModel(const std::set<std::string>& selection, QObject* parent)
    : QAbstractListModel(parent), selection_(selection)
{
}

QString StashItemListModel::displayId(const std::string& id)
{
    // Every byte except '/' and the unreserved characters is percent-encoded, so the text is plain
    // ASCII and Latin-1 loses nothing; idOfDisplayId reverses it byte for byte.
    return QString::fromLatin1(QByteArray::fromStdString(id).toPercentEncoding("/"));
}

std::string StashItemListModel::idOfDisplayId(const QString& displayId)
{
    return QByteArray::fromPercentEncoding(displayId.toLatin1()).toStdString();
}

void StashItemListModel::setItems(std::vector<ClutterItem> items)
{
    beginResetModel();
    rows_ = std::move(items);
    // The index and counts are rebuilt before endResetModel, so views reading on the reset see
    // matching figures.
    reindex();
    recountSelection();
    endResetModel();
}

void StashItemListModel::selectionFlipped(const std::vector<std::string>& ids)
{
    if (ids.empty() || rows_.empty())
        return;
    const QList<int> roles{int(Role::selected)};
    // More than one id per eight rows takes the single pass: with 1000 rows, 126 ids (1008 > 1000)
    // do and 125 do not. The ids must be sorted for binary_search.
    if (ids.size() * 8 > rows_.size()) {
        // A large change (Smart Select): one pass over the rows.
        int first = -1, last = -1;
        for (int row = 0; row < int(rows_.size()); ++row) {
            if (std::binary_search(ids.begin(), ids.end(), rows_[std::size_t(row)].id)) {
                first = first < 0 ? row : first;
                last = row;
            }
        }
        // This path recounts from scratch and sends one dataChanged from first to last, which may
        // also cover unchanged rows in between.
        recountSelection();
        if (first >= 0)
            emit dataChanged(index(first), index(last), roles);
        return;
    }
    for (const auto& id : ids) {
        auto found = rowsById_.find(id);
        if (found == rowsById_.end())
            continue;
        // Counts move by the new state, so each id must really have flipped: a now-selected id
        // adds every row it has, a now-unselected one subtracts them.
        const bool selected = selection_.contains(id);
        for (int row : found->second) {
            const auto size = rows_[std::size_t(row)].sizeBytes;
            selectedCount_ += selected ? 1 : -1;
            selectedBytes_ += selected ? size : -size;
            emit dataChanged(index(row), index(row), roles);
        }
    }
}

void StashItemListModel::keepOnly(const std::vector<ClutterItem>& now)
{
    // Runs of removed rows, found by walking both lists side by side.
    std::vector<std::pair<int, int>> runs;  // first, last
    std::size_t kept = 0;
    // A row is kept only when it matches the next unmatched item of now by both id and url;
    // otherwise it extends or starts a run of removed rows. For rows A B C D E and now A C E, the
    // runs are (1,1) and (3,3).
    for (int row = 0; row < int(rows_.size()); ++row) {
        const auto& item = rows_[std::size_t(row)];
        if (kept < now.size() && now[kept].id == item.id && now[kept].url == item.url) {
            ++kept;
            continue;
        }
        if (!runs.empty() && runs.back().second == row - 1)
            runs.back().second = row;
        else
            runs.emplace_back(row, row);
    }
    if (runs.empty())
        return;
    // Too many runs, or items of now left unmatched because it was not rows_ with some rows left
    // out, reset the whole list instead.
    if (runs.size() > maxRemovalRuns || kept != now.size()) {
        setItems(now);
        return;
    }
    // Removing from the last run backward keeps the row numbers of the earlier runs valid.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        beginRemoveRows({}, run->first, run->second);
        rows_.erase(rows_.begin() + run->first, rows_.begin() + run->second + 1);
        endRemoveRows();
    }
    reindex();
    recountSelection();
}

void StashItemListModel::updateSizes(const std::unordered_map<std::string, std::int64_t>& sizes)
{
    bool changed = false;
    for (int row = 0; row < int(rows_.size()); ++row) {
        auto& item = rows_[std::size_t(row)];
        const auto found = sizes.find(item.id);
        if (found == sizes.end() || found->second == item.sizeBytes)
            continue;
        item.sizeBytes = found->second;
        changed = true;
        emit dataChanged(index(row), index(row), {int(Role::sizeBytes)});
    }
    // Selected bytes depend on sizes, so they are recounted only when some size differed.
    if (changed)
        recountSelection();
}

void StashItemListModel::reindex()
{
    rowsById_.clear();
    for (int row = 0; row < int(rows_.size()); ++row)
        rowsById_[rows_[std::size_t(row)].id].push_back(row);
}

void StashItemListModel::recountSelection()
{
    selectedCount_ = 0;
    selectedBytes_ = 0;
    if (selection_.empty())
        return;
    for (const auto& item : rows_) {
        if (selection_.contains(item.id)) {
            ++selectedCount_;
            selectedBytes_ += item.sizeBytes;
        }
    }
}

int StashItemListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant StashItemListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto& item = rows_[std::size_t(index.row())];
    switch (Role(role)) {
    case Role::id: return displayId(item.id);
    case Role::name: return QString::fromStdString(platform::displayName(item.url.filename()));
    case Role::path: return QString::fromStdString(platform::displayName(item.url));
    case Role::sizeBytes: return qint64(item.sizeBytes);
    case Role::modified: return displayDate(item.modified);
    case Role::lastAccessed: return displayDate(item.lastAccessed);
    case Role::groupKey: return item.groupKey ? QString::fromStdString(*item.groupKey) : QString();
    case Role::selected: return selection_.contains(item.id);
    }
    // Role values outside the enum give an empty QVariant.
    return {};
}

QHash<int, QByteArray> StashItemListModel::roleNames() const
{
    return {{int(Role::id), "itemId"},          {int(Role::name), "name"},
            {int(Role::path), "path"},          {int(Role::sizeBytes), "sizeBytes"},
            {int(Role::modified), "modified"},  {int(Role::lastAccessed), "lastAccessed"},
            {int(Role::groupKey), "groupKey"},  {int(Role::selected), "selected"}};
}

}  // namespace ormelin::storage
