/*
 * Turns list gestures into changes of the coordinator's set of selected orphan IDs. Each gesture
 * asks the ListSelection for the rows that should end up checked, and select() writes that back as
 * IDs, adding the chosen rows and dropping the unchosen ones among the rows shown, so IDs the
 * search hides are never touched. The checked state lives only in the coordinator; selectedRows()
 * reads it back row by row on every call. Any reset, relayout, insertion or removal in the
 * filtered model drops the keyboard position and the range anchor.
 */
#include "screens/apps/leftover_selection.h"

#include <vector>

#include "ui/kit/announcer.h"

namespace ormelin::screens::apps {

LeftoverSelection::LeftoverSelection(FilteredOrphansModel* rows, QObject* parent) : QObject(parent), rows_(rows)
{
    // Positions mean other orphans once the list is searched or rebuilt.
    connect(rows_, &QAbstractItemModel::modelReset, this, &LeftoverSelection::forget);
    connect(rows_, &QAbstractItemModel::layoutChanged, this, &LeftoverSelection::forget);
    connect(rows_, &QAbstractItemModel::rowsInserted, this, &LeftoverSelection::forget);
    connect(rows_, &QAbstractItemModel::rowsRemoved, this, &LeftoverSelection::forget);
}

void LeftoverSelection::setCoordinator(ApplicationsCoordinator* coordinator)
{
    coordinator_ = coordinator;
    // A different coordinator holds a different selection, so the cursor and anchor from the old
    // one mean nothing here.
    forget();
}

int LeftoverSelection::currentRow() const
{
    const int row = selection_.current();
    // A cursor left at or past the end of the list counts as none.
    return row < rows_->rowCount() ? row : -1;
}

QList<int> LeftoverSelection::selectedRows() const
{
    QList<int> rows;
    if (!coordinator_)
        return rows;
    const auto& selected = coordinator_->selectedOrphanIDs();
    for (int row = 0; row < rows_->rowCount(); ++row)
        if (selected.contains(rows_->orphanAt(row).id))
            rows.append(row);
    return rows;
}

void LeftoverSelection::select(const QList<int>& rows)
{
    if (!coordinator_)
        return;
    // The rows' new state, as a screen reader hears it.
    const int current = currentRow();
    // Built before the coordinator is changed, because it compares the rows checked now with the
    // rows about to be checked.
    const QString said = ui::checkedRowsText(
        selectedRows(), rows, current,
        current < 0 ? QString() : rows_->index(current, 0).data(int(FilteredOrphansModel::Role::title)).toString(),
        "leftover", "leftovers");
    std::vector<bool> chosen(std::size_t(rows_->rowCount()), false);
    for (int row : rows)
        chosen[std::size_t(row)] = true;  // ListSelection gives rows of the list only
    // Starts from the whole selection, hidden orphans included, and only adds or drops the IDs of
    // rows shown. For example, with hidden orphan X selected, selecting rows {0} keeps X, checks
    // row 0 and unchecks every other shown row.
    auto ids = coordinator_->selectedOrphanIDs();
    for (int row = 0; row < rows_->rowCount(); ++row) {
        const auto& id = rows_->orphanAt(row).id;
        if (chosen[std::size_t(row)])
            ids.insert(id);
        else
            ids.erase(id);
    }
    coordinator_->setSelectedOrphanIDs(std::move(ids));
    // Emitted on every selection because the gesture may also have moved the cursor.
    emit currentRowChanged();
    ui::announce(this, said);
}

void LeftoverSelection::pressRow(int row, int modifiers)
{
    select(selection_.press(row, Qt::KeyboardModifiers(modifiers), selectedRows(), rows_->rowCount()));
}

void LeftoverSelection::toggleRow(int row)
{
    select(selection_.toggle(row, selectedRows(), rows_->rowCount()));
}

void LeftoverSelection::selectAllRows()
{
    select(selection_.selectAll(rows_->rowCount()));
}

bool LeftoverSelection::keyPressed(int key, int modifiers)
{
    bool handled = false;
    const int before = selection_.current();
    const auto rows = selection_.key(key, Qt::KeyboardModifiers(modifiers), selectedRows(), rows_->rowCount(), &handled);
    // An unhandled key, such as a plain arrow, may still move the cursor without changing any
    // check; only then is the cursor change signalled.
    if (handled)
        select(rows);
    else if (selection_.current() != before)
        emit currentRowChanged();
    return handled;
}

void LeftoverSelection::forget()
{
    // Clears the cursor and the anchor of Shift ranges; the coordinator's selected IDs stay as
    // they are.
    selection_.reset();
    emit currentRowChanged();
}

}  // namespace ormelin::screens::apps
