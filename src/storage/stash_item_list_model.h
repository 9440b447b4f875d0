#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QString>

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "storage/clutter_item.h"

namespace ormelin::storage {

// The Stash list on screen: the items of one category with their selection. It follows the
// coordinator's changes piece by piece, so a view redraws only what changed: a selection
// change updates the rows whose selection flipped, a move to the Trash removes the rows that
// went (many scattered removals at once reset the list instead, which a view handles faster
// than thousands of single removals). Selected count and bytes are kept up to date as rows
// and selection change, never recounted per read.
class StashItemListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum class Role {
        id = Qt::UserRole + 1,  // opaque text: displayId of the item's id
        name,                   // the file name, for display
        path,                   // the whole path, for display
        sizeBytes,              // qint64
        modified,               // QDateTime, or nothing
        lastAccessed,           // QDateTime, or nothing
        groupKey,               // text; empty when the item has none
        selected,               // bool
    };
    Q_ENUM(Role)

    // More scattered removals than this at once reset the list instead.
    static constexpr std::size_t maxRemovalRuns = 64;

    // `selection` is the coordinator's set of selected ids; it must outlive the model.
    explicit StashItemListModel(const std::set<std::string>& selection, QObject* parent = nullptr);

    // An item's id as an opaque text for the screens (percent-encoded bytes), and back.
    static QString displayId(const std::string& id);
    static std::string idOfDisplayId(const QString& displayId);

    int count() const { return int(rows_.size()); }
    const std::vector<ClutterItem>& items() const { return rows_; }
    // Rows whose id is selected, and the sum of their sizeBytes.
    int selectedCount() const { return selectedCount_; }
    std::int64_t selectedBytes() const { return selectedBytes_; }

    // Shows another list (a new tab or new results).
    void setItems(std::vector<ClutterItem> items);
    // The selection changed for these ids (sorted, no repeats): updates their rows.
    void selectionFlipped(const std::vector<std::string>& ids);
    // `now` is the list shown minus some items, the rest in their order: removes the others.
    void keepOnly(const std::vector<ClutterItem>& now);
    // Items measured again: each row of one of these ids takes its new size (rows stay where
    // they are).
    void updateSizes(const std::unordered_map<std::string, std::int64_t>& sizes);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void reindex();
    void recountSelection();

    const std::set<std::string>& selection_;
    std::vector<ClutterItem> rows_;
    std::unordered_map<std::string, std::vector<int>> rowsById_;
    int selectedCount_ = 0;
    std::int64_t selectedBytes_ = 0;
};

}  // namespace ormelin::storage
