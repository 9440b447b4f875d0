#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QUuid>

#include <memory>
#include <vector>

#include "cleanup/engine/junk_node.h"

namespace ormelin::screens::cleanup {

using ormelin::cleanup::JunkNode;

// The review screen's tree of one category as a flat list: every top-level node, and below
// an expanded node its children, one level deeper. Expansion is the view's own state, kept
// by node id: it survives a new copy of the tree in which the same ids come back (a change
// of the selection), and is forgotten for a node that leaves the tree or whose parent is
// collapsed. A new scan brings new ids, so its tree starts collapsed. The model can watch
// nodes that another holds rather than copy them, and a row points at its node, so a
// category of a hundred thousand items costs its rows a few megabytes, and opening a node
// adds rows for its children only.
class JunkTreeModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum class Role {
        nodeId = Qt::UserRole + 1,
        depth,
        displayName,
        secondLine,      // bundle identifier under the name, or empty
        sizeText,
        checkboxSymbol,
        checkboxTint,    // palette name
        excluded,
        kindSymbol,
        bundleID,        // for the application icon; empty when none
        hasChildren,
        expanded,
        chevronSymbol,   // empty for a leaf
        askTitle,
        askBrief,
        askPrompt,
        checkState,      // Qt::CheckState of the node's selection
    };
    Q_ENUM(Role)

    explicit JunkTreeModel(QObject* parent = nullptr);

    // Takes a copy of the category's top-level nodes (none: an empty list).
    void setNodes(const std::vector<JunkNode>& nodes);
    // Watches them instead, without keeping them alive: once their holder lets them go, the
    // rows show nothing until the next call. Call again after every change of the nodes.
    void setNodes(std::weak_ptr<const std::vector<JunkNode>> nodes);
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The node shown in the row, or null.
    const JunkNode* nodeAt(int row) const;
    bool isExpanded(int row) const;

    // A tap on the row line: expands or collapses a node with children, nothing for a leaf.
    Q_INVOKABLE void tapRow(int row);
    // A tap on the checkbox: asks for the node's new selection unless it is excluded by a rule.
    Q_INVOKABLE void tapCheckbox(int row);

signals:
    void countChanged();
    // The selection a checkbox tap asks for; the screen hands it to the state holder.
    void toggleRequested(const QUuid& id, bool selected);

private:
    struct Row {
        const JunkNode* node;  // in the watched nodes; read only while they live
        QUuid id;
        int depth;             // 0 for a top-level node
    };
    void appendRows(const JunkNode& node, int depth, std::vector<Row>& rows, QSet<QUuid>& stillExpanded) const;
    void expand(int row);
    void collapse(int row);

    std::shared_ptr<const std::vector<JunkNode>> copy_;  // nodes given by value
    std::weak_ptr<const std::vector<JunkNode>> nodes_;
    std::vector<Row> rows_;
    std::vector<Row> spare_;  // the rows before the last change, kept for their memory
    QSet<QUuid> expanded_;
};

}  // namespace ormelin::screens::cleanup
