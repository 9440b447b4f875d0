/*
 * Lists one folder's children, sorted by size, as rows for the Disk Map explorer. setFolder
 * rebuilds every row inside a model reset and records which rows are marked. setMarks and
 * setHoveredId then touch single rows through dataChanged for only the role that changed, so the
 * view keeps its delegates. Texts, share and colour are computed once per folder in rowsOf, while
 * the marked and hovered states live outside the rows so they can change without a rebuild.
 */
#include "screens/storage/disk_map_contents_model.h"

#include <algorithm>

#include "platform/counted_text.h"
#include "screens/storage/disk_map_byte_formatter.h"
#include "screens/storage/sunburst_layout.h"
#include "ui/kit/visible_text.h"

namespace ormelin::screens::storage {

DiskMapContentsModel::DiskMapContentsModel(QObject* parent) : QAbstractListModel(parent) {}

std::vector<DiskMapContentsModel::Row> DiskMapContentsModel::rowsOf(const ormelin::storage::FSEntity& folder)
{
    std::vector<Row> rows;
    // A null folder gives no rows.
    if (!folder)
        return rows;
    auto children = folder.children();
    sortedBySize(children);
    // Dividing by 1 for a zero-size folder avoids a division by zero; otherwise e.g. a 400 MB
    // child of a 1 GB folder gets share 0.4.
    const double total = folder.size() > 0 ? double(folder.size()) : 1.0;
    rows.reserve(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        const auto& child = children[i];
        const bool isDirectory = child.isDirectory();
        const auto items = std::int64_t(child.leavesCount());
        // The colour takes the row's index after sorting, so the same position gets the same
        // colour from folder to folder.
        rows.push_back({.entity = child,
                        .entityId = child.id().toString(),
                        .name = ui::visibleText(child.displayName()),
                        .isDirectory = isDirectory,
                        .sizeText = diskMapByteFormatter(std::int64_t(child.size())),
                        .itemsText = isDirectory ? platform::countedText(items, "item", "items") : QString(),
                        .share = double(child.size()) / total,
                        .colour = sliceColor(isDirectory, 0, int(i)),
                        .isPurgeable = child.isPurgeable(),
                        .canDrill = isDirectory && child.hasChildren()});
    }
    return rows;
}

void DiskMapContentsModel::setFolder(const ormelin::storage::FSEntity& folder,
                                     const std::set<ormelin::storage::FSEntityId>& marks)
{
    beginResetModel();
    rows_ = rowsOf(folder);
    // marked_ runs parallel to rows_ and must match its length; setMarks and data index both by
    // row, so both are rebuilt inside the same reset.
    marked_.assign(rows_.size(), false);
    for (std::size_t i = 0; i < rows_.size(); ++i)
        marked_[i] = marks.count(rows_[i].entity.id()) > 0;
    endResetModel();
    // countChanged is sent only after the reset has ended, so readers of the count see the new
    // rows.
    emit countChanged();
}

void DiskMapContentsModel::setMarks(const std::set<ormelin::storage::FSEntityId>& marks)
{
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const bool marked = marks.count(rows_[i].entity.id()) > 0;
        // Only rows whose mark flipped send dataChanged, and only for the marked role.
        if (marked != marked_[i]) {
            marked_[i] = marked;
            rowChanged(int(i), Role::marked);
        }
    }
}

void DiskMapContentsModel::setHoveredId(const QString& id)
{
    if (id == hoveredId_)
        return;
    // Both the old and the new row are signalled, so one loses the highlight as the other gains
    // it; an id not in the list, or empty, gives -1 and is skipped.
    const int before = rowOf(hoveredId_);
    hoveredId_ = id;
    const int after = rowOf(hoveredId_);
    if (before >= 0)
        rowChanged(before, Role::hovered);
    if (after >= 0)
        rowChanged(after, Role::hovered);
}

void DiskMapContentsModel::rowChanged(int row, Role role)
{
    const auto at = index(row);
    emit dataChanged(at, at, {int(role)});
}

int DiskMapContentsModel::rowOf(const QString& entityId) const
{
    if (entityId.isEmpty())
        return -1;
    // A linear search over the rows on each call.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].entityId == entityId)
            return int(i);
    }
    return -1;
}

int DiskMapContentsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant DiskMapContentsModel::data(const QModelIndex& index, int role) const
{
    // Indexes from another model state or out of range give an invalid QVariant.
    if (!index.isValid() || index.row() < 0 || std::size_t(index.row()) >= rows_.size())
        return {};
    const Row& row = rows_[std::size_t(index.row())];
    switch (Role(role)) {
    case Role::entityId: return row.entityId;
    case Role::name: return row.name;
    case Role::isDirectory: return row.isDirectory;
    // The symbol tells only folder from file here.
    case Role::symbol: return row.isDirectory ? QStringLiteral("folder.fill") : QStringLiteral("doc");
    case Role::sizeText: return row.sizeText;
    case Role::itemsText: return row.itemsText;
    case Role::share: return row.share;
    case Role::colour: return row.colour;
    case Role::marked: return bool(marked_[std::size_t(index.row())]);
    // An empty hovered id matches no row, even a row whose id is empty.
    case Role::hovered: return !hoveredId_.isEmpty() && row.entityId == hoveredId_;
    case Role::isPurgeable: return row.isPurgeable;
    case Role::canDrill: return row.canDrill;
    }
    // A role outside the enum gives an invalid QVariant.
    return {};
}

QHash<int, QByteArray> DiskMapContentsModel::roleNames() const
{
    return {{int(Role::entityId), "entityId"},       {int(Role::name), "name"},
            {int(Role::isDirectory), "isDirectory"}, {int(Role::symbol), "symbol"},
            {int(Role::sizeText), "sizeText"},       {int(Role::itemsText), "itemsText"},
            {int(Role::share), "share"},             {int(Role::colour), "colour"},
            {int(Role::marked), "marked"},           {int(Role::hovered), "hovered"},
            {int(Role::isPurgeable), "isPurgeable"}, {int(Role::canDrill), "canDrill"}};
}

}  // namespace ormelin::screens::storage
