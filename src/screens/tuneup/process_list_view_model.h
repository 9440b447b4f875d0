#pragma once

#include <QAbstractItemModel>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

#include "screens/tuneup/performance_coordinator_view_model.h"
#include "screens/tuneup/process_order.h"
#include "screens/tuneup/row_list_model.h"
#include "screens/tuneup/tune_up_texts.h"
#include "system/process_info_item.h"
#include "ui/kit/confirmation_prompt.h"

namespace ormelin::screens::tuneup {

enum class ProcessRole {
    pid = Qt::UserRole + 1,
    name,              // as the user must read it (ui::visibleName)
    bundleIdentifier,  // "" without one
    hasBundleIdentifier,
    rssText,
    symbol,
    quitEnabled,
    quitTint,
    quitTooltip,
    quitName,          // the quit button's accessible name: "Quit “<name>”"
};

// What the process table asks before it acts.
enum class ProcessAction { quit };

// The process table: the snapshot's processes sorted as the user chose (resident size,
// largest first, to begin with), each row's quit button, the confirmation of a pending quit
// (quit or force quit; Cancel is the default) and the message of a quit that failed.
//
// The table is read again every few seconds while it is shown. A process is one row for as
// long as it runs (known by its id and start time): a new reading moves the rows into the
// new order, inserts the processes that started and removes those that ended, and reports
// only the roles that changed, so the view keeps its rows and a screen reader hears nothing
// of what did not change.
class ProcessListViewModel : public ormelin::screens::tuneup::PerformanceCoordinatorViewModel {
    Q_OBJECT
    Q_PROPERTY(ormelin::screens::tuneup::ProcessListTexts texts READ texts CONSTANT)
    Q_PROPERTY(QAbstractItemModel* rows READ rows CONSTANT)
    Q_PROPERTY(ormelin::screens::tuneup::ProcessOrder::Key sortKey READ sortKey NOTIFY sortChanged)
    Q_PROPERTY(bool sortAscending READ sortAscending NOTIFY sortChanged)
    Q_PROPERTY(ormelin::ui::ConfirmationPrompt* prompt READ prompt CONSTANT)
    Q_PROPERTY(bool showsQuitError READ showsQuitError NOTIFY quitErrorChanged)
    Q_PROPERTY(QString quitError READ quitError NOTIFY quitErrorChanged)

public:
    using Model = RowListModel<system::ProcessInfoItem, ProcessRole>;

    explicit ProcessListViewModel(QObject* parent = nullptr);

    ProcessListTexts texts() const { return processListTexts(); }
    // The rows as the table shows them, in its order.
    QAbstractItemModel* rows() const { return rows_; }

    ProcessOrder::Key sortKey() const { return order_->key(); }
    bool sortAscending() const { return order_->order() == Qt::AscendingOrder; }
    // A click on a column's header: that column, ascending; the same column again: reversed.
    Q_INVOKABLE void sortBy(ormelin::screens::tuneup::ProcessOrder::Key key);
    // "Sorted by RSS, descending: firefox first", as said after a sort (and taken back, if
    // not heard yet, once the table starts over).
    QString sortText() const;
    // The table as it is shown first: by resident size, largest first, nothing asked.
    void startOver();

    // The quit confirmation: "Quit <name>?" over "pid <id>", with "Quit (SIGTERM)", "Force
    // Quit" (SIGKILL) and "Cancel" (the default: the question ends a process).
    ui::ConfirmationPrompt* prompt() const { return prompt_; }
    // A row's quit (its button, or Space or Enter on the row): asks for confirmation of that
    // process; for one that cannot be quit from here (this program's own, the system's first
    // process, another user's), says why instead.
    Q_INVOKABLE void requestQuit(int pid);
    // Where the process with this id stands in the table now; -1 when it is not listed. The
    // table keeps the keyboard on a process while a refresh reorders the rows.
    Q_INVOKABLE int rowOfProcess(int pid) const;
    // The id of the process in that row of the table; -1 outside the table.
    Q_INVOKABLE int pidAtRow(int row) const;

    bool showsQuitError() const { return !quitError_.isEmpty(); }
    QString quitError() const { return quitError_; }
    Q_INVOKABLE void dismissQuitError();

signals:
    void sortChanged();
    void quitErrorChanged();

protected:
    void follow(Change change) override;

private:
    QCoro::Task<> quit(system::ProcessInfoItem process, bool force);
    void setQuitError(QString message);
    // Shows the last reading's processes in the table's order.
    void showProcesses();

    std::vector<system::ProcessInfoItem> processes_;  // as last read, in no order
    Model* rows_;
    ProcessOrder* order_;
    ui::ConfirmationPrompt* prompt_;
    QString quitError_;
};

}  // namespace ormelin::screens::tuneup
