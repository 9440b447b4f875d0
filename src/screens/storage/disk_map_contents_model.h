#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QHash>

#include <set>
#include <vector>

#include "storage/fs_entity.h"

namespace ormelin::screens::storage {

// The explorer's contents list: the focused folder's children, largest first (equal sizes
// in listing order), each with the colour of its slice in the innermost ring, its share of
// the folder, its texts, and whether it is marked or under the pointer. Its owner tells it
// the folder and the marks.
class DiskMapContentsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum class Role {
        entityId = Qt::UserRole + 1,  // opaque text
        name,                         // display name, as ui::visibleText shows it
        isDirectory,
        symbol,       // "folder.fill" or "doc"
        sizeText,     // diskMapByteFormatter
        itemsText,    // "<leavesCount> items" for a folder, empty for a file
        share,        // of the focused folder's size (0 to 1)
        colour,       // sliceColor for ring 0 at the row's position
        marked,
        hovered,
        isPurgeable,
        canDrill,     // a folder with children
    };
    Q_ENUM(Role)

    struct Row {
        ormelin::storage::FSEntity entity;
        QString entityId;
        QString name;
        bool isDirectory = false;
        QString sizeText;
        QString itemsText;
        double share = 0;
        QColor colour;
        bool isPurgeable = false;
        bool canDrill = false;
    };

    explicit DiskMapContentsModel(QObject* parent = nullptr);

    // The rows of a folder's children, in list order.
    static std::vector<Row> rowsOf(const ormelin::storage::FSEntity& folder);

    // Lists a folder's children (none for a null folder) with these marks.
    void setFolder(const ormelin::storage::FSEntity& folder, const std::set<ormelin::storage::FSEntityId>& marks);
    // The marks changed: updates the rows whose mark flipped.
    void setMarks(const std::set<ormelin::storage::FSEntityId>& marks);
    void setHoveredId(const QString& id);

    int count() const { return int(rows_.size()); }
    const std::vector<Row>& rows() const { return rows_; }
    // The row of an entity, or -1.
    int rowOf(const QString& entityId) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    void rowChanged(int row, Role role);

    std::vector<Row> rows_;
    std::vector<bool> marked_;
    QString hoveredId_;
};

}  // namespace ormelin::screens::storage
