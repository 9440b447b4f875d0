/*
 * Turns the coordinator's item list for one tab into the rows the Stash detail list shows, keeping
 * only the items whose name or folder matches the search and, when grouped, opening each group
 * with a header row. `rowsFor` computes the rows as a pure function, and `rebuild` swaps them in
 * with a full model reset. `rebuild` also refreshes two indexes: source item to visible row, and
 * visible position to row. The source's structural signals and size changes trigger `rebuild`. Any
 * other data change only re-announces the `selected` role of the visible rows it touches.
 */
#include "screens/storage/stash_visible_items_model.h"

#include <algorithm>
#include <map>

#include "platform/counted_text.h"
#include "screens/storage/clutter_row_texts.h"
#include "storage/stash_selection.h"
#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/visible_text.h"

namespace ormelin::screens::storage {

using ormelin::storage::ClutterItem;
using ormelin::storage::StashItemListModel;

StashVisibleItemsModel::StashVisibleItemsModel(QObject* parent) : QAbstractListModel(parent) {}

bool StashVisibleItemsModel::matches(const ClutterItem& item, const QString& search)
{
    if (search.isEmpty())
        return true;
    // The folder is tried only when the file name misses, so a search such as "downloads" also
    // finds every file inside that folder.
    return clutter_row_texts::fileName(item.url).contains(search, Qt::CaseInsensitive)
           || clutter_row_texts::folder(item.url).contains(search, Qt::CaseInsensitive);
}

std::vector<StashVisibleItemsModel::Row> StashVisibleItemsModel::rowsFor(const std::vector<ClutterItem>& items,
                                                                         const QString& search, bool grouped)
{
    std::vector<Row> rows;
    if (!grouped) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (matches(items[i], search))
                rows.push_back({.source = int(i)});
        }
        return rows;
    }
    struct Group {
        std::string key;
        std::vector<int> members;
    };
    // The ordered map makes the groups ascend by key before the size sort. Members keep the source
    // order because items are visited by ascending index.
    std::map<std::string, Group> groups;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!matches(items[i], search))
            continue;
        const auto key = items[i].groupKey.value_or(items[i].id);
        auto& group = groups[key];
        group.key = key;
        group.members.push_back(int(i));
    }
    std::vector<const Group*> order;
    for (const auto& [key, group] : groups)
        order.push_back(&group);
    // Keys ascend already (the map's order), so a stable sort by size keeps equal sizes by key.
    std::stable_sort(order.begin(), order.end(), [&](const Group* a, const Group* b) {
        // A group is ranked by its first visible member's size, not by its total. Groups of 300,
        // 900 and 900 bytes under keys "b", "a" and "c" come out as a, c, b.
        return items[std::size_t(a->members.front())].sizeBytes > items[std::size_t(b->members.front())].sizeBytes;
    });
    for (const Group* group : order) {
        // Smart Select sees only the members the search left visible, so a header's recoverable
        // bytes can shrink as the search narrows.
        std::vector<ClutterItem> members;
        for (int m : group->members)
            members.push_back(items[std::size_t(m)]);
        std::int64_t recoverable = 0;
        const auto picked = ormelin::storage::smartSelection(members);
        for (const auto& member : members) {
            if (picked.count(member.id))
                recoverable += member.sizeBytes;
        }
        const QString key = QString::fromStdString(group->key);
        rows.push_back({.isHeader = true,
                        .sectionKey = key,
                        .eyebrow = platform::countedText(std::int64_t(group->members.size()), "copy", "copies"),
                        .recoverableText = QStringLiteral("\u00b7 %1 recoverable").arg(ui::formatByteCount(recoverable))});
        for (int m : group->members)
            rows.push_back({.source = m, .sectionKey = key});
    }
    return rows;
}

void StashVisibleItemsModel::setSource(StashItemListModel* source, const std::set<std::string>* selection)
{
    // Drops every connection from the old source to this model, so a replaced tab can no longer
    // trigger rebuilds.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    // The selection set is only pointed to and is read again on every `data` call. It must outlive
    // this model or be replaced through another `setSource`.
    selection_ = selection;
    if (source_) {
        connect(source_, &QAbstractItemModel::modelReset, this, &StashVisibleItemsModel::rebuild);
        connect(source_, &QAbstractItemModel::rowsRemoved, this, &StashVisibleItemsModel::rebuild);
        connect(source_, &QAbstractItemModel::rowsInserted, this, &StashVisibleItemsModel::rebuild);
        connect(source_, &QAbstractItemModel::dataChanged, this, &StashVisibleItemsModel::sourceDataChanged);
    }
    rebuild();
}

void StashVisibleItemsModel::setGrouped(bool grouped)
{
    // Returning early skips a model reset, which would otherwise make the view drop its scroll
    // position and current item.
    if (grouped == grouped_)
        return;
    grouped_ = grouped;
    rebuild();
}

void StashVisibleItemsModel::setSearch(const QString& search)
{
    if (search == search_)
        return;
    search_ = search;
    rebuild();
}

