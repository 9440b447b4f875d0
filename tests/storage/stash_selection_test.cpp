/*
 * Checks the selection rules of the Stash. smartSelection picks which members of each group to
 * select, and isSameOrInside tests path containment. removeMoved drops moved items from every
 * category's list, together with items inside moved folders and group members left without a
 * partner, and returns every id it dropped.
 */
#include <gtest/gtest.h>

#include "stash_fixtures.h"
#include "storage/stash_selection.h"

namespace ormelin::storage {
namespace {

using Clock = std::chrono::system_clock;

const auto older = Clock::time_point(std::chrono::seconds(1'600'000'000));
const auto newer = Clock::time_point(std::chrono::seconds(1'700'000'000));

// Every item weighs 100 bytes and has no last access; the category is duplicates unless one is
// given.
ClutterItem item(const char* path, std::optional<Clock::time_point> modified, std::optional<std::string> key,
                 ClutterCategory category = ClutterCategory::duplicates)
{
    return makeClutterItem(path, 100, modified, std::nullopt, category, std::move(key));
}

TEST(StashSelection, SmartSelectKeepsTheNewestOfEachGroup)
{
    struct Case {
        const char* name;
        std::vector<ClutterItem> items;
        std::set<std::string> expected;
    };
    // An undated item ranks below any dated one, so in the first case /b, the newest, stays and /a
    // and /c are selected. Without a key each id is its own group: two different ids select
    // nothing, while one id listed twice is one group and its id is selected.
    const Case cases[] = {
        {"older, newer, no date", {item("/a", older, "k"), item("/b", newer, "k"), item("/c", std::nullopt, "k")},
         {"/a", "/c"}},
        {"two share the newest date: the first stays", {item("/a", newer, "k"), item("/b", newer, "k"), item("/c", older, "k")},
         {"/b", "/c"}},
        {"no dates at all: the first stays", {item("/a", std::nullopt, "k"), item("/b", std::nullopt, "k")}, {"/b"}},
        {"two groups", {item("/a", older, "x"), item("/b", older, "y"), item("/c", newer, "x"), item("/d", newer, "y")},
         {"/a", "/b"}},
        {"no key groups only by id", {item("/a", older, std::nullopt), item("/b", older, std::nullopt)}, {}},
        {"same id twice without key", {item("/a", older, std::nullopt), item("/a", newer, std::nullopt)}, {"/a"}},
        {"a group of one", {item("/a", older, "k")}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(smartSelection(c.items), c.expected);
    }
}

TEST(StashSelection, InsideMeansBelowAtAComponentBoundary)
{
    EXPECT_TRUE(isSameOrInside("/h/Downloads/a", "/h/Downloads/a"));
    EXPECT_TRUE(isSameOrInside("/h/Downloads/a/b.bin", "/h/Downloads/a"));
    // /h/Downloads/ab shares the text /h/Downloads/a but not up to a '/', so it is not inside.
    EXPECT_FALSE(isSameOrInside("/h/Downloads/ab", "/h/Downloads/a"));
    EXPECT_FALSE(isSameOrInside("/h/Downloads", "/h/Downloads/a"));
}

TEST(StashSelection, MovedItemsLeaveEveryListAndTheRestStayInPlace)
{
    std::map<ClutterCategory, std::vector<ClutterItem>> lists = {
        {ClutterCategory::largeFiles,
         {item("/h/Movies/a.mov", older, std::nullopt, ClutterCategory::largeFiles),
          item("/h/Documents/a.mov", older, std::nullopt, ClutterCategory::largeFiles),
          item("/h/Downloads/stuff/big.iso", older, std::nullopt, ClutterCategory::largeFiles)}},
        {ClutterCategory::duplicates,
         {item("/h/Movies/a.mov", older, "d1"), item("/h/Documents/a.mov", older, "d1"),
          item("/h/x1", older, "d2"), item("/h/x2", older, "d2"), item("/h/x3", older, "d2"),
          item("/h/y1", older, "d3"), item("/h/y2", older, "d3")}},
        {ClutterCategory::similarImages,
         {item("/h/p1.jpg", older, "s1", ClutterCategory::similarImages),
          item("/h/p2.jpg", older, "s1", ClutterCategory::similarImages)}},
        {ClutterCategory::downloads, {item("/h/Downloads/stuff", older, std::nullopt, ClutterCategory::downloads)}},
    };
    // Moving /h/Downloads/stuff also removes /h/Downloads/stuff/big.iso from the large files,
    // since that file lies inside the folder.
    auto removed = removeMoved(lists, {"/h/Movies/a.mov", "/h/x1", "/h/Downloads/stuff", "/h/p1.jpg"});
    // The copy left alone in its group has no copy any more: it is no duplicate, and leaves
    // the group's list (not the others: it is still a large file).
    EXPECT_EQ(removed, (std::set<std::string>{"/h/Movies/a.mov", "/h/Documents/a.mov", "/h/x1",
                                              "/h/Downloads/stuff/big.iso", "/h/Downloads/stuff", "/h/p1.jpg",
                                              "/h/p2.jpg"}));
    // The result names every id dropped from any list, so /h/Documents/a.mov is in it even though
    // it remains a large file.
    EXPECT_EQ(test::paths(lists[ClutterCategory::largeFiles]), (std::vector<std::string>{"/h/Documents/a.mov"}));
    // A group that keeps two or more stays, and so does one none of whose members moved.
    EXPECT_EQ(test::paths(lists[ClutterCategory::duplicates]),
              (std::vector<std::string>{"/h/x2", "/h/x3", "/h/y1", "/h/y2"}));
    // Moving /h/p1.jpg leaves /h/p2.jpg alone in group s1, so it goes too.
    EXPECT_TRUE(lists[ClutterCategory::similarImages].empty());
    EXPECT_TRUE(lists[ClutterCategory::downloads].empty());
}

}  // namespace
}  // namespace ormelin::storage
