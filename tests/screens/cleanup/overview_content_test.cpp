// What the overview computes from a scan's results: the found order and its two groups,
// the size bars, the statistics, the "Clean All" plan and its confirmation, and the
// advisor's context.
#include <gtest/gtest.h>

#include "deep_clean_fixtures.h"
#include "screens/cleanup/category_cards.h"
#include "screens/cleanup/category_presentation.h"
#include "screens/cleanup/clean_confirmation.h"
#include "screens/cleanup/junk_results.h"
#include "screens/cleanup/overview_texts.h"
#include "ui/kit/byte_count_formatter.h"

namespace ormelin::screens::cleanup {
namespace {

using test::item;
using test::sized;
using C = CleanupCategory;

// The statistics show this em dash wherever there is no largest category or no size to name.
const QString emDash = QString(QChar(0x2014));

// foundCategories orders categories by found size, largest first, and keeps the results' order
// among equal sizes. categoryGroups then splits that list into the safe group and the review-first
// group, and each group keeps the found order. In these cases downloads and xcodeJunk land in the
// review-first group and the others land in the safe group.
TEST(FoundCategories, LargestFirstWithTiesInTheResultsOrderAndTwoGroups)
{
    // Each case gives a scan result and the expected found order and groups, with every list in
    // order.
    struct Case {
        const char* name;
        ScanResult results;
        std::vector<C> found, safe, reviewFirst;
    };
    // In "by size" the sizes 50, 20 and 5 give downloads, trashBins, userLogs. In "ties"
    // languageFiles is listed first but comes last among the 10-byte categories, so the order
    // given to sized() has no effect.
    const Case cases[] = {
        {"nothing", {}, {}, {}, {}},
        {"by size", sized({{C::userLogs, 5}, {C::downloads, 50}, {C::trashBins, 20}}),
         {C::downloads, C::trashBins, C::userLogs}, {C::trashBins, C::userLogs}, {C::downloads}},
        // Equal sizes keep the results' own order (the category order).
        {"ties", sized({{C::languageFiles, 10}, {C::systemJunk, 10}, {C::browserCaches, 30}, {C::mailAttachments, 10}}),
         {C::browserCaches, C::systemJunk, C::mailAttachments, C::languageFiles},
         {C::browserCaches, C::systemJunk, C::mailAttachments, C::languageFiles}, {}},
        {"only the review-first pair", sized({{C::xcodeJunk, 3}, {C::downloads, 9}}), {C::downloads, C::xcodeJunk}, {},
         {C::downloads, C::xcodeJunk}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = foundCategories(&c.results);
        EXPECT_EQ(found, c.found);
        // The groups are built from the found list, not from the results, which is why they share
        // its order.
        const auto groups = categoryGroups(found);
        EXPECT_EQ(groups.safe, c.safe);
        EXPECT_EQ(groups.reviewFirst, c.reviewFirst);
    }
    // With no results, as before a scan, there is nothing to list.
    EXPECT_TRUE(foundCategories(nullptr).empty());
}

TEST(FoundCategories, FoundSizeCountsNestedItemsAndSharesUseADenominatorOfAtLeastOne)
{
    ScanResult nested;
    // The folder "caches" holds a (30, selected) and b (10, not selected), and c (60) sits beside
    // it. Found size counts every nested item: 30+10+60 = 100. Selected size leaves out b, giving
    // 30+60 = 90.
    nested[C::systemJunk] = {test::folder("caches", {item("a", 30), item("b", 10, false)}), item("c", 60)};
    EXPECT_EQ(foundSize(&nested, C::systemJunk), 100);
    EXPECT_EQ(selectedSize(&nested, C::systemJunk), 90);
    // A category missing from the results counts as 0 bytes; it is not an error.
    EXPECT_EQ(foundSize(&nested, C::downloads), 0);
    // Only the folder and c count here, so the two items inside the folder are not counted.
    EXPECT_EQ(topLevelCount(&nested), 2);

    struct Case {
        const char* name;
        ScanResult results;
        C category;
        double share;
    };
    // The share is size divided by the larger of the total and 1. A total of 0 gives 0/1 = 0, a
    // total of 1 gives 1/1 = 1, and 1 of 2 gives 0.5. A missing category has a share of 0.
    const Case cases[] = {
        {"total 0", sized({{C::userLogs, 0}}), C::userLogs, 0.0},
        {"total 1: the size itself", sized({{C::userLogs, 1}}), C::userLogs, 1.0},
        {"total 2", sized({{C::userLogs, 1}, {C::downloads, 1}}), C::downloads, 0.5},
        {"quarter", sized({{C::userLogs, 25}, {C::downloads, 75}}), C::userLogs, 0.25},
        {"absent", sized({{C::userLogs, 25}}), C::downloads, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(categoryShare(&c.results, c.category), c.share);
    }
    // The shares 333/1000, 333/1000 and 334/1000 must add up to the whole bar.
    const auto three = sized({{C::userLogs, 333}, {C::downloads, 333}, {C::trashBins, 334}});
    double sum = 0;
    for (auto category : foundCategories(&three))
        sum += categoryShare(&three, category);
    // EXPECT_NEAR is used because summing doubles can miss 1.0 by a rounding error.
    EXPECT_NEAR(sum, 1.0, 1e-12);
}

TEST(StatItems, TotalsCountsAndTheLargestCategoryWithDashes)
{
    using ui::formatByteCount;
    struct Case {
        const char* name;
        std::optional<ScanResult> results;
        std::vector<StatItem> expected;
    };
    // userLogs holds 2 MB, and downloads holds 5 MB plus a second item of 1 MB. That gives a total
    // of 8 MB in 3 items across 2 categories, with downloads the largest at 6 MB.
    ScanResult twoItems = sized({{C::userLogs, 2'000'000}, {C::downloads, 5'000'000}});
    twoItems[C::downloads].push_back(item("second", 1'000'000));
    // The cases "not ready" and "nothing found" give the same statistics, so the screen cannot
    // tell them apart.
    const Case cases[] = {
        {"not ready", std::nullopt,
         {{"Total", "Zero KB"}, {"Categories", "0"}, {"Items", "0"}, {"Largest", emDash}, {"Largest size", emDash}}},
        {"nothing found", ScanResult{},
         {{"Total", "Zero KB"}, {"Categories", "0"}, {"Items", "0"}, {"Largest", emDash}, {"Largest size", emDash}}},
        {"found", twoItems,
         {{"Total", "8 MB"}, {"Categories", "2"}, {"Items", "3"}, {"Largest", "Old Large Downloads"},
          {"Largest size", "6 MB"}}},
        // A largest category of 0 bytes is still named; its size is a dash.
        {"zero-byte category", sized({{C::trashBins, 0}}),
         {{"Total", "Zero KB"}, {"Categories", "1"}, {"Items", "1"}, {"Largest", "Trash Bins"}, {"Largest size", emDash}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty optional becomes a null pointer, which is how not-ready results reach
        // statItems.
        EXPECT_EQ(statItems(c.results ? &*c.results : nullptr), c.expected);
    }
}

TEST(CleanAll, PlanSkipsTrashXcodeAndCategoriesWithoutASelection)
{
    // Every item starts out selected. trashBins and xcodeJunk have selections but are still left
    // out of the plan.
    ScanResult results = sized({{C::systemJunk, 10}, {C::trashBins, 20}, {C::xcodeJunk, 30}, {C::downloads, 40},
                                {C::mailAttachments, 5}});
    results[C::mailAttachments][0].isSelected = false;  // nothing selected there
    // Each PlannedClean holds the category, the selected bytes and the item count. The plan is not
    // sorted by size: downloads (40) comes after systemJunk (10).
    EXPECT_EQ(cleanAllPlan(&results), (std::vector<PlannedClean>{{C::systemJunk, 10, 1}, {C::downloads, 40, 1}}));
    EXPECT_TRUE(cleanAllPlan(nullptr).empty());
    // If only left-out categories are found, the plan is empty, so Clean All has nothing to do.
    const auto onlyLeftOut = sized({{C::trashBins, 20}, {C::xcodeJunk, 30}});
    EXPECT_TRUE(cleanAllPlan(&onlyLeftOut).empty());
}

TEST(CleanAll, ConfirmationListsEachCategoryAndTheTotalAndWarnsAboutOwnFiles)
{
    // The total line adds both rows: 14+1 = 15 items and 2+150 = 152 MB. A count of 1 reads "1
    // item", not "1 items".
    const auto plan = std::vector<PlannedClean>{{C::systemJunk, 2'000'000, 14}, {C::downloads, 150'000'000, 1}};
    const auto confirmation = cleanAllConfirmation(plan);
    EXPECT_EQ(confirmation.title, "Clean All?");
    EXPECT_EQ(confirmation.confirmText, "Move to Trash");
    // How many items with their size, so the user knows what is about to move.
    EXPECT_EQ(confirmation.lines,
              (std::vector<ui::ConfirmationLine>{{"System Junk", "14 items \u00B7 2 MB"},
                                                 {"Old Large Downloads", "1 item \u00B7 150 MB"},
                                                 {"Total", "15 items \u00B7 152 MB"}}));
    EXPECT_TRUE(confirmation.message.contains("moved to the Trash"));
    EXPECT_TRUE(confirmation.message.contains("old large downloads or mail attachments"));

    // Browser caches alone do not bring up the own-files warning, while mail attachments do.
    const auto cachesOnly = cleanAllConfirmation({{C::browserCaches, 1000}});
    EXPECT_FALSE(cachesOnly.message.contains("files of your own"));
    EXPECT_TRUE(cleanAllConfirmation({{C::mailAttachments, 1000}}).message.contains("files of your own"));

    // Sizes are shown in decimal units, so 3,400,000 bytes reads "3.4 MB".
    const auto trash = emptyTrashConfirmation(3'400'000);
    EXPECT_EQ(trash.title, "Empty the Trash?");
    EXPECT_EQ(trash.confirmText, "Empty Trash");
    EXPECT_TRUE(trash.message.contains("3.4 MB")) << trash.message.toStdString();
    EXPECT_TRUE(trash.message.contains("deleted for good"));
    // Emptying the Trash is marked destructive, while Clean All, which only moves items to the
    // Trash, is not.
    EXPECT_TRUE(trash.destructive);
    EXPECT_FALSE(confirmation.destructive);
}

TEST(CategoryCards, EachCardCarriesItsCategoryAndAButtonLabelledForWhatItDoes)
{
    const auto results = sized({{C::xcodeJunk, 300}, {C::userLogs, 100}});
    // Cards follow the category list they are given, one card per entry.
    const auto cards = categoryCards(&results, {C::xcodeJunk, C::userLogs});
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0].category, C::xcodeJunk);
    // xcodeJunk gets "Review" and userLogs gets "Clean".
    EXPECT_EQ(cards[0].actionText, "Review");
    // The share is 300 of 400 bytes, or 0.75.
    EXPECT_DOUBLE_EQ(cards[0].share, 0.75);
    EXPECT_EQ(cards[1].category, C::userLogs);
    EXPECT_EQ(cards[1].actionText, "Clean");
    // The card's subtitle comes from cardSubtitle, so both use the same text.
    EXPECT_EQ(cards[1].subtitle, cardSubtitle(&results, C::userLogs));
    // Before a scan: a chip per category, in category order, without sizes or buttons.
    const auto chips = previewChips();
    // There is one chip for each category in allCleanupCategories.
    ASSERT_EQ(chips.size(), qsizetype(ormelin::cleanup::allCleanupCategories.size()));
    EXPECT_EQ(chips.front().category, ormelin::cleanup::allCleanupCategories.front());
    // A chip has no action text, so it shows no button.
    EXPECT_TRUE(chips.front().actionText.isEmpty());
}

TEST(OverviewAdvisor, ContextNamesTheTotalAndEveryCategoryInResultsOrder)
{
    // The title sums 150 MB and 2 MB into 152 MB. The brief lists User Log Files before Old Large
    // Downloads, even though downloads is larger and listed first here.
    const auto results = sized({{C::downloads, 150'000'000}, {C::userLogs, 2'000'000}});
    const auto context = overviewContext(&results);
    EXPECT_EQ(context.title, QString::fromUtf8("Cleanup overview \u00B7 152 MB found"));
    EXPECT_EQ(context.systemBrief, "Module: Cleanup overview\nHas results: true\nTotal junk found: 152 MB\n"
                                   "Categories: User Log Files: 2 MB, Old Large Downloads: 150 MB");

    const ScanResult nothing;
    // A null result and an empty one give the same context, marked as having no results.
    for (const ScanResult* none : {static_cast<const ScanResult*>(nullptr), &nothing}) {
        const auto empty = overviewContext(none);
        EXPECT_EQ(empty.title, QString::fromUtf8("Cleanup overview \u00B7 Zero KB found"));
        EXPECT_EQ(empty.systemBrief,
                  "Module: Cleanup overview\nHas results: false\nTotal junk found: Zero KB\nCategories: (no scan yet)");
    }

    EXPECT_EQ(overviewHeaderContext().title, "Cleanup overview");
    EXPECT_EQ(overviewHeaderPrompt(), "What junk is usually safe to clean on a Linux computer?");
    // The subtitle is the category's found size, a middle dot, then its description.
    EXPECT_EQ(cardSubtitle(&results, C::userLogs),
              QString::fromUtf8("2 MB \u00B7 Log files from apps and system services."));
}

}  // namespace
}  // namespace ormelin::screens::cleanup
