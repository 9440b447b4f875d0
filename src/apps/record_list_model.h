#pragma once

#include <QAbstractListModel>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ormelin::apps {

// The part every Apps list shares: one row per record, in the order given, replaced as a
// whole, and an optional selection of record ids shown through one role.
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
    void replaceRecords(std::vector<Record> records)
    {
        beginResetModel();
        records_ = std::move(records);
        endResetModel();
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
        selected_ = selectedIDs;
        if (!records_.empty())
            emit dataChanged(index(0), index(int(records_.size()) - 1), {selectionRole});
    }

    bool isSelected(const std::string& id) const { return selected_.contains(id); }

private:
    std::vector<Record> records_;
    std::set<std::string> selected_;
};

}  // namespace ormelin::apps
