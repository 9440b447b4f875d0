#pragma once

#include <QAbstractListModel>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ormelin::apps {

// The part every Apps list shares: one row per record, in the order given, and an optional
// selection of record ids shown through one role.
template <typename Record>
class RecordListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    const std::vector<Record>& records() const { return records_; }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(records_.size());
    }

protected:
    // A list that keeps the order of the one shown and only lost rows (an uninstall, a move
    // to the Trash, a rescan that found what was there) changes row by row: the views keep the
    // other rows, their scroll position and the keyboard's row, and a screen reader hears of
    // the rows that went instead of a whole list made anew. Any other list replaces the rows
    // as a whole.
    void replaceRecords(std::vector<Record> records)
    {
        std::vector<bool> kept;
        if (records_.empty() || !keptInOrder(records, kept)) {
            beginResetModel();
            records_ = std::move(records);
            endResetModel();
            return;
        }
        // From the last row up, so the rows before a run keep their positions.
        for (int last = int(records_.size()) - 1; last >= 0;) {
            if (kept[std::size_t(last)]) {
                --last;
                continue;
            }
            int first = last;
            while (first > 0 && !kept[std::size_t(first - 1)])
                --first;
            beginRemoveRows({}, first, last);
            records_.erase(records_.begin() + first, records_.begin() + last + 1);
            endRemoveRows();
            last = first - 1;
        }
        // What is left holds the same records; those that changed say so.
        std::vector<bool> changed(records_.size(), false);
        for (std::size_t row = 0; row < records_.size(); ++row)
            if (!(records_[row] == records[row])) {
                records_[row] = std::move(records[row]);
                changed[row] = true;
            }
        tellChangedRows([&](std::size_t row) { return bool(changed[row]); });
    }

    // The record shown at index, or nullptr when the index is not one of this model's rows.
    const Record* recordAt(const QModelIndex& index) const
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return nullptr;
        return &records_[std::size_t(index.row())];
    }

    void replaceSelection(const std::set<std::string>& selectedIDs, int selectionRole)
    {
        if (selectedIDs == selected_)
            return;
        const std::set<std::string> before = std::exchange(selected_, selectedIDs);
        // Only the rows whose tick changes.
        tellChangedRows(
            [&](std::size_t row) {
                const std::string& id = records_[row].id;
                return before.contains(id) != selected_.contains(id);
            },
            {selectionRole});
    }

    bool isSelected(const std::string& id) const { return selected_.contains(id); }

private:
    // Tells the views of the rows for which `changed` holds, a run of neighbouring rows at a
    // time.
    template <typename Changed>
    void tellChangedRows(Changed changed, const QList<int>& roles = {})
    {
        for (std::size_t row = 0; row < records_.size();) {
            if (!changed(row)) {
                ++row;
                continue;
            }
            const std::size_t first = row;
            while (row < records_.size() && changed(row))
                ++row;
            emit dataChanged(index(int(first)), index(int(row) - 1), roles);
        }
    }

    // Whether `records` are the rows shown with some left out, in the same order, by id; then
    // `kept` says which rows stay.
    bool keptInOrder(const std::vector<Record>& records, std::vector<bool>& kept) const
    {
        kept.assign(records_.size(), false);
        std::size_t next = 0;
        for (std::size_t row = 0; row < records_.size() && next < records.size(); ++row)
            if (records_[row].id == records[next].id) {
                kept[row] = true;
                ++next;
            }
        return next == records.size();
    }

    std::vector<Record> records_;
    std::set<std::string> selected_;
};

}  // namespace ormelin::apps
