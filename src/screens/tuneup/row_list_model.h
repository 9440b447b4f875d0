#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace ormelin::screens::tuneup {

// A list model of presentation rows for the Tune Up lists: one Row per line, roles from an
// enum class (numbered from Qt::UserRole) with their QML names, and a reader that gives a
// role's value for a row.
//
// replace() takes a new list by position: one that equals the shown one changes nothing; one
// of the same length updates the rows in place; any other replaces them.
//
// update() takes a new list by identity (a key of each row), so a view keeps the items it
// made for the rows that stay and a screen reader hears only what changed: rows whose key
// left are removed, rows that came are inserted, rows that stay are moved into the new order
// (as few as can be) and report the roles whose values changed, and nothing else. A list
// read again that shows the same thing sends no signal at all.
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

    // Brings the list to `rows`, in their order, row by row; `keyOf(row)` tells which row of
    // the new list is which of the shown one (keys are unique within a list).
    template <typename KeyOf>
    void update(std::vector<Row> rows, KeyOf keyOf)
    {
        using Key = std::decay_t<decltype(keyOf(std::declval<const Row&>()))>;
        const auto positionIn = [&](const std::vector<Row>& list, const Key& key) -> int {
            for (std::size_t at = 0; at < list.size(); ++at)
                if (keyOf(list[at]) == key)
                    return int(at);
            return -1;
        };

        // The rows that left, from the end, a run of neighbours at a time.
        for (int last = int(rows_.size()) - 1; last >= 0;) {
            if (positionIn(rows, keyOf(rows_[std::size_t(last)])) >= 0) {
                --last;
                continue;
            }
            int first = last;
            while (first > 0 && positionIn(rows, keyOf(rows_[std::size_t(first - 1)])) < 0)
                --first;
            beginRemoveRows({}, first, last);
            rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
            endRemoveRows();
            last = first - 1;
        }

        // The rows that stay in the longest run that is already in the new order stay put;
        // each other row is moved, and each new one inserted, just after the row the new list
        // puts before it.
        std::vector<int> targets;  // of the rows that stay, in their present order
        for (const Row& row : rows_)
            targets.push_back(positionIn(rows, keyOf(row)));
        const std::vector<bool> staying = inLongestRisingRun(targets);
        std::vector<Key> settled;  // the keys that need no move
        for (std::size_t at = 0; at < rows_.size(); ++at)
            if (staying[at])
                settled.push_back(keyOf(rows_[at]));

        for (std::size_t target = 0; target < rows.size(); ++target) {
            const Key key = keyOf(rows[target]);
            const int after = target == 0 ? -1 : positionIn(rows_, keyOf(rows[target - 1]));
            const int destination = after + 1;
            const int now = positionIn(rows_, key);
            if (now < 0) {
                beginInsertRows({}, destination, destination);
                rows_.insert(rows_.begin() + destination, rows[target]);
                endInsertRows();
                continue;
            }
            if (std::find(settled.begin(), settled.end(), key) != settled.end() || now == destination)
                continue;
            beginMoveRows({}, now, now, {}, destination);
            Row moving = std::move(rows_[std::size_t(now)]);
            rows_.erase(rows_.begin() + now);
            rows_.insert(rows_.begin() + (now < destination ? destination - 1 : destination), std::move(moving));
            endMoveRows();
        }

        // The rows that stayed, in the new order now: each says which of its roles changed.
        for (std::size_t at = 0; at < rows.size(); ++at) {
            QList<int> changed;
            for (auto role = roleNames_.keyBegin(); role != roleNames_.keyEnd(); ++role)
                if (read_(rows_[at], Role(*role)) != read_(rows[at], Role(*role)))
                    changed << *role;
            rows_[at] = std::move(rows[at]);
            if (!changed.isEmpty()) {
                std::sort(changed.begin(), changed.end());
                emit dataChanged(index(int(at)), index(int(at)), changed);
            }
        }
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
    // Which of `values` (distinct) belong to one longest subsequence that rises.
    static std::vector<bool> inLongestRisingRun(const std::vector<int>& values)
    {
        std::vector<int> tails;        // positions in `values`: the end of the best run of each length
        std::vector<int> before(values.size(), -1);
        for (std::size_t at = 0; at < values.size(); ++at) {
            const auto place = std::lower_bound(tails.begin(), tails.end(), values[at],
                                                [&](int position, int value) { return values[std::size_t(position)] < value; });
            if (place != tails.begin())
                before[at] = *std::prev(place);
            if (place == tails.end())
                tails.push_back(int(at));
            else
                *place = int(at);
        }
        std::vector<bool> inRun(values.size(), false);
        for (int at = tails.empty() ? -1 : tails.back(); at >= 0; at = before[std::size_t(at)])
            inRun[std::size_t(at)] = true;
        return inRun;
    }

    QHash<int, QByteArray> roleNames_;
    Reader read_;
    std::vector<Row> rows_;
};

}  // namespace ormelin::screens::tuneup
