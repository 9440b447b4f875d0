// The overview's hero card for every state, and the scan's subtitle and percentage.
#include <gtest/gtest.h>

#include "deep_clean_fixtures.h"
#include "screens/cleanup/hero_content.h"

namespace ormelin::screens::cleanup {
namespace {

using test::sized;
using ormelin::cleanup::CleanReport;
using ormelin::cleanup::ScanProgress;

// Each row pairs a state and a found total with every field the hero card should carry. The loop
// below compares them one by one, so a new field on the card needs a column here too.
TEST(HeroContent, EveryStateHasItsRowOfTheTable)
{
    struct Case {
        const char* name;
        CleanupState state;
        std::int64_t totalFound;
        const char* symbol;
        const char* title;
        Tint start, end;
        std::optional<QString> subtitle;
        HeroContent::Figure figure;
        QString figureText, leading, trailing;
        std::int64_t value;
        std::optional<QString> button;
        bool review;
    };
    // The scan at its very start: nothing scanned yet of 4 categories. The subtitle still reads
    // "1/4", counting the category under way from one.
    const ScanProgress first{.currentPath = "", .currentCategory = CleanupCategory::systemJunk,
                             .categoriesScanned = 0, .totalCategories = 4};
    using Figure = HeroContent::Figure;
    // In the Cleaned rows the expected figure is reclaimedBytes less deletedBytes when both are
    // set (4'200'900 − 900 = 4'200'000, "moved to the Trash"). When every reclaimed byte was
    // deleted, the figure is the deleted total with "freed" (900 of 900). Only the Ready rows pass
    // a non-zero total, and the count-up figure takes it (5 + 7 = 12). An empty Ready offers "Scan
    // again" and no review. An Error has no subtitle: its message becomes the figure text.
    const Case cases[] = {
        {"idle", CleanupState{}, 0, "trash", "Get Started", {"blue", 0.9}, {"indigo", 0.9},
         QString::fromUtf8("Caches, logs, mail attachments and more \u2014 pick a category to review or just hit Scan."),
         Figure::text, "Find junk on your computer", "", "", 0, QString("Scan"), false},
        {"scanning", CleanupState::Scanning{first}, 0, "magnifyingglass", "Scanning", {"blue", 0.85}, {"cyan", 0.85},
         QString::fromUtf8("Scanning System Junk \u00B7 1/4"), Figure::text, QString::fromUtf8("Looking for junk\u2026"),
         "", "", 0, std::nullopt, false},
        {"ready", CleanupState::Ready{sized({{CleanupCategory::userLogs, 5}, {CleanupCategory::downloads, 7}})}, 12,
         "shippingbox", "Ready to clean", {"orange", 0.9}, {"pink", 0.85}, QString("Across 2 categories."),
         Figure::countUp, "", "", "of junk found", 12, QString("Clean All"), true},
        {"ready in one category", CleanupState::Ready{sized({{CleanupCategory::userLogs, 5}})}, 5, "shippingbox",
         "Ready to clean", {"orange", 0.9}, {"pink", 0.85}, QString("Across 1 category."), Figure::countUp, "", "",
         "of junk found", 5, QString("Clean All"), true},
        {"ready with nothing found", CleanupState::Ready{}, 0, "shippingbox", "Ready to clean", {"orange", 0.9},
         {"pink", 0.85}, QString("Across 0 categories."), Figure::countUp, "", "", "of junk found", 0,
         QString("Scan again"), false},
        {"cleaning", CleanupState::Cleaning{}, 0, "sparkles", "Cleaning", {"blue", 0.85}, {"indigo", 0.85},
         QString("Working safely. This usually takes a few seconds."), Figure::text,
         QString::fromUtf8("Removing junk\u2026"), "", "", 0, std::nullopt, false},
        // What went to the Trash counts up as moved there, not freed.
        {"cleaned", CleanupState::Cleaned{CleanReport{.reclaimedBytes = 4'200'000, .itemCount = 3}}, 0,
         "checkmark.seal.fill", "Done", {"green", 0.9}, {"teal", 0.9},
         QString("Your computer thanks you. Run another scan any time."), Figure::countUp, "", "", "moved to the Trash",
         4'200'000, QString("Scan again"), false},
        // A Trash emptied: its bytes left the disk, they are freed.
        {"cleaned, a Trash emptied",
         CleanupState::Cleaned{CleanReport{.reclaimedBytes = 900, .itemCount = 2, .deletedBytes = 900, .deletedCount = 2}},
         0, "checkmark.seal.fill", "Done", {"green", 0.9}, {"teal", 0.9},
         QString("Your computer thanks you. Run another scan any time."), Figure::countUp, "", "", "freed", 900,
         QString("Scan again"), false},
        // Both: the moved bytes count up, the freed ones lead the subtitle.
        {"cleaned, moved and a Trash emptied",
         CleanupState::Cleaned{CleanReport{.reclaimedBytes = 4'200'900, .itemCount = 5, .deletedBytes = 900,
                                           .deletedCount = 2}},
         0, "checkmark.seal.fill", "Done", {"green", 0.9}, {"teal", 0.9},
         QString::fromUtf8("900\u00A0bytes freed \u00B7 Your computer thanks you. Run another scan any time."),
         Figure::countUp, "", "", "moved to the Trash", 4'200'000, QString("Scan again"), false},
        // An item left where it was makes it no plain "Done".
        {"cleaned, one item left",
         CleanupState::Cleaned{CleanReport{.reclaimedBytes = 10, .itemCount = 1,
                                           .left = {{"a.log", "\u201Ca.log\u201D changed since the scan."}}}},
         0, "checkmark.seal", "Partly done", {"teal", 0.9}, {"orange", 0.9},
         QString::fromUtf8("1\u00A0item taken care of \u00B7 1\u00A0item could not be moved: the list below says why."),
         Figure::countUp, "", "", "moved to the Trash", 10, QString("Scan again"), false},
        // Every Trash entry stayed, but what other programs keep in the Trash folder went:
        // freed, so the clean did something, and counted beneath without items taken.
        {"cleaned, only bytes freed, Trash entries left",
         CleanupState::Cleaned{CleanReport{.reclaimedBytes = 4096,
                                           .left = {{.name = "x.png", .reason = "x", .toDelete = true}},
                                           .deletedBytes = 4096}},
         0, "checkmark.seal", "Partly done", {"teal", 0.9}, {"orange", 0.9},
         QString::fromUtf8("1\u00A0item could not be deleted: the list below says why."), Figure::countUp, "", "",
         "freed", 4096, QString("Scan again"), false},
        {"cleaned, only bytes freed", CleanupState::Cleaned{CleanReport{.reclaimedBytes = 4096, .deletedBytes = 4096}},
         0, "checkmark.seal.fill", "Done", {"green", 0.9}, {"teal", 0.9},
         QString("Your computer thanks you. Run another scan any time."), Figure::countUp, "", "", "freed", 4096,
         QString("Scan again"), false},
        // A clean that could take nothing did nothing: no seal, no "done", and no figure of
        // nothing ("Zero KB moved to the Trash"): the one wording for nothing.
        {"cleaned, nothing moved, items left",
         CleanupState::Cleaned{CleanReport{.left = {{"a.log", "a"}, {"b", "b"}, {"c", "c"}}}}, 0,
         "exclamationmark.triangle", "Nothing cleaned", {"orange", 0.9}, {"red", 0.9},
         QString::fromUtf8("3\u00A0items could not be moved: the list below says why."), Figure::text,
         "Nothing was moved or freed", "", "", 0, QString("Scan again"), false},
        {"cleaned, nothing moved or deleted",
         CleanupState::Cleaned{CleanReport{.left = {{"a.log", "a"}, {.name = "b", .reason = "b", .toDelete = true}}}}, 0,
         "exclamationmark.triangle", "Nothing cleaned", {"orange", 0.9}, {"red", 0.9},
         QString::fromUtf8("1\u00A0item could not be moved and 1\u00A0item could not be deleted: the list below says "
                           "why."),
         Figure::text, "Nothing was moved or freed", "", "", 0, QString("Scan again"), false},
        {"cleaned, everything gone before the clean", CleanupState::Cleaned{CleanReport{}}, 0,
         "exclamationmark.triangle", "Nothing cleaned", {"orange", 0.9}, {"red", 0.9},
         QString("The selected items were no longer there."), Figure::text, "Nothing was moved or freed", "", "", 0,
         QString("Scan again"), false},
        {"error", CleanupState::Error{"Failed to move items to Trash: Disk full."}, 0, "exclamationmark.triangle",
         "Error", {"red", 0.9}, {"orange", 0.9}, std::nullopt, Figure::text,
         "Failed to move items to Trash: Disk full.", "", "", 0, QString("Scan again"), false},
    };
    for (const auto& c : cases) {
        // The checks run in a loop, so each failure is tagged with the row's name to show which
        // state broke.
        SCOPED_TRACE(c.name);
        // The found total goes in beside the state, so one state can be checked with different
        // totals.
        const auto hero = heroContent(c.state, c.totalFound);
        EXPECT_EQ(hero.symbol, c.symbol);
        EXPECT_EQ(hero.title, c.title);
        EXPECT_EQ(hero.gradientStart, c.start);
        EXPECT_EQ(hero.gradientEnd, c.end);
        EXPECT_EQ(hero.subtitle, c.subtitle);
        EXPECT_EQ(hero.figure, c.figure);
        EXPECT_EQ(hero.figureText, c.figureText);
        EXPECT_EQ(hero.figureLeading, c.leading);
        EXPECT_EQ(hero.figureTrailing, c.trailing);
        EXPECT_EQ(hero.figureValue, c.value);
        EXPECT_EQ(hero.primaryButton, c.button);
        EXPECT_EQ(hero.showsReview, c.review);
        // Only the Scanning state turns the scanning flag on; it is not a table column.
        EXPECT_EQ(hero.scanning, c.state.is<CleanupState::Scanning>());
        // Only a clean that took something is celebrated.
        EXPECT_EQ(hero.sparkles, c.state.is<CleanupState::Cleaned>() && std::string(c.title) != "Nothing cleaned");
    }
}

// Checks the action together with its label, so the button's words and what it does cannot drift
// apart. Ready with no items gets the scan action under "Scan again", not Clean All.
TEST(HeroContent, ThePrimaryButtonsActionComesWithItsLabel)
{
    using Action = HeroContent::PrimaryAction;
    const std::tuple<const char*, CleanupState, Action, std::optional<QString>> cases[] = {
        {"idle", CleanupState::Idle{}, Action::scan, QString("Scan")},
        {"scanning", CleanupState::Scanning{}, Action::none, std::nullopt},
        {"ready", CleanupState::Ready{sized({{CleanupCategory::userLogs, 5}})}, Action::cleanAll, QString("Clean All")},
        {"ready with nothing found", CleanupState::Ready{}, Action::scan, QString("Scan again")},
        {"cleaning", CleanupState::Cleaning{}, Action::none, std::nullopt},
        {"cleaned", CleanupState::Cleaned{}, Action::scan, QString("Scan again")},
        {"error", CleanupState::Error{"Disk full."}, Action::scan, QString("Scan again")},
    };
    for (const auto& [name, state, action, label] : cases) {
        SCOPED_TRACE(name);
        // The total is 0 for every row, yet the one-category Ready still gets Clean All. The
        // action follows what the state holds, not the total passed in.
        const auto hero = heroContent(state, 0);
        EXPECT_EQ(hero.primaryAction, action);
        EXPECT_EQ(hero.primaryButton, label);
    }
}

TEST(HeroContent, ScanSubtitleCountsFromOneAndThePercentageRoundsHalvesUp)
{
    struct Case {
        CleanupCategory category;
        int scanned, total;
        const char* subtitle;
        const char* percent;
    };
    // The counter shows scanned + 1 over the total with no clamping ("8/7", "4/-1"). The
    // percentage rounds halves up: 1/8 = 12.5 gives 13%, 3/8 = 37.5 gives 38%, 1/7 ≈ 14.3 gives
    // 14% and 6/7 ≈ 85.7 gives 86%. A zero or negative total gives 0% rather than a division by
    // it.
    const Case cases[] = {
        {CleanupCategory::systemJunk, 0, 4, "Scanning System Junk \u00B7 1/4", "0%"},
        {CleanupCategory::trashBins, 1, 7, "Scanning Trash Bins \u00B7 2/7", "14%"},
        {CleanupCategory::downloads, 1, 8, "Scanning Old Large Downloads \u00B7 2/8", "13%"},   // 12.5
        {CleanupCategory::downloads, 3, 8, "Scanning Old Large Downloads \u00B7 4/8", "38%"},   // 37.5
        {CleanupCategory::languageFiles, 6, 7, "Scanning Unused Languages \u00B7 7/7", "86%"},
        {CleanupCategory::languageFiles, 7, 7, "Scanning Unused Languages \u00B7 8/7", "100%"},
        {CleanupCategory::systemJunk, 0, 0, "Scanning System Junk \u00B7 1/0", "0%"},          // no categories
        {CleanupCategory::systemJunk, 3, -1, "Scanning System Junk \u00B7 4/-1", "0%"},
    };
    for (const auto& c : cases) {
        // Subtitles differ in every row, so they name the failing case.
        SCOPED_TRACE(c.subtitle);
        // The path is set, but the expected subtitle carries only the category and the counts.
        const ScanProgress progress{.currentPath = "/x", .currentCategory = c.category, .categoriesScanned = c.scanned,
                                    .totalCategories = c.total};
        EXPECT_EQ(scanningSubtitle(progress), QString::fromUtf8(c.subtitle));
        // The fraction is fed straight into percentText, so the rounding check covers both
        // functions at once.
        EXPECT_EQ(percentText(scanFraction(progress)), c.percent);
    }
}

}  // namespace
}  // namespace ormelin::screens::cleanup
