// The Leftovers list's selection gestures, bound both ways to the coordinator's selected
// orphans: what a click, Ctrl-click, Shift-click, Ctrl+A or the keyboard does to the set, and
// that the rows' checkboxes show the same set. Selected orphans the search hides stay selected.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "apps/applications_coordinator.h"
#include "screens/apps/filtered_orphans_model.h"
#include "screens/apps/leftover_selection.h"
#include "support/test_environment.h"

namespace ormelin::screens::apps {
namespace {

using Ids = std::set<std::string>;

// The id and url are the same path under /h/Library/Caches, ending in the name that is also the
// inferredBundleID, so selected() can get a name back from an id and checkedRows() can get one
// from a row.
OrphanLeftover orphan(const std::string& name)
{
    return {.id = "/h/Library/Caches/" + name, .url = "/h/Library/Caches/" + name, .inferredBundleID = name,
            .sizeBytes = 100, .category = "Caches"};
}

// Five orphans a…e (ids are their paths), shown through the search as the tab shows them.
struct Leftovers {
    // Members are built in declaration order, and that order is needed: the coordinator takes
    // env's environment, and the selection takes the address of rows.
    ormelin::test::TestEnvironment env;
    ApplicationsCoordinator coordinator{env.environment()};
    FilteredOrphansModel rows;
    LeftoverSelection selection{&rows};

    // The five orphans go into the coordinator's model before rows and selection are wired to it.
    // While no search is set, the cases count on rows 0 to 4 being com.a, com.b, org.c, com.d and
    // com.e.
    Leftovers()
    {
        coordinator.orphansModel()->setOrphans(
            {orphan("com.a"), orphan("com.b"), orphan("org.c"), orphan("com.d"), orphan("com.e")});
        rows.setOrphans(coordinator.orphansModel());
        selection.setCoordinator(&coordinator);
    }

