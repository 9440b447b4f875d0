// The review tree as a flat list: depth, expansion kept by node id, collapse forgetting the
// rows below, and checkbox taps turned into selection requests.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "deep_clean_fixtures.h"
#include "screens/cleanup/junk_tree_model.h"

namespace ormelin::screens::cleanup {
namespace {

using test::folder;
using test::item;
using Role = JunkTreeModel::Role;

// Each test starts from the same small tree, with only its top level showing. Every call the tests
// make is also watched by Qt's model tester.
class JunkTreeModelTest : public ::testing::Test {
protected:
    // As the later checks read them, a2 is built unselected and b is built selected but excluded.
    // This gives caches and app-a a partial selection.
    void SetUp() override
    {
        // caches ─┬ app-a ─┬ a1
        //         │        └ a2
        //         └ b
        // logs (leaf)
        nodes = {folder("caches", {folder("app-a", {item("a1", 1'000'000), item("a2", 2'000'000, false)}),
                                   item("b", 500'000, true, true)}),
                 item("logs", 3'000'000)};
        // Takes a copy of the vector; the fixture keeps its own so tests can derive changed copies
        // that share node ids.
        model.setNodes(nodes);
    }
    // Display names of the visible rows in order: the flat list as a view would show it.
    std::vector<QString> names() const
    {
        std::vector<QString> out;
        for (int row = 0; row < model.rowCount(); ++row)
            out.push_back(text(row, Role::displayName));
        return out;
    }
    // A role that yields no value reads as an empty string here. The tests compare with "" where a
    // row has no such text.
    QString text(int row, Role role) const { return model.data(model.index(row), int(role)).toString(); }
    int depth(int row) const { return model.data(model.index(row), int(Role::depth)).toInt(); }
    // Linear search by display name, since a row's index moves as folders open and close. Returns
    // -1 for a node hidden under a closed folder. The fixture's names are unique.
    int rowOf(const QString& name) const
    {
        for (int row = 0; row < model.rowCount(); ++row)
            if (text(row, Role::displayName) == name)
                return row;
        return -1;
    }

    std::vector<JunkNode> nodes;
    JunkTreeModel model;
    // Declared after the model, so it is built after it and destroyed before it. With Fatal mode,
    // any breach of the item-model rules during a test aborts that test.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(JunkTreeModelTest, StartsWithTheTopLevelOnlyAndExpandsAndCollapsesByTappingTheRow)
{
    EXPECT_EQ(names(), (std::vector<QString>{"caches", "logs"}));
    EXPECT_EQ(text(0, Role::chevronSymbol), "chevron.right");
    EXPECT_EQ(text(1, Role::chevronSymbol), "");  // a leaf has none

    // A leaf has nothing to expand, so tapping it changes no rows.
    model.tapRow(1);  // a leaf: nothing
    EXPECT_EQ(model.rowCount(), 2);

    model.tapRow(0);
    EXPECT_EQ(names(), (std::vector<QString>{"caches", "app-a", "b", "logs"}));
    EXPECT_EQ(text(0, Role::chevronSymbol), "chevron.down");
    EXPECT_EQ(depth(1), 1);
    model.tapRow(rowOf("app-a"));
    EXPECT_EQ(names(), (std::vector<QString>{"caches", "app-a", "a1", "a2", "b", "logs"}));
    // Depth counts levels from the top: the children of app-a sit at 2, and b returns to 1 after
    // them.
    EXPECT_EQ((std::vector<int>{depth(0), depth(1), depth(2), depth(3), depth(4), depth(5)}),
              (std::vector<int>{0, 1, 2, 2, 1, 0}));

    // Collapsing the top forgets that app-a was open: opening it again shows it closed.
    model.tapRow(0);
    EXPECT_EQ(names(), (std::vector<QString>{"caches", "logs"}));
    // Only caches reopens; app-a was forgotten when its parent collapsed.
    model.tapRow(0);
    EXPECT_EQ(names(), (std::vector<QString>{"caches", "app-a", "b", "logs"}));
    EXPECT_EQ(text(1, Role::chevronSymbol), "chevron.right");
}

TEST_F(JunkTreeModelTest, ExpansionSurvivesANewCopyWithTheSameIdsAndIsLostForNewIds)
{
    model.tapRow(0);
    model.tapRow(rowOf("app-a"));
    ASSERT_EQ(model.rowCount(), 6);

    // A selection change: same ids, new values; rows change in place.
    auto changed = nodes;
    // Selecting a2 completes app-a's selection, which the checkbox symbol below shows as full.
    changed[0].children[0].children[1].setSelected(true);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy updates(&model, &QAbstractItemModel::dataChanged);
    model.setNodes(changed);
    // With ids unchanged, the model updates the rows in place, in one dataChanged and without a
    // reset, so views keep their state.
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(names(), (std::vector<QString>{"caches", "app-a", "a1", "a2", "b", "logs"}));
    EXPECT_EQ(text(rowOf("app-a"), Role::checkboxSymbol), "checkmark.square.fill");

    // A clean pruned a1: app-a stays open with what is left.
    auto pruned = changed;
    // Removing a1 leaves app-a's id and its open state in place; only the row below goes.
    pruned[0].children[0].children.erase(pruned[0].children[0].children.begin());
    model.setNodes(pruned);
    EXPECT_EQ(names(), (std::vector<QString>{"caches", "app-a", "a2", "b", "logs"}));

    // A new scan: new ids, everything closed.
    auto rescanned = nodes;
    // Only the top-level ids change, yet everything closes: the children only show once caches is
    // open, and caches no longer matches.
    for (auto& node : rescanned)
        node.id = QUuid::createUuid();
    model.setNodes(rescanned);
    EXPECT_EQ(names(), (std::vector<QString>{"caches", "logs"}));

    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(JunkTreeModelTest, CheckboxTapsAskForTheNewSelectionExceptOnExcludedItems)
{
    model.tapRow(0);
    model.tapRow(rowOf("app-a"));
    // Tapping a checkbox only asks for a new selection through this signal. The rows keep their
    // marks, as the later cases show.
    QSignalSpy requests(&model, &JunkTreeModel::toggleRequested);

    struct Case {
        const char* name;
        std::optional<bool> request;
        const char* symbol;
        const char* tint;
    };
    // The request carries the new selection. A partial or empty box asks to select, and a full one
    // asks to deselect. An excluded item sends nothing.
    const Case cases[] = {
        {"caches", true, "minus.square", "accent"},            // partial: select all below
        {"app-a", true, "minus.square", "accent"},
        {"a1", false, "checkmark.square.fill", "accent"},      // checked: deselect
        {"a2", true, "square", "accent"},
        {"b", std::nullopt, "xmark.circle", "secondary"},      // excluded by a rule: ignored
        {"logs", false, "checkmark.square.fill", "accent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int row = rowOf(c.name);
        ASSERT_GE(row, 0);
        EXPECT_EQ(text(row, Role::checkboxSymbol), c.symbol);
        EXPECT_EQ(text(row, Role::checkboxTint), c.tint);
        // Cleared each time so the count covers just this row's tap.
        requests.clear();
        model.tapCheckbox(row);
        if (!c.request) {
            EXPECT_EQ(requests.count(), 0);
            continue;
        }
        ASSERT_EQ(requests.count(), 1);
        // The signal's arguments are the node's id, then the wanted selection.
        EXPECT_EQ(requests[0][0].value<QUuid>(), model.nodeAt(row)->id);
        EXPECT_EQ(requests[0][1].toBool(), *c.request);
    }
}

// Nodes another holds are watched, not copied: the rows follow them while they live, show
// nothing once their holder lets them go, and come back with the next nodes.
TEST_F(JunkTreeModelTest, WatchedNodesAreReadWhileTheirHolderKeepsThem)
{
    auto held = std::make_shared<const std::vector<JunkNode>>(nodes);
    // Given a weak pointer, the model reads the holder's vector in place instead of keeping a
    // copy.
    model.setNodes(std::weak_ptr<const std::vector<JunkNode>>(held));
    model.tapRow(0);
    ASSERT_EQ(names(), (std::vector<QString>{"caches", "app-a", "b", "logs"}));
    // Pointer identity proves the row points into the holder's own vector, not a copy.
    EXPECT_EQ(model.nodeAt(1), &held->at(0).children.at(0));  // the holder's own node

    held.reset();
    // Once the holder lets go, the row count stays as it was. Each row yields no node and no data
    // until new nodes arrive.
    EXPECT_EQ(model.rowCount(), 4);  // until the next nodes come
    EXPECT_EQ(model.nodeAt(1), nullptr);
    EXPECT_FALSE(model.data(model.index(1), int(Role::displayName)).isValid());
    // Taps find no node to act on: no expansion change and no request.
    model.tapRow(0);  // nothing to act on
    model.tapCheckbox(0);
    EXPECT_EQ(model.rowCount(), 4);

    // A fresh vector with the same ids brings back the same expanded rows.
    auto next = std::make_shared<const std::vector<JunkNode>>(nodes);  // the same ids, kept open
    model.setNodes(std::weak_ptr<const std::vector<JunkNode>>(next));
    EXPECT_EQ(names(), (std::vector<QString>{"caches", "app-a", "b", "logs"}));
}

TEST_F(JunkTreeModelTest, RowsCarryTheirTexts)
{
    JunkNode editor = item("Editor", 2'500'000);
    editor.bundleID = "com.example.editor";
    editor.kind = JunkNode::Kind::appCache;
    // Its name equals its bundle id, so the second line stays empty rather than repeating the
    // name.
    JunkNode sameName = item("com.example.tool", 1000);
    sameName.bundleID = "com.example.tool";
    sameName.kind = JunkNode::Kind::largeOldDownload;
    model.setNodes({editor, sameName});
    EXPECT_EQ(text(0, Role::secondLine), "com.example.editor");
    EXPECT_EQ(text(0, Role::bundleID), "com.example.editor");
    // 2'500'000 bytes shows as "2.5 MB", dividing by 1000s.
    EXPECT_EQ(text(0, Role::sizeText), "2.5 MB");
    EXPECT_EQ(text(0, Role::kindSymbol), "archivebox");
    EXPECT_EQ(text(0, Role::askTitle), QString::fromUtf8("Editor \u2014 2.5 MB"));
    EXPECT_EQ(text(0, Role::askPrompt), "Is it safe to delete this? What does it do?");
    // Only a check that the brief contains the bundle-id line, with newlines on both sides. The
    // rest of the brief text is not pinned.
    EXPECT_TRUE(text(0, Role::askBrief).contains("\nBundle ID: com.example.editor\n"));
    EXPECT_EQ(text(1, Role::secondLine), "");
    EXPECT_EQ(text(1, Role::kindSymbol), "arrow.down.circle");
    EXPECT_FALSE(model.data(model.index(1), int(Role::hasChildren)).toBool());
}

TEST_F(JunkTreeModelTest, RowsGiveTheKitCheckboxTheirSelectionState)
{
    model.tapRow(0);
    model.tapRow(rowOf("app-a"));
    // The parents are partial because a2 is unselected. b is excluded yet selected, so it reports
    // Checked, and the excluded role carries the difference.
    const std::pair<const char*, Qt::CheckState> cases[] = {
        {"caches", Qt::PartiallyChecked}, {"app-a", Qt::PartiallyChecked}, {"a1", Qt::Checked},
        {"a2", Qt::Unchecked},            {"b", Qt::Checked},  // excluded, yet selected below: the mark says why
        {"logs", Qt::Checked},
    };
    for (const auto& [name, state] : cases) {
        SCOPED_TRACE(name);
        const int row = rowOf(name);
        ASSERT_GE(row, 0);
        EXPECT_EQ(model.data(model.index(row), int(Role::checkState)).toInt(), int(state));
    }
    EXPECT_TRUE(model.data(model.index(rowOf("b")), int(Role::excluded)).toBool());
}

}  // namespace
}  // namespace ormelin::screens::cleanup
