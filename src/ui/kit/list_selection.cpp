/*
 * Works out which rows of a list are selected after a press, a toggle or a key, in two styles:
 * plain, where a press replaces the selection unless Ctrl or Meta adds to it, and checkList, where
 * every press toggles a row. The caller holds the selection and passes it in each time. The object
 * keeps only the anchor (where a Shift range starts) and the current row, both -1 after reset.
 * Results come back ascending, without duplicates, and within 0..rowCount-1.
 */
#include "ui/kit/list_selection.h"

#include <algorithm>

namespace ormelin::ui {

namespace {

// For example, {5,2,2,-1,9} with rowCount 6 gives {2,5}.
QList<int> sortedUnique(QList<int> rows, int rowCount)
{
    rows.removeIf([rowCount](int row) { return row < 0 || row >= rowCount; });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QList<int> toggled(const QList<int>& selected, int row, int rowCount)
{
    QList<int> rows = selected;
    if (rows.contains(row))
        rows.removeAll(row);
    else
        rows.append(row);
    return sortedUnique(std::move(rows), rowCount);
}

}  // namespace

// Rows kept here may repeat or fall outside the list; press passes the result through
// sortedUnique. From 7 to 3 appends 3 through 7.
QList<int> ListSelection::range(int from, int to, const QList<int>& keep) const
{
    QList<int> rows = keep;
    for (int row = std::min(from, to); row <= std::max(from, to); ++row)
        rows.append(row);
    return rows;
}

QList<int> ListSelection::press(int row, Qt::KeyboardModifiers modifiers, const QList<int>& selected, int rowCount)
{
    // A press outside the list leaves the anchor and the current row as they were.
    if (row < 0 || row >= rowCount)
        return sortedUnique(selected, rowCount);
    const bool extend = modifiers & Qt::ShiftModifier;
    const bool add = style_ == Style::checkList || (modifiers & (Qt::ControlModifier | Qt::MetaModifier));
    QList<int> rows;
    // The anchor is not moved, so repeated Shift presses grow or shrink the range from the same
    // row. A Shift press with no valid anchor falls through to the branches below, which set one.
    if (extend && anchor_ >= 0 && anchor_ < rowCount) {
        rows = range(anchor_, row, add ? selected : QList<int>{});
    } else if (add) {
        rows = toggled(selected, row, rowCount);
        anchor_ = row;
    } else {
        rows = {row};
        anchor_ = row;
    }
    current_ = row;
    return sortedUnique(std::move(rows), rowCount);
}

QList<int> ListSelection::toggle(int row, const QList<int>& selected, int rowCount)
{
    if (row < 0 || row >= rowCount)
        return sortedUnique(selected, rowCount);
    anchor_ = current_ = row;
    return toggled(selected, row, rowCount);
}

QList<int> ListSelection::selectAll(int rowCount)
{
    QList<int> rows;
    rows.reserve(rowCount);
    for (int row = 0; row < rowCount; ++row)
        rows.append(row);
    return rows;
}

QList<int> ListSelection::key(int key, Qt::KeyboardModifiers modifiers, const QList<int>& selected, int rowCount,
                              bool* handled)
{
    // This is set to true first and cleared only for keys not listed below.
    if (handled)
        *handled = true;
    const bool command = modifiers & (Qt::ControlModifier | Qt::MetaModifier);
    if (key == Qt::Key_A && command)
        return selectAll(rowCount);
    // Space toggles the current row without moving the anchor.
    if (key == Qt::Key_Space && current_ >= 0 && current_ < rowCount)
        return toggled(selected, current_, rowCount);
    int target = -1;
    const int from = current_ >= 0 && current_ < rowCount ? current_ : -1;
    switch (key) {
    // With no current row, Up goes to the last row and Down to the first: with rowCount 5, Up
    // gives 4. An empty list gives -1, which the check below catches while the key still counts as
    // handled.
    case Qt::Key_Up: target = from < 0 ? rowCount - 1 : std::max(0, from - 1); break;
    case Qt::Key_Down: target = from < 0 ? 0 : std::min(rowCount - 1, from + 1); break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = rowCount - 1; break;
    default:
        if (handled)
            *handled = false;
        return sortedUnique(selected, rowCount);
    }
    if (target < 0)
        return sortedUnique(selected, rowCount);
    const bool extend = modifiers & Qt::ShiftModifier;
    if (style_ == Style::checkList) {
        // The arrows move the current row, from where Shift then checks a range.
        if (!extend || anchor_ < 0 || anchor_ >= rowCount)
            anchor_ = extend && from >= 0 ? from : target;
        if (!extend) {
            current_ = target;
            return sortedUnique(selected, rowCount);
        }
    } else if (command && !extend) {
        current_ = target;  // moves the focus and leaves the selection
        return sortedUnique(selected, rowCount);
    }
    // Only the Shift bit is passed on. In plain style an arrow therefore selects just the target
    // row, and Shift+arrow replaces the selection with the range. In checkList style the range is
    // added to the checked rows.
    return press(target, modifiers & Qt::ShiftModifier, selected, rowCount);
}

void ListSelection::reset()
{
    anchor_ = current_ = -1;
}

}  // namespace ormelin::ui