    // The selected orphans by their short names.
    Ids selected() const
    {
        Ids names;
        // Each id keeps only what follows its last '/', so "/h/Library/Caches/org.c" gives
        // "org.c".
        for (const auto& id : coordinator.selectedOrphanIDs())
            names.insert(id.substr(id.rfind('/') + 1));
        return names;
    }
    // Replaces the coordinator's whole selection with the paths of the given names; an empty set
    // clears it.
    void select(const Ids& names)
    {
        Ids ids;
        for (const auto& name : names)
            ids.insert("/h/Library/Caches/" + name);
        coordinator.setSelectedOrphanIDs(ids);
    }
    // The rows whose checkbox shows checked, by name.
    Ids checkedRows() const
    {
        Ids names;
        // Only the rows the current search shows are visited, which is why the test clears the
        // search before comparing.
        for (int row = 0; row < rows.rowCount(); ++row)
            if (rows.index(row, 0).data(int(ormelin::apps::OrphanLeftoverListModel::Role::isSelected)).toBool())
                names.insert(rows.orphanAt(row).inferredBundleID);
        return names;
    }
};

using Step = std::function<void(Leftovers&)>;
constexpr int none = Qt::NoModifier;
constexpr int ctrl = Qt::ControlModifier;
constexpr int shift = Qt::ShiftModifier;

// Steps are built now and run later, so each case can list its gestures as data and replay them on
// a fresh Leftovers.
Step click(int row, int modifiers = none)
{
    return [=](Leftovers& l) { l.selection.pressRow(row, modifiers); };
}
// A checkbox toggle also sets where a later Shift-click range starts, as the upward-range case
// shows.
Step check(int row)
{
    return [=](Leftovers& l) { l.selection.toggleRow(row); };
}
Step key(int k, int modifiers = none)
{
    // keyPressed reports whether the list took the key; every key that a case uses must be taken.
    return [=](Leftovers& l) { EXPECT_TRUE(l.selection.keyPressed(k, modifiers)); };
}
Step search(const QString& text)
{
    return [=](Leftovers& l) { l.rows.setSearch(text); };
}
// Changes the selection from outside the list, to show that the next gestures start from the
// coordinator's set as it now is.
Step coordinatorToggles(const std::string& name)
{
    return [=](Leftovers& l) { l.coordinator.toggleOrphan("/h/Library/Caches/" + name); };
}

TEST(LeftoverSelection, GesturesChangeTheCoordinatorsSelectionAndTheCheckboxesShowIt)
{
    struct Case {
        std::string name;
        Ids before;
        std::vector<Step> steps;
        Ids after;
    };
    // Worked example, the hidden-orphan case: the search "com." shows com.a, com.b, com.d and
    // com.e as rows 0 to 3. click(0) checks com.a, the Shift-click to row 3 checks rows 0 to 3,
    // and click(1) takes com.b off; org.c was selected before and is hidden, and it is still
    // there. In the last case the coordinator takes com.b off, so the range from row 4 up to row 3
    // gives only com.d and com.e.
    const std::vector<Case> cases = {
        {"a click checks the row and keeps the others", {"com.a"}, {click(2)}, {"com.a", "org.c"}},
        {"a second click takes it off", {"com.a"}, {click(2), click(2)}, {"com.a"}},
        {"the checkbox toggles as a click does", {}, {check(1), check(3), check(1)}, {"com.d"}},
        {"ctrl-click toggles", {"com.b"}, {click(1, ctrl), click(4, ctrl)}, {"com.e"}},
        {"shift-click checks the range from the last click", {}, {click(1), click(3, shift)},
         {"com.b", "org.c", "com.d"}},
        {"shift-click upwards from a checkbox", {"com.e"}, {check(3), click(0, shift)},
         {"com.a", "com.b", "org.c", "com.d", "com.e"}},
        {"ctrl+a checks every row", {}, {key(Qt::Key_A, ctrl)}, {"com.a", "com.b", "org.c", "com.d", "com.e"}},
        {"ctrl+a checks only the rows the search shows", {}, {search("com."), key(Qt::Key_A, ctrl)},
         {"com.a", "com.b", "com.d", "com.e"}},
        {"what the search hides stays checked whatever is done to the rows shown", {"org.c"},
         {search("com."), click(0), click(3, shift), click(1)}, {"com.a", "org.c", "com.d", "com.e"}},
        {"a search forgets where the range started", {}, {click(0), search("com."), click(2, shift)}, {"com.a", "com.d"}},
        {"the arrows move and space checks", {}, {key(Qt::Key_Down), key(Qt::Key_Down), key(Qt::Key_Space)},
         {"com.b"}},
        {"shift with the arrows checks as it goes", {}, {key(Qt::Key_Down), key(Qt::Key_Down, shift), key(Qt::Key_Down, shift)},
         {"com.a", "com.b", "org.c"}},
        {"a change the coordinator made is kept by the next gestures", {"com.b"},
         {coordinatorToggles("com.b"), click(4), click(3, shift)}, {"com.d", "com.e"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh list, so no selection, range start or search carries over.
        Leftovers l;
        l.select(c.before);
        for (const auto& step : c.steps)
            step(l);
        EXPECT_EQ(l.selected(), c.after);
        // With the search cleared every row is visible, so selected orphans that the search hid
        // must show as checked too.
        l.rows.setSearch({});
        EXPECT_EQ(l.checkedRows(), c.after) << "the checkboxes show the same set";
    }
}

TEST(LeftoverSelection, KeysThatAreNotTheListsPassOnAndTheCurrentRowFollowsTheKeyboard)
{
    Leftovers l;
    // -1 means there is no current row, before any key has moved it.
    EXPECT_EQ(l.selection.currentRow(), -1);
    // A without Ctrl and Tab are not the list's keys, so keyPressed returns false and they pass
    // on.
    EXPECT_FALSE(l.selection.keyPressed(Qt::Key_A, none));
    EXPECT_FALSE(l.selection.keyPressed(Qt::Key_Tab, none));
    // End moves to the last of the five rows, index 4.
    EXPECT_TRUE(l.selection.keyPressed(Qt::Key_End, none));
    EXPECT_EQ(l.selection.currentRow(), 4);
    EXPECT_TRUE(l.selected().empty()) << "moving checks nothing";
    // Replacing the orphans drops the current row back to -1.
    l.coordinator.orphansModel()->setOrphans({orphan("com.a")});  // a rescan: the rows are others
    EXPECT_EQ(l.selection.currentRow(), -1);
}

}  // namespace
}  // namespace ormelin::screens::apps
