/*
 * Checks ListSelection, which turns clicks, checkbox toggles and keys into a new list of selected
 * rows. The caller keeps the selected rows: each call takes the rows selected now and the row
 * count, and returns the new rows. The object itself holds state such as the anchor and the
 * current row between calls. Gestures are wrapped as closures, so a case lists them in order and
 * the loop feeds each result into the next step. The default style acts like a desktop list;
 * checkList never drops a checked row unless the user unchecks it.
 */
#include <gtest/gtest.h>

#include "ui/kit/list_selection.h"

#include <functional>
#include <string>

namespace ormelin::ui {
namespace {

constexpr auto none = Qt::NoModifier;
constexpr auto ctrl = Qt::ControlModifier;
constexpr auto shift = Qt::ShiftModifier;
const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// One gesture applied to the selection and the list's rows.
using Step = std::function<QList<int>(ListSelection&, const QList<int>&, int)>;

// Each helper captures its arguments by value and returns a Step, so a case can list its gestures
// before any ListSelection exists.
Step press(int row, Qt::KeyboardModifiers modifiers)
{
    return [=](ListSelection& s, const QList<int>& selected, int count) { return s.press(row, modifiers, selected, count); };
}
Step toggle(int row)
{
    return [=](ListSelection& s, const QList<int>& selected, int count) { return s.toggle(row, selected, count); };
}
Step key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return [=](ListSelection& s, const QList<int>& selected, int count) { return s.key(k, modifiers, selected, count); };
}

TEST(ListSelection, GesturesOfTheDesktopsLists)
{
    struct Case {
        std::string name;
        QList<int> before;
        std::vector<Step> steps;
        QList<int> after;
    };
    const int rows = 6;
    // Shift-click measures from the anchor left by the last plain or ctrl click, and a second
    // shift-click keeps that anchor: clicking 2, then shift 5, then shift 0 gives rows 0 to 2.
    // Ctrl-shift adds the range to what is selected instead of replacing it. With no anchor,
    // shift-click acts as a plain click. Ctrl+Down moves the current row without selecting, so
    // Space then adds row 2 to row 1. A click on row 7 is ignored, and rows -1 and 9 are dropped.
    const std::vector<Case> cases = {
        {"a click selects the row alone", {0, 3}, {press(2, none)}, {2}},
        {"ctrl-click adds a row", {0}, {press(0, none), press(3, ctrl)}, {0, 3}},
        {"ctrl-click takes a selected row out", {1, 2}, {press(2, ctrl)}, {1}},
        {"shift-click selects from the anchor", {}, {press(1, none), press(4, shift)}, {1, 2, 3, 4}},
        {"shift-click upwards", {}, {press(4, none), press(2, shift)}, {2, 3, 4}},
        {"shift-click replaces what was selected", {}, {press(0, none), press(5, ctrl), press(3, shift)},
         {3, 4, 5}},
        {"ctrl-shift-click adds the range", {}, {press(0, none), press(3, ctrl), press(5, ctrlShift)}, {0, 3, 4, 5}},
        {"a second shift-click keeps the anchor", {}, {press(2, none), press(5, shift), press(0, shift)}, {0, 1, 2}},
        {"shift-click with no anchor is a click", {4}, {press(1, shift)}, {1}},
        {"a checkbox toggles its row alone", {0, 1}, {toggle(4), toggle(0)}, {1, 4}},
        {"ctrl+a selects every row", {2}, {key(Qt::Key_A, ctrl)}, {0, 1, 2, 3, 4, 5}},
        {"a alone is not the list's", {2}, {key(Qt::Key_A)}, {2}},
        {"down moves the selection", {}, {press(1, none), key(Qt::Key_Down)}, {2}},
        {"down from nothing starts at the top", {}, {key(Qt::Key_Down)}, {0}},
        {"up stops at the top", {}, {press(0, none), key(Qt::Key_Up)}, {0}},
        {"shift+down extends", {}, {press(1, none), key(Qt::Key_Down, shift), key(Qt::Key_Down, shift)}, {1, 2, 3}},
        {"shift+end extends to the last row", {}, {press(3, none), key(Qt::Key_End, shift)}, {3, 4, 5}},
        {"space toggles the current row", {}, {press(1, none), key(Qt::Key_Down, ctrl), key(Qt::Key_Space)},
         {1, 2}},
        {"rows outside the list are dropped", {-1, 2, 9}, {press(7, none)}, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListSelection selection;
        QList<int> selected = c.before;
        // Each step's returned rows become the input of the next, so one ListSelection sees the
        // gestures in order, as it would from real input.
        for (const auto& step : c.steps)
            selected = step(selection, selected, rows);
        EXPECT_EQ(selected, c.after);
    }
}

TEST(ListSelection, KeysThatAreNotTheListsAreLeftToOthers)
{
    ListSelection selection;
    // handled starts true, so the Return check proves key writes false rather than leaving the
    // flag alone.
    bool handled = true;
    // Return is not a list key, so the rows come back unchanged; Down counts as handled even with
    // nothing selected.
    EXPECT_EQ(selection.key(Qt::Key_Return, Qt::NoModifier, {1}, 3, &handled), QList<int>{1});
    EXPECT_FALSE(handled);
    selection.key(Qt::Key_Down, Qt::NoModifier, {}, 3, &handled);
    EXPECT_TRUE(handled);
}

TEST(ListSelection, AResetForgetsTheAnchor)
{
    ListSelection selection;
    // This press sets the anchor at 1. After reset, the shift-click at 3 has no anchor, so it acts
    // as a plain click: it selects 3 alone and makes 3 current.
    selection.press(1, Qt::NoModifier, {}, 5);
    selection.reset();
    EXPECT_EQ(selection.press(3, Qt::ShiftModifier, {1}, 5), QList<int>{3});
    EXPECT_EQ(selection.current(), 3);
}

// Rows with checkboxes: nothing the user checked goes away unless the user takes it off.
TEST(ListSelection, ACheckListKeepsEveryCheckUntilTakenOff)
{
    struct Case {
        std::string name;
        QList<int> before;
        std::vector<Step> steps;
        QList<int> after;
    };
    const int rows = 6;
    // In a check list a click toggles its row and leaves the others as they are, and ctrl-click
    // does the same. The arrows move the current row without checking anything: from no current
    // row, three Downs reach row 2, and Space toggles it. Shift with an arrow or End adds the
    // range from the row that was current when shift began. With nothing current, shift+Down adds
    // row 0.
    const std::vector<Case> cases = {
        {"a click checks the row beside the others", {0, 3}, {press(2, none)}, {0, 2, 3}},
        {"a second click takes it off", {0, 3}, {press(2, none), press(2, none)}, {0, 3}},
        {"ctrl-click toggles as a click does", {4}, {press(1, ctrl), press(4, ctrl)}, {1}},
        {"shift-click adds the range from the last click", {5}, {press(1, none), press(3, shift)}, {1, 2, 3, 5}},
        {"shift-click upwards", {}, {press(4, none), press(2, shift)}, {2, 3, 4}},
        {"ctrl+a checks every row", {2}, {key(Qt::Key_A, ctrl)}, {0, 1, 2, 3, 4, 5}},
        {"a alone is not the list's", {2}, {key(Qt::Key_A)}, {2}},
        {"the arrows move without checking", {1}, {key(Qt::Key_Down), key(Qt::Key_Down)}, {1}},
        {"space checks the row the arrows reached", {1},
         {key(Qt::Key_Down), key(Qt::Key_Down), key(Qt::Key_Down), key(Qt::Key_Space)},
         {1, 2}},
        {"shift+down adds the range from the current row", {5},
         {key(Qt::Key_Down), key(Qt::Key_Down), key(Qt::Key_Down, shift), key(Qt::Key_Down, shift)}, {1, 2, 3, 5}},
        {"shift+down with nothing current adds the first row", {4}, {key(Qt::Key_Down, shift)}, {0, 4}},
        {"shift+end after a click adds the rest of the list", {0}, {press(3, none), key(Qt::Key_End, shift)},
         {0, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Same loop as the first table, but the checkList style is passed to the constructor; the
        // first table uses the default constructor.
        ListSelection selection(ListSelection::Style::checkList);
        QList<int> selected = c.before;
        for (const auto& step : c.steps)
            selected = step(selection, selected, rows);
        EXPECT_EQ(selected, c.after);
    }
}

}  // namespace
}  // namespace ormelin::ui
