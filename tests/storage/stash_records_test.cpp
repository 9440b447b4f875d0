/*
 * Checks the Stash's plain records: each ClutterCategory turns into its exact title and back,
 * allClutterCategories keeps a fixed order, and ClutterItem equality and hashing look at every
 * field while the id is the path.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <unordered_set>

#include "storage/clutter_item.h"

namespace ormelin::storage {
namespace {

TEST(StashRecords, CategoriesRoundTripThroughTheirExactTitles)
{
    struct Case {
        std::string title;
        std::optional<ClutterCategory> expected;
    };
    // Titles must match exactly: a different case or a trailing space gives no category.
    const Case cases[] = {
        {"Large Files", ClutterCategory::largeFiles},
        {"Duplicates", ClutterCategory::duplicates},
        {"Similar Images", ClutterCategory::similarImages},
        {"Downloads", ClutterCategory::downloads},
        {"large files", std::nullopt},
        {"Large Files ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(clutterCategoryFromRawValue(c.title), c.expected);
        if (c.expected) {
            EXPECT_EQ(rawValue(*c.expected), c.title);
        }
    }
    EXPECT_EQ(std::vector(allClutterCategories.begin(), allClutterCategories.end()),
              (std::vector{ClutterCategory::largeFiles, ClutterCategory::duplicates, ClutterCategory::similarImages,
                           ClutterCategory::downloads}));
}

TEST(StashRecords, ItemsAreEqualOnlyWhenEveryFieldIs)
{
    const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
    const ClutterItem base = makeClutterItem("/home/u/a.bin", 4096, when, std::nullopt, ClutterCategory::duplicates, "k");
    EXPECT_EQ(base.id, "/home/u/a.bin");

    ClutterItem accessed = base;
    accessed.lastAccessed = when;
    // Only lastAccessed differs while the ids are equal, so equality compares the fields and not
    // just the id.
    EXPECT_NE(base, accessed);
    EXPECT_EQ(base.id, accessed.id);

    ClutterItem noKey = base;
    noKey.groupKey.reset();
    EXPECT_NE(base, noKey);

    ClutterItem copy = base;
    EXPECT_EQ(base, copy);
    EXPECT_EQ(std::hash<ClutterItem>{}(base), std::hash<ClutterItem>{}(copy));
    // base and copy are equal and hash alike, so the set holds one of them plus accessed and
    // noKey: 3 items.
    std::unordered_set<ClutterItem> set{base, copy, accessed, noKey};
    EXPECT_EQ(set.size(), 3u);
}

}  // namespace
}  // namespace ormelin::storage
