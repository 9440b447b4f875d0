/*
 * Orders a source model's rows by name, pid or resident size, read through settable roles, with
 * ties by pid, inside a QSortFilterProxyModel. setRoles() should come before sorting; until then
 * all three read Qt::DisplayRole.
 */
#include "screens/tuneup/process_sort_model.h"

namespace ormelin::screens::tuneup {

ProcessSortModel::ProcessSortModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    // Re-sorts as the source's data change.
    setDynamicSortFilter(true);
}

void ProcessSortModel::setRoles(int nameRole, int pidRole, int rssRole)
{
    nameRole_ = nameRole;
    pidRole_ = pidRole;
    rssRole_ = rssRole;
}

void ProcessSortModel::sortBy(Key key, Qt::SortOrder order)
{
    key_ = key;
    // sort() returns early for an unchanged column and order, so invalidate() makes a change of
    // key alone take effect.
    invalidate();
    sort(0, order);
}

bool ProcessSortModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // Pids are read first for the tie-break every key ends in.
    const qint64 leftPid = left.data(pidRole_).toLongLong();
    const qint64 rightPid = right.data(pidRole_).toLongLong();
    switch (key_) {
    case Key::Name: {
        const QString a = left.data(nameRole_).toString();
        const QString b = right.data(nameRole_).toString();
        int order = a.compare(b, Qt::CaseInsensitive);
        if (order == 0)
            order = a.compare(b, Qt::CaseSensitive);
        if (order != 0)
            return order < 0;
        break;
    }
    case Key::Rss: {
        const quint64 a = left.data(rssRole_).toULongLong();
        const quint64 b = right.data(rssRole_).toULongLong();
        if (a != b)
            return a < b;
        break;
    }
    case Key::Pid:
        break;
    }
    // Equal names or sizes, and Pid itself, fall to the pid.
    return leftPid < rightPid;
}

}  // namespace ormelin::screens::tuneup
