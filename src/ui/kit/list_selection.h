#pragma once

#include <Qt>
#include <QList>

namespace ormelin::ui {

// How presses and keys change the selection of a list, as the desktop's lists do:
//   click               the row alone
//   Ctrl-click          toggles the row (a row's checkbox does the same)
//   Shift-click         the range from the anchor to the row; with Ctrl, added to the rest
//   Ctrl+A              every row
//   Up/Down, Home/End   moves to the row and selects it alone; with Shift, extends the range;
//                       with Ctrl, moves only the current row
//   Space               toggles the current row
// A list whose rows carry checkboxes (Style::checkList) keeps every check until the user
// takes it off: a click toggles the row (with or without Ctrl), Shift-click and Shift with
// the arrows add the range to what is checked, and the arrows alone move the current row.
// Rows are positions in the list as it is shown, and a selection is the sorted list of
// selected positions; the owner maps them to its own ids both ways, so a filter or a sort
// in between keeps working. The anchor and the current row are the only state kept here.
class ListSelection {
public:
    enum class Style { list, checkList };
    ListSelection() = default;
    explicit ListSelection(Style style) : style_(style) {}

    // The selection after a press on `row` of `rowCount` rows, given what is selected now.
    QList<int> press(int row, Qt::KeyboardModifiers modifiers, const QList<int>& selected, int rowCount);
    // The selection after a row's checkbox was clicked: that row alone changes.
    QList<int> toggle(int row, const QList<int>& selected, int rowCount);
    // Every row.
    QList<int> selectAll(int rowCount);
    // The selection after a key press; `handled` says whether the key was one of the list's.
    QList<int> key(int key, Qt::KeyboardModifiers modifiers, const QList<int>& selected, int rowCount,
                   bool* handled = nullptr);

    int current() const { return current_; }  // -1 before any press
    int anchor() const { return anchor_; }
    // Forgets the anchor and the current row (the list was rebuilt).
    void reset();

private:
    QList<int> range(int from, int to, const QList<int>& keep) const;

    Style style_ = Style::list;
    int anchor_ = -1;
    int current_ = -1;
};

}  // namespace ormelin::ui
