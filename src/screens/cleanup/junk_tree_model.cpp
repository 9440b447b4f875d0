/*
 * Presents a forest of junk nodes as a flat QML list with depths, expanding and collapsing rows in
 * place. setNodes flattens the visible rows, each holding a raw pointer into a node vector watched
 * through a weak pointer. It keeps the expanded set only for nodes still shown. data reads through
 * nodeAt, which returns null once that vector is gone. Row taps toggle expansion; checkbox taps go
 * out as toggleRequested.
 */
#include "screens/cleanup/junk_tree_model.h"

#include "screens/cleanup/junk_row.h"
#include "ui/kit/byte_count_formatter.h"

#include <utility>

namespace ormelin::screens::cleanup {

JunkTreeModel::JunkTreeModel(QObject* parent) : QAbstractListModel(parent)
{
}

void JunkTreeModel::setNodes(const std::vector<JunkNode>& nodes)
{
    // The inner setNodes resets copy_, so the copy is stored only after it returns; until then the
    // local shared pointer keeps alive what the weak pointer watches.
    auto copy = std::make_shared<const std::vector<JunkNode>>(nodes);
    setNodes(std::weak_ptr<const std::vector<JunkNode>>(copy));
    copy_ = std::move(copy);
}

void JunkTreeModel::setNodes(std::weak_ptr<const std::vector<JunkNode>> watched)
{
    // Held locked for the whole rebuild so the node pointers taken below stay valid while rows are
    // built.
    const auto nodes = watched.lock();
    // The new rows are built in the spare list, whose memory is reused from one change to
    // the next rather than asked anew.
    auto& rows = spare_;
    rows.clear();
    // Filled by appendRows with only the expanded nodes still reached, so ids that vanished or
    // lost an expanded parent drop out of expanded_.
    QSet<QUuid> stillExpanded;
    if (nodes)
        for (const auto& node : *nodes)
            appendRows(node, 0, rows, stillExpanded);

    bool sameRows = rows.size() == rows_.size();
    for (std::size_t i = 0; sameRows && i < rows.size(); ++i)
        sameRows = rows[i].id == rows_[i].id;

    if (sameRows) {
        // Same rows in the same places (a change of the selection): update them in place,
        // so the view keeps its delegates and its scroll position.
        nodes_ = std::move(watched);
        copy_.reset();
        rows_.swap(rows);
        expanded_ = std::move(stillExpanded);
        if (!rows_.empty())
            emit dataChanged(index(0), index(int(rows_.size()) - 1));
        return;
    }
    // A reset can be needed at equal size when ids moved; countChanged fires only when the size
    // differs.
    const bool countChanges = rows.size() != rows_.size();
    beginResetModel();
    nodes_ = std::move(watched);
    copy_.reset();
    rows_.swap(rows);
    expanded_ = std::move(stillExpanded);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

void JunkTreeModel::clear()
{
    setNodes(std::weak_ptr<const std::vector<JunkNode>>());
}

void JunkTreeModel::appendRows(const JunkNode& node, int depth, std::vector<Row>& rows,
                               QSet<QUuid>& stillExpanded) const
{
    // Every node reached gets a row; its children follow only if it was expanded before this
    // rebuild.
    rows.push_back({&node, node.id, depth});
    if (node.isLeaf() || !expanded_.contains(node.id))
        return;
    stillExpanded.insert(node.id);
    for (const auto& child : node.children)
        appendRows(child, depth + 1, rows, stillExpanded);
}

int JunkTreeModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : int(rows_.size());
}

const JunkNode* JunkTreeModel::nodeAt(int row) const
{
    // Once the watched vector has expired, the row pointers would dangle, so every row then reads
    // as having no node.
    if (row < 0 || row >= int(rows_.size()) || nodes_.expired())
        return nullptr;
    return rows_[std::size_t(row)].node;
}

bool JunkTreeModel::isExpanded(int row) const
{
    return row >= 0 && row < int(rows_.size()) && expanded_.contains(rows_[std::size_t(row)].id);
}

QVariant JunkTreeModel::data(const QModelIndex& index, int role) const
{
    const JunkNode* node = index.isValid() ? nodeAt(index.row()) : nullptr;
    if (!node)
        return {};
    switch (Role(role)) {
    case Role::nodeId: return node->id.toString(QUuid::WithoutBraces);
    // Depth is 0 for top-level nodes and one more per level, for indenting.
    case Role::depth: return rows_[std::size_t(index.row())].depth;
    case Role::displayName: return shownName(*node);
    case Role::secondLine: return secondLine(*node).value_or(QString());
    case Role::sizeText: return ui::formatByteCount(node->totalBytes());
    case Role::checkboxSymbol: return checkboxLook(*node).symbol;
    case Role::checkboxTint: return checkboxLook(*node).tint;
    case Role::excluded: return node->isExcludedByRule;
    case Role::kindSymbol: return kindSymbol(node->kind);
    case Role::bundleID: return node->bundleID ? QString::fromStdString(*node->bundleID) : QString();
    case Role::hasChildren: return !node->isLeaf();
    case Role::expanded: return isExpanded(index.row());
    case Role::chevronSymbol:
        return node->isLeaf() ? QString() : QString(isExpanded(index.row()) ? "chevron.down" : "chevron.right");
    case Role::askTitle: return rowContext(*node).title;
    case Role::askBrief: return rowContext(*node).systemBrief;
    case Role::askPrompt: return rowPrompt();
    case Role::checkState: return int(checkState(node->selectionState()));
    }
    return {};
}

QHash<int, QByteArray> JunkTreeModel::roleNames() const
{
    return {
        {int(Role::nodeId), "nodeId"},
        {int(Role::depth), "depth"},
        {int(Role::displayName), "displayName"},
        {int(Role::secondLine), "secondLine"},
        {int(Role::sizeText), "sizeText"},
        {int(Role::checkboxSymbol), "checkboxSymbol"},
        {int(Role::checkboxTint), "checkboxTint"},
        {int(Role::excluded), "excluded"},
        {int(Role::kindSymbol), "kindSymbol"},
        {int(Role::bundleID), "bundleID"},
        {int(Role::hasChildren), "hasChildren"},
        {int(Role::expanded), "expanded"},
        {int(Role::chevronSymbol), "chevronSymbol"},
        {int(Role::askTitle), "askTitle"},
        {int(Role::askBrief), "askBrief"},
        {int(Role::askPrompt), "askPrompt"},
        {int(Role::checkState), "checkState"},
    };
}

void JunkTreeModel::tapRow(int row)
{
    const JunkNode* node = nodeAt(row);
    // Leaves and rows out of range ignore a tap.
    if (!node || node->isLeaf())
        return;
    if (isExpanded(row))
        collapse(row);
    else
        expand(row);
}

void JunkTreeModel::tapCheckbox(int row)
{
    const JunkNode* node = nodeAt(row);
    if (!node)
        return;
    // An excluded node yields no request. Nothing here changes the selection; it only emits the
    // request.
    if (auto selected = checkboxRequest(*node))
        emit toggleRequested(node->id, *selected);
}

void JunkTreeModel::expand(int row)
{
    const Row parent = rows_[std::size_t(row)];
    const JunkNode* node = parent.node;
    const int count = int(node->children.size());
    expanded_.insert(parent.id);
    beginInsertRows({}, row + 1, row + count);
    // Inserts count copies of the parent row to make room, then overwrites each with a child one
    // level deeper; only direct children are inserted.
    rows_.insert(rows_.begin() + row + 1, std::size_t(count), parent);
    for (int i = 0; i < count; ++i) {
        const auto& child = node->children[std::size_t(i)];
        rows_[std::size_t(row + 1 + i)] = {&child, child.id, parent.depth + 1};
    }
    endInsertRows();
    // The parent row's chevron and expanded roles change too.
    emit dataChanged(index(row), index(row));
    emit countChanged();
}

void JunkTreeModel::collapse(int row)
{
    const int depth = rows_[std::size_t(row)].depth;
    int last = row;
    // The block under a row ends at the first row no deeper than it. With row 2 at depth 0, rows 3
    // to 5 deeper and row 6 at depth 0, last is 5.
    while (last + 1 < int(rows_.size()) && rows_[std::size_t(last + 1)].depth > depth)
        ++last;
    // Collapsing forgets how the rows below were expanded.
    for (int i = row; i <= last; ++i)
        expanded_.remove(rows_[std::size_t(i)].id);
    // A row without visible children still gets dataChanged below, so its chevron redraws.
    if (last > row) {
        beginRemoveRows({}, row + 1, last);
        rows_.erase(rows_.begin() + row + 1, rows_.begin() + last + 1);
        endRemoveRows();
        emit countChanged();
    }
    emit dataChanged(index(row), index(row));
}

}  // namespace ormelin::screens::cleanup