void StashVisibleItemsModel::rebuild()
{
    // A full reset is used because the header rows and the grouping make an incremental insert or
    // remove hard to express.
    beginResetModel();
    const auto& items = source_ ? source_->items() : std::vector<ClutterItem>{};
    rows_ = rowsFor(items, search_, grouped_);
    // Every source item starts hidden (-1). Only the items that received a row are then mapped.
    rowOfSource_.assign(items.size(), -1);
    itemRows_.clear();
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (!rows_[row].isHeader) {
            rowOfSource_[std::size_t(rows_[row].source)] = int(row);
            // Rows are visited in ascending order, so `itemRows_` stays sorted, which the
            // `lower_bound` in `positionOfRow` relies on.
            itemRows_.push_back(int(row));
        }
    }
    endResetModel();
    // Emitted after the reset so that listeners such as `itemCount` read the new indexes.
    emit layoutRebuilt();
}

void StashVisibleItemsModel::sourceDataChanged(const QModelIndex& first, const QModelIndex& last,
                                               const QList<int>& roles)
{
    // An item measured again: its size, and a group's header and order, are others now.
    if (roles.contains(int(StashItemListModel::Role::sizeBytes))) {
        rebuild();
        return;
    }
    int low = -1, high = -1;
    // The `rowOfSource_` bound guards against a change that reports rows beyond the last rebuild's
    // item count.
    for (int s = first.row(); s <= last.row() && s < int(rowOfSource_.size()); ++s) {
        const int row = rowOfSource_[std::size_t(s)];
        if (row < 0)
            continue;
        low = low < 0 ? row : std::min(low, row);
        high = std::max(high, row);
    }
    if (low >= 0)
        emit dataChanged(index(low), index(high), {int(Role::selected)});
}

int StashVisibleItemsModel::positionOfRow(int row) const
{
    // For rows [header, item, item, header, item], `itemRows_` is [1, 2, 4]. Row 4 gives position
    // 2, and row 3 (a header) gives -1.
    const auto found = std::lower_bound(itemRows_.begin(), itemRows_.end(), row);
    return found != itemRows_.end() && *found == row ? int(found - itemRows_.begin()) : -1;
}

int StashVisibleItemsModel::rowOfPosition(int position) const
{
    return position >= 0 && std::size_t(position) < itemRows_.size() ? itemRows_[std::size_t(position)] : -1;
}

const std::string& StashVisibleItemsModel::idAt(int position) const
{
    // A static empty string gives callers a valid reference to return when the position has no
    // item.
    static const std::string none;
    const int row = rowOfPosition(position);
    if (row < 0 || !source_)
        return none;
    return source_->items()[std::size_t(rows_[std::size_t(row)].source)].id;
}

int StashVisibleItemsModel::hiddenSelectedCount() const
{
    if (!source_ || !selection_)
        return 0;
    int hidden = 0;
    const auto& items = source_->items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Depends on `rowOfSource_` having been sized by the latest rebuild to the source's
        // current item count.
        if (rowOfSource_[i] < 0 && selection_->count(items[i].id))
            ++hidden;
    }
    return hidden;
}

int StashVisibleItemsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant StashVisibleItemsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || std::size_t(index.row()) >= rows_.size())
        return {};
    const Row& row = rows_[std::size_t(index.row())];
    switch (Role(role)) {
    // Header roles are answered for every row: item rows give false or empty strings, so delegates
    // can bind to them unconditionally.
    case Role::isHeader: return row.isHeader;
    case Role::sectionKey: return row.sectionKey;
    case Role::eyebrow: return row.eyebrow;
    case Role::recoverableText: return row.recoverableText;
    default: break;
    }
    // Item roles return an invalid value for header rows and for a source index that no longer
    // exists.
    if (row.isHeader || !source_ || std::size_t(row.source) >= source_->items().size())
        return {};
    const ClutterItem& item = source_->items()[std::size_t(row.source)];
    switch (Role(role)) {
    case Role::itemId: return StashItemListModel::displayId(item.id);
    case Role::name: return ui::visibleText(clutter_row_texts::fileName(item.url));
    case Role::folder: return ui::visibleText(clutter_row_texts::folder(item.url));
    case Role::sizeText: return ui::formatByteCount(item.sizeBytes);
    case Role::ageText: return clutter_row_texts::ageText(item, now());
    case Role::symbol: return clutter_row_texts::fileSymbol(item.url, item.isDirectory);
    // With no selection set, every item reads as unselected.
    case Role::selected: return selection_ && selection_->count(item.id) > 0;
    default: return {};
    }
}

QHash<int, QByteArray> StashVisibleItemsModel::roleNames() const
{
    return {{int(Role::isHeader), "isHeader"}, {int(Role::sectionKey), "sectionKey"},
            {int(Role::eyebrow), "eyebrow"},   {int(Role::recoverableText), "recoverableText"},
            {int(Role::itemId), "itemId"},     {int(Role::name), "name"},
            {int(Role::folder), "folder"},     {int(Role::sizeText), "sizeText"},
            {int(Role::ageText), "ageText"},   {int(Role::symbol), "symbol"},
            {int(Role::selected), "selected"}};
}

}  // namespace ormelin::screens::storage
