#pragma once

#include <QAbstractItemModel>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

#include "screens/tuneup/performance_coordinator_view_model.h"
#include "screens/tuneup/process_sort_model.h"
#include "screens/tuneup/row_list_model.h"
#include "system/process_info_item.h"

namespace ormelin::screens::tuneup {

enum class ProcessRole {
    pid = Qt::UserRole + 1,
    name,
    bundleIdentifier,  // "" without one
    rssBytes,
    rssText,
    symbol,
    quitEnabled,
    quitTint,
    quitTooltip,
};

// The process table: the snapshot's processes sorted as the user chose (resident size,
// largest first, to begin with), each row's quit button, the confirmation of a pending quit
// and the message of a quit that failed.
class ProcessListViewModel : public PerformanceCoordinatorViewModel {
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel* rows READ rows CONSTANT)
    Q_PROPERTY(int sortKey READ sortKey NOTIFY sortChanged)
    Q_PROPERTY(bool sortAscending READ sortAscending NOTIFY sortChanged)
    Q_PROPERTY(bool hasPendingQuit READ hasPendingQuit NOTIFY pendingQuitChanged)
    Q_PROPERTY(QString dialogTitle READ dialogTitle NOTIFY pendingQuitChanged)
    Q_PROPERTY(QString dialogMessage READ dialogMessage NOTIFY pendingQuitChanged)
    Q_PROPERTY(QString quitError READ quitError NOTIFY quitErrorChanged)

public:
    using Model = RowListModel<system::ProcessInfoItem, ProcessRole>;

    explicit ProcessListViewModel(QObject* parent = nullptr);

    QAbstractItemModel* rows() const { return sorted_; }
    const Model& source() const { return *source_; }
    ProcessSortModel& sorted() const { return *sorted_; }

    // The sort column: 0 name, 1 pid, 2 RSS (ProcessSortModel::Key).
    int sortKey() const { return int(sorted_->key()); }
    bool sortAscending() const { return sorted_->order() == Qt::AscendingOrder; }
    // A click on a column's header: that column, ascending; the same column again: reversed.
    Q_INVOKABLE void sortBy(int key);

    bool hasPendingQuit() const { return pending_.has_value(); }
    std::optional<system::ProcessInfoItem> pendingQuit() const { return pending_; }
    QString dialogTitle() const;
    QString dialogMessage() const;
    // A row's quit button: asks for confirmation of that process (not this program's own).
    Q_INVOKABLE void requestQuit(int pid);
    // The dialog's buttons: quit (force: kill) or cancel; both end the confirmation.
    Q_INVOKABLE void confirmQuit(bool force);
    Q_INVOKABLE void cancelQuit();

    QString quitError() const { return quitError_; }
    Q_INVOKABLE void dismissQuitError();

signals:
    void sortChanged();
    void pendingQuitChanged();
    void quitErrorChanged();

protected:
    void follow(Change change) override;

private:
    QCoro::Task<> quit(system::ProcessInfoItem process, bool force);
    void setQuitError(QString message);

    Model* source_;
    ProcessSortModel* sorted_;
    std::optional<system::ProcessInfoItem> pending_;
    QString quitError_;
};

}  // namespace ormelin::screens::tuneup
