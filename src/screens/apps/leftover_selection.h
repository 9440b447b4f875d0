#pragma once

#include <QObject>
#include <QPointer>

#include "apps/applications_coordinator.h"
#include "screens/apps/filtered_orphans_model.h"
#include "ui/kit/list_selection.h"

namespace ormelin::screens::apps {

using ormelin::apps::ApplicationsCoordinator;

// The Leftovers list's selection gestures, bound both ways to the coordinator's selected
// orphans: a click or the row's checkbox toggles the row, Ctrl-click too, Shift-click checks
// the range from the last click, Ctrl+A checks every row shown, the arrows move the current
// row and Space toggles it, Shift with the arrows checks as it goes. Rows are those the
// search leaves; selected orphans the search hides stay selected whatever is done to the
// rows shown.
class LeftoverSelection : public QObject {
    Q_OBJECT
    Q_PROPERTY(int currentRow READ currentRow NOTIFY currentRowChanged)

public:
    explicit LeftoverSelection(FilteredOrphansModel* rows, QObject* parent = nullptr);

    void setCoordinator(ApplicationsCoordinator* coordinator);

    // The row the keyboard is on; -1 for none.
    int currentRow() const;

    Q_INVOKABLE void pressRow(int row, int modifiers);
    Q_INVOKABLE void toggleRow(int row);
    Q_INVOKABLE void selectAllRows();
    // True when the key was the list's.
    Q_INVOKABLE bool keyPressed(int key, int modifiers);

signals:
    void currentRowChanged();

private:
    QList<int> selectedRows() const;
    // Selects exactly `rows` among the rows shown, keeping what the search hides.
    void select(const QList<int>& rows);
    void forget();

    FilteredOrphansModel* rows_;
    QPointer<ApplicationsCoordinator> coordinator_;
    ui::ListSelection selection_{ui::ListSelection::Style::checkList};
};

}  // namespace ormelin::screens::apps
