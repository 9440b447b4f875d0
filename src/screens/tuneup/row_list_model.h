#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>

#include <functional>
#include <utility>
#include <vector>

namespace ormelin::screens::tuneup {

// A list model of presentation rows for the Tune Up lists: one Row per line, roles from an
// enum class (numbered from Qt::UserRole) with their QML names, and a reader that gives a
// role's value for a row. A new list that equals the shown one changes nothing; one of the
// same length updates the rows in place; any other replaces them.
template <typename Row, typename Role>
class RowListModel : public QAbstractListModel {
public:
    using Reader = std::function<QVariant(const Row&, Role)>;

    RowListModel(QHash<int, QByteArray> roleNames, Reader read, QObject* parent = nullptr)
        : QAbstractListModel(parent), roleNames_(std::move(roleNames)), read_(std::move(read))
    {
    }

    const std::vector<Row>& rows() const { return rows_; }

    // The row at a position, or nullptr outside the list.
    const Row* rowAt(int row) const
    {
        return row >= 0 && std::size_t(row) < rows_.size() ? &rows_[std::size_t(row)] : nullptr;
    }

    void replace(std::vector<Row> rows)
    {
        if (rows == rows_)
            return;
        if (rows.size() == rows_.size()) {
            rows_ = std::move(rows);
            emit dataChanged(index(0), index(int(rows_.size()) - 1));
            return;
        }
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
            !roleNames_.contains(role))
            return {};
        return read_(rows_[std::size_t(index.row())], Role(role));
    }

    QHash<int, QByteArray> roleNames() const override { return roleNames_; }

private:
    QHash<int, QByteArray> roleNames_;
    Reader read_;
    std::vector<Row> rows_;
};

}  // namespace ormelin::screens::tuneup
