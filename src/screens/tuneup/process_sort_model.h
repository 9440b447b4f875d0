#pragma once

#include <QSortFilterProxyModel>

namespace ormelin::screens::tuneup {

// The process table's order over the list of processes: by name as text (case folded
// first, then exact), by process id as a number or by resident size as a number, ascending
// or descending; ties go by process id, so the order never depends on the list's.
class ProcessSortModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    enum class Key { Name, Pid, Rss };
    Q_ENUM(Key)

    explicit ProcessSortModel(QObject* parent = nullptr);

    Key key() const { return key_; }
    Qt::SortOrder order() const { return sortOrder(); }
    void sortBy(Key key, Qt::SortOrder order);

    // The source's roles for the three keys; set once by the view model.
    void setRoles(int nameRole, int pidRole, int rssRole);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    Key key_ = Key::Rss;
    int nameRole_ = Qt::DisplayRole;
    int pidRole_ = Qt::DisplayRole;
    int rssRole_ = Qt::DisplayRole;
};

}  // namespace ormelin::screens::tuneup
