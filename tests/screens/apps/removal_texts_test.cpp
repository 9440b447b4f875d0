// What the confirmation before a removal lists and what the report after it says.
#include <gtest/gtest.h>

#include "screens/apps/removal_texts.h"
#include "ui/kit/byte_count_formatter.h"

namespace ormelin::screens::apps {
namespace {

QString bytes(std::int64_t n)
{
    return ui::formatByteCount(n);
}

InstalledApp notes()
{
    return InstalledApp{.id = "com.example.Notes",
                        .bundleURL = "/Applications/Notes.app",
                        .name = "Notes",
                        .bundleSizeBytes = 2'000'000,
                        .leftoverSizeBytes = 300'000,
                        .leftoverPaths = {"/h/Library/Caches/com.example.Notes", "/h/Library/Preferences/com.example.Notes.plist"},
                        .leftoverSizes = {296'000, 4'000}};
}

TEST(RemovalConfirmation, ListsEachAppWithItsBundleSizeAndEachLeftoverWithItsMeasuredSize)
{
    auto paint = InstalledApp{.id = "p", .bundleURL = "/Applications/Paint.app", .name = "Paint", .bundleSizeBytes = 1'000'000};
    const auto c = uninstallConfirmation({notes(), paint}, 0);
    EXPECT_EQ(c.title, "Uninstall 2 apps?");
    const std::vector<ConfirmationLine> lines = {
        {"Notes", bytes(2'000'000), false},
        {"/h/Library/Caches/com.example.Notes", bytes(296'000), true},
        {"/h/Library/Preferences/com.example.Notes.plist", bytes(4'000), true},
        {"Paint", bytes(1'000'000), false},
    };
    EXPECT_EQ(c.lines, lines);
    EXPECT_EQ(c.confirmTitle, "Uninstall " + bytes(3'300'000));
    EXPECT_TRUE(c.message.contains(bytes(3'300'000)));
    EXPECT_TRUE(c.message.contains("preferences"));
    EXPECT_EQ(c.hiddenText, "");
    EXPECT_EQ(uninstallConfirmation({notes()}, 0).title, "Uninstall Notes?");
}

TEST(RemovalConfirmation, SaysHowManyOfTheSelectedAreHidden)
{
    struct Case {
        int hidden;
        const char* apps;
        const char* items;
    };
    const Case cases[] = {
        {0, "", ""},
        {1, "1 selected app is hidden by the current filter or search.",
         "1 selected item is hidden by the current filter or search."},
        {3, "3 selected apps are hidden by the current filter or search.",
         "3 selected items are hidden by the current filter or search."},
    };
    const OrphanLeftover orphan{.id = "/h/Library/Caches/com.gone", .url = "/h/Library/Caches/com.gone",
                                .inferredBundleID = "com.gone", .sizeBytes = 150'000, .category = "Caches"};
    for (const auto& c : cases) {
        EXPECT_EQ(uninstallConfirmation({notes()}, c.hidden).hiddenText, c.apps);
        EXPECT_EQ(moveConfirmation({orphan}, c.hidden).hiddenText, c.items);
    }
}

TEST(RemovalConfirmation, MovingLeftoversGivesTheCountAndTheSize)
{
    const std::vector<OrphanLeftover> orphans = {
        {.id = "a", .url = "/h/Library/Caches/com.gone", .inferredBundleID = "com.gone", .sizeBytes = 150'000, .category = "Caches"},
        {.id = "b", .url = "/h/Library/Logs/com.old", .inferredBundleID = "com.old", .sizeBytes = 250'000, .category = "Logs"},
    };
    const auto c = moveConfirmation(orphans, 0);
    EXPECT_EQ(c.title, "Move 2 leftover items to the Trash?");
    EXPECT_EQ(c.message, "2 leftover items (" + bytes(400'000) + ") of apps that are no longer installed will go to the Trash.");
    EXPECT_EQ(c.confirmTitle, "Move " + bytes(400'000) + " to Trash");
    ASSERT_EQ(c.lines.size(), 2u);
    EXPECT_EQ(c.lines[1], (ConfirmationLine{"/h/Library/Logs/com.old", bytes(250'000), false}));
    EXPECT_EQ(moveConfirmation({orphans[0]}, 0).title, "Move 1 leftover item to the Trash?");
}

TEST(RemovalReport, TitleAndFreedBytesByOutcome)
{
    using Kind = RemovalOutcome::Kind;
    struct Case {
        RemovalOutcome outcome;
        ReportTexts expected;
    };
    const Case cases[] = {
        {{}, {}},
        {{Kind::uninstall, 5'000'000, 2, {}}, {"Uninstalled 2 apps", "Freed " + bytes(5'000'000), false}},
        {{Kind::uninstall, 5'000'000, 1, {{"Notes", "Notes is still running."}}},
         {"Uninstalled 1 app", "Freed " + bytes(5'000'000), true}},
        {{Kind::uninstall, 0, 0, {{"Notes", "Notes is still running."}}}, {"Nothing was uninstalled", "Nothing was freed", true}},
        {{Kind::moveLeftovers, 400'000, 2, {}}, {"Moved 2 leftover items to the Trash", "Freed " + bytes(400'000), false}},
        {{Kind::moveLeftovers, 0, 0, {{"com.gone", "no"}}}, {"Nothing was moved to the Trash", "Nothing was freed", true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.title.toStdString());
        EXPECT_EQ(reportTexts(c.outcome), c.expected);
    }
}

}  // namespace
}  // namespace ormelin::screens::apps
