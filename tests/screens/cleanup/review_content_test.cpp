// What the review screen computes: which detail it shows, its footer, and the advisor's
// context and when it must be rebuilt.
#include <gtest/gtest.h>

#include "deep_clean_fixtures.h"
#include "screens/cleanup/review_texts.h"

namespace ormelin::screens::cleanup {
namespace {

using test::item;
using test::sized;
using C = CleanupCategory;

// Only the Ready state whose results hold the reviewed category shows content. The Error state
// shows the error whatever is reviewed, even nothing, and every other state shows the placeholder.
TEST(ReviewDetail, ContentOnlyWhenReadyWithTheReviewedCategoryAndTheErrorWhenAStepFailed)
{
    const auto results = sized({{C::userLogs, 5}});
    struct Case {
        const char* name;
        CleanupState state;
        std::optional<C> reviewed;
        ReviewDetail detail;
    };
    // In "reviewed gone" downloads is missing from the results, so there is nothing to show.
    const Case cases[] = {
        {"ready, reviewed present", CleanupState::Ready{results}, C::userLogs, ReviewDetail::content},
        {"ready, none reviewed", CleanupState::Ready{results}, std::nullopt, ReviewDetail::placeholder},
        {"ready, reviewed gone", CleanupState::Ready{results}, C::downloads, ReviewDetail::placeholder},
        {"scanning", CleanupState::Scanning{}, C::userLogs, ReviewDetail::placeholder},
        {"cleaning", CleanupState::Cleaning{}, C::userLogs, ReviewDetail::placeholder},
        {"cleaned", CleanupState::Cleaned{}, C::userLogs, ReviewDetail::placeholder},
        {"idle", CleanupState{}, C::userLogs, ReviewDetail::placeholder},
        {"error", CleanupState::Error{"Failed to move items to Trash: gone"}, C::userLogs, ReviewDetail::error},
        {"error, none reviewed", CleanupState::Error{"x"}, std::nullopt, ReviewDetail::error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reviewDetail(c.state, c.reviewed), c.detail);
    }
}

TEST(ReviewFooter, SelectedSizeAndTheCleanUpButton)
{
    struct Case {
        std::int64_t bytes;
        const char *selected, *title, *tint;
        bool enabled;
    };
    // Zero bytes disables the button and tints it secondary, while a single byte already enables
    // it with the accent tint. Sizes are decimal, so 2,340,000,000 bytes reads "2.34 GB".
    const Case cases[] = {
        {0, "Zero KB selected", "Clean Up \u2014 Zero KB", "secondary", false},
        {1, "1 byte selected", "Clean Up \u2014 1 byte", "accent", true},
        {2'340'000'000, "2.34 GB selected", "Clean Up \u2014 2.34 GB", "accent", true},
    };
    for (const auto& c : cases) {
        // The byte count itself labels any failing case.
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(selectedText(c.bytes), c.selected);
        EXPECT_EQ(cleanUpTitle(c.bytes), QString::fromUtf8(c.title));
        EXPECT_EQ(cleanUpTint(c.bytes), c.tint);
        EXPECT_EQ(cleanUpEnabled(c.bytes), c.enabled);
    }
}

// Without a reviewed category the brief is the same whether or not results exist: zero items, zero
// sizes and an empty top-items list.
TEST(ReviewAdvisor, NoCategoryReviewed)
{
    const ScanResult found = sized({{C::userLogs, 5}});
    for (const ScanResult* results : {static_cast<const ScanResult*>(nullptr), &found}) {
        const auto context = reviewContext(std::nullopt, results);
        EXPECT_EQ(context.title, QString::fromUtf8("Cleanup review \u00B7 no category"));
        EXPECT_EQ(context.systemBrief, "Module: Cleanup review\nCategory: (none selected)\nItems in category: 0\n"
                                       "Category size: Zero KB\nCurrently selected for cleaning: Zero KB\nTop items: ");
    }
}

TEST(ReviewAdvisor, FirstFiveItemsInStoredOrderWithSizesAndSelection)
{
    ScanResult results;
    auto& logs = results[C::userLogs];
    // Items log1 to log7 weigh i MB each, and only the odd ones are selected.
    for (int i = 1; i <= 7; ++i)
        logs.push_back(item("log" + std::to_string(i), i * 1'000'000, i % 2 == 1));
    const auto context = reviewContext(C::userLogs, &results);
    EXPECT_EQ(context.title, QString::fromUtf8("Cleanup review \u00B7 User Log Files"));
    // The category size is 1+2+…+7 = 28 MB, and the selected size is 1+3+5+7 = 16 MB. The top
    // items are the first five as stored, not the five largest, so log6 and log7 are left out.
    EXPECT_EQ(context.systemBrief,
              "Module: Cleanup review\nCategory: User Log Files\nItems in category: 7\nCategory size: 28 MB\n"
              "Currently selected for cleaning: 16 MB\n"
              "Top items: log1 (1 MB), log2 (2 MB), log3 (3 MB), log4 (4 MB), log5 (5 MB)");

    // Outside ready the category is named but holds nothing.
    const auto notReady = reviewContext(C::userLogs, nullptr);
    // With no results a named category is shown as empty rather than left out.
    EXPECT_TRUE(notReady.systemBrief.contains("Category: User Log Files\nItems in category: 0\n"));
}

TEST(ReviewAdvisor, KeyChangesWithTheCategoryTheSelectionAndTheItems)
{
    // userLogs holds two items, the 5-byte one and "more".
    ScanResult results = sized({{C::userLogs, 5}, {C::downloads, 9}});
    results[C::userLogs].push_back(item("more", 4));
    // The key decides when the advisor's context must be rebuilt. Each of the next four changes
    // must give a different key.
    const auto base = reviewContextKey(C::userLogs, &results);

    auto deselected = results;
    // Deselecting the second item of the same category, without changing any size, still changes
    // the key.
    deselected[C::userLogs][1].isSelected = false;
    auto pruned = results;
    pruned[C::userLogs].pop_back();
    EXPECT_NE(reviewContextKey(C::userLogs, &deselected), base);
    EXPECT_NE(reviewContextKey(C::userLogs, &pruned), base);
    EXPECT_NE(reviewContextKey(C::downloads, &results), base);
    EXPECT_NE(reviewContextKey(std::nullopt, &results), base);
    // A change in another category leaves this one's context alone.
    auto elsewhere = results;
    elsewhere[C::downloads][0].isSelected = false;
    // Deselecting an item under downloads leaves the userLogs key unchanged.
    EXPECT_EQ(reviewContextKey(C::userLogs, &elsewhere), base);
}

}  // namespace
}  // namespace ormelin::screens::cleanup
