/*
 * Checks the values a JunkNode derives from its tree, using the leaf and group helpers: selection
 * state, total and selected bytes, and selected URLs. A leaf's values follow its own selected and
 * excluded flags, while an inner node's state comes only from its children. Totals and URLs are
 * gathered from the leaves, depth first. The tests also cover setSelected over a whole subtree,
 * equality and hashing, and the round trips between kinds, categories and their names.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "cleanup/engine/cleanup_category.h"
#include "cleanup/engine/junk_node.h"
#include "engine_test_support.h"

namespace ormelin::cleanup {
namespace {

using namespace ormelin::cleanup::test;

// Every case builds a 10-byte leaf. Exclusion leaves a selected leaf showing checked but drops it
// from selectedBytes and selectedURLs, while totalBytes stays 10 in all four cases.
TEST(JunkNode, LeafValuesFollowSelectionAndExclusion)
{
    struct Case {
        const char* name;
        bool selected, excluded;
        SelectionState state;
        std::int64_t selectedBytes;
        std::size_t urls;
    };
    const Case cases[] = {
        {"selected", true, false, SelectionState::checked, 10, 1},
        {"unselected", false, false, SelectionState::unchecked, 0, 0},
        {"selected but excluded shows checked, counts nothing", true, true, SelectionState::checked, 0, 0},
        {"excluded and unselected", false, true, SelectionState::unchecked, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = leaf("a", 10, c.selected, c.excluded);
        EXPECT_EQ(node.selectionState(), c.state);
        EXPECT_EQ(node.selectedBytes(), c.selectedBytes);
        EXPECT_EQ(node.selectedURLs().size(), c.urls);
        EXPECT_EQ(node.totalBytes(), 10);
    }
}

// A group's own isSelected flag is ignored once it has children. A group with no children falls
// back to its own flag, as a leaf would.
TEST(JunkNode, InnerStateComesFromChildrenOnly)
{
    struct Case {
        const char* name;
        JunkNode node;
        SelectionState state;
    };
    const Case cases[] = {
        {"checked and unchecked", group("g", {leaf("a", 1, true), leaf("b", 1, false)}), SelectionState::partial},
        {"only child partial", group("g", {group("h", {leaf("a", 1, true), leaf("b", 1, false)})}),
         SelectionState::partial},
        {"all unchecked, own flag set", group("g", {leaf("a", 1, false), leaf("b", 1, false)}, true),
         SelectionState::unchecked},
        {"all checked, own flag clear", group("g", {leaf("a", 1, true), leaf("b", 1, true)}, false),
         SelectionState::checked},
        {"group without children is a leaf", group("g", {}, true), SelectionState::checked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.node.selectionState(), c.state);
    }
}

TEST(JunkNode, TotalsAndUrlsComeFromLeavesDepthFirst)
{
    // Leaves: a 3 (selected), b 5 (unselected), c 7, d 11 (selected but excluded), e 13. The total
    // is 39, the selected bytes are 3 + 7 + 13 = 23, and the URLs come in depth-first order: a, c,
    // e.
    auto tree = group("root", {group("g1", {leaf("a", 3), leaf("b", 5, false)}), leaf("c", 7),
                               group("g2", {leaf("d", 11, true, true), leaf("e", 13)})});
    EXPECT_EQ(tree.totalBytes(), 3 + 5 + 7 + 11 + 13);
    EXPECT_EQ(tree.selectedBytes(), 3 + 7 + 13);
    std::vector<std::filesystem::path> expected{"/nowhere/a", "/nowhere/c", "/nowhere/e"};
    EXPECT_EQ(tree.selectedURLs(), expected);

    // A childless group's own url and size count like a leaf's.
    auto empty = group("lonely", {});
    // group() builds its url from the bare name, with no "/nowhere" prefix, so the childless group
    // yields the path "lonely".
    empty.sizeBytes = 4;
    EXPECT_EQ(empty.selectedBytes(), 4);
    EXPECT_EQ(empty.selectedURLs(), std::vector<std::filesystem::path>{"lonely"});

    // The free functions add up over a list. The tree gives 39 and f gives 2, so the total is 41.
    // The selected bytes are 23 + 2 = 25. The URLs are the tree's three plus f's one, four in all.
    // An empty list gives 0 bytes and no URLs.
    std::vector<JunkNode> list{tree, leaf("f", 2)};
    EXPECT_EQ(totalBytes(list), 39 + 2);
    EXPECT_EQ(selectedBytes(list), 23 + 2);
    EXPECT_EQ(selectedURLs(list).size(), 4u);
    EXPECT_EQ(totalBytes({}), 0);
    EXPECT_TRUE(selectedURLs({}).empty());
}

TEST(JunkNode, SetSelectedCoversSubtreeAndLiftsExclusions)
{
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        // a and b start excluded (b inside the nested group h), and c starts with the opposite
        // flag, so every node must change. When selecting, the selected bytes come to 1 + 2 + 4 =
        // 7.
        auto tree = group("g", {leaf("a", 1, false, true), group("h", {leaf("b", 2, true, true)}), leaf("c", 4, !flag)});
        tree.setSelected(flag);
        EXPECT_EQ(tree.selectedBytes(), flag ? 7 : 0);
        EXPECT_EQ(tree.selectionState(), flag ? SelectionState::checked : SelectionState::unchecked);
        std::function<void(const JunkNode&)> check = [&](const JunkNode& n) {
            EXPECT_FALSE(n.isExcludedByRule) << n.displayName;
            EXPECT_EQ(n.isSelected, flag) << n.displayName;
            for (const auto& child : n.children)
                check(child);
        };
        check(tree);
    }
}

TEST(JunkNode, IdentityIsTheId)
{
    auto a = leaf("a", 1);
    auto copy = a;
    copy.sizeBytes = 99;
    copy.isSelected = false;
    EXPECT_EQ(a, copy);
    // A second leaf built from the same arguments compares unequal, so equality ignores url, name,
    // size and selection.
    EXPECT_NE(a, leaf("a", 1));
    // The hash agrees with equality: a and its changed copy collapse into one set entry.
    std::unordered_set<JunkNode> set{a, copy};
    EXPECT_EQ(set.size(), 1u);
}

TEST(JunkNode, KindAndCategoryNames)
{
    EXPECT_EQ(junkNodeKindFromName("languageFile"), JunkNode::Kind::languageFile);
    // Kind names are case sensitive, so a differently capitalised name gives nullopt.
    EXPECT_EQ(junkNodeKindFromName("LanguageFile"), std::nullopt);
    // The loop covers each Kind value from 0 up to languageFile, and each must come back from its
    // own name.
    for (int i = 0; i <= int(JunkNode::Kind::languageFile); ++i)
        EXPECT_EQ(junkNodeKindFromName(kindName(JunkNode::Kind(i))), JunkNode::Kind(i));

    EXPECT_EQ(cleanupCategoryFromTitle("Old Large Downloads"), CleanupCategory::downloads);
    // Categories are looked up by display title, such as "Old Large Downloads", and not by the
    // enumerator's name.
    EXPECT_EQ(cleanupCategoryFromTitle("downloads"), std::nullopt);
    EXPECT_EQ(allCleanupCategories.front(), CleanupCategory::systemJunk);
    EXPECT_EQ(allCleanupCategories.back(), CleanupCategory::languageFiles);
    EXPECT_EQ(title(CleanupCategory::userCaches), "User Cache Files");
    for (auto category : allCleanupCategories)
        EXPECT_EQ(cleanupCategoryFromTitle(title(category)), category);
}

}  // namespace
}  // namespace ormelin::cleanup
