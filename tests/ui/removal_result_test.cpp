// The one wording of what an action did to the disk: what went to the Trash is "moved to the
// Trash" with its size, what left the disk is "freed".
#include <gtest/gtest.h>

#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/removal_result.h"

namespace ormelin::ui {
namespace {

// A figure and its unit as a result line shows them: kept on one line.
QString kept(const QString& figure)
{
    return keptTogether(figure);
}

TEST(RemovalResult, MovedBytesAreMovedToTheTrashAndOnlyBytesThatLeftTheDiskAreFreed)
{
    const QString mb = kept(formatByteCount(2'000'000));
    const QString kb = kept(formatByteCount(303'000));
    struct Case {
        const char* name;
        RemovalResult result;
        QString bytes;
        QString items;
    };
    const Case cases[] = {
        {"moved only", {.movedCount = 3, .movedBytes = 2'000'000}, mb + " moved to the Trash",
         "3\u00A0items \u00B7 " + mb + " moved to the Trash"},
        {"deleted for good only", {.freedCount = 2, .freedBytes = 303'000}, kb + " freed",
         "2\u00A0items \u00B7 " + kb + " freed"},
        {"both", {.movedCount = 3, .movedBytes = 2'000'000, .freedCount = 1, .freedBytes = 303'000},
         mb + " moved to the Trash \u00B7 " + kb + " freed",
         "4\u00A0items \u00B7 " + mb + " moved to the Trash \u00B7 " + kb + " freed"},
        // An item that takes no block still went to the Trash.
        {"an empty file moved", {.movedCount = 1}, "Zero\u00A0KB moved to the Trash",
         "1\u00A0item \u00B7 Zero\u00A0KB moved to the Trash"},
        {"nothing moved", {}, "Nothing was moved or freed", "0\u00A0items \u00B7 Nothing was moved or freed"},
        // Bytes that left the disk without a whole item (what other programs keep in a Trash
        // folder): no count of no items.
        {"bytes freed without an item", {.freedBytes = 303'000}, kb + " freed", kb + " freed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result.bytesText(), c.bytes);
        EXPECT_EQ(c.result.itemsText(), c.items);
    }
    // A screen's own byte formatter and nouns.
    const RemovalResult moved{.movedCount = 1, .movedBytes = 5};
    const auto bytes = [](std::int64_t count) { return QString::number(count) + " B"; };
    EXPECT_EQ(moved.bytesText(bytes), "5\u00A0B moved to the Trash");
    EXPECT_EQ(moved.itemsText("leftover item", "leftover items", bytes),
              "1\u00A0leftover item \u00B7 5\u00A0B moved to the Trash");
}

// Only the space right after a number (or the formatter's "Zero") is made unbreakable: the
// figure stays with its unit, the words after it wrap as words do.
TEST(RemovalResult, AFigureIsKeptWithItsUnit)
{
    const std::pair<QString, QString> cases[] = {
        {"20.2 MB moved to the Trash", "20.2\u00A0MB moved to the Trash"},
        {"44 items addressed", "44\u00A0items addressed"},
        {"1,234 KB freed \u00B7 3 items", "1,234\u00A0KB freed \u00B7 3\u00A0items"},
        {"Zero KB moved", "Zero\u00A0KB moved"},
        {"Freed 1.2 GB of memory.", "Freed 1.2\u00A0GB of memory."},
        {"Nothing was moved or freed", "Nothing was moved or freed"},
        {"Zeros are words", "Zeros are words"},
        {"NonZero words", "NonZero words"},
        {"ends with 3 ", "ends with 3\u00A0"},
        {"", ""},
    };
    for (const auto& [phrase, shown] : cases) {
        SCOPED_TRACE(phrase.toStdString());
        EXPECT_EQ(keptTogether(phrase), shown);
    }
}

TEST(RemovalResult, FiguresComeMovedFirstThenFreed)
{
    using Figure = RemovalResult::Figure;
    EXPECT_EQ((RemovalResult{.movedCount = 1, .movedBytes = 7, .freedCount = 1, .freedBytes = 9}.figures()),
              (std::vector<Figure>{{7, "moved to the Trash"}, {9, "freed"}}));
    EXPECT_EQ((RemovalResult{.freedCount = 1, .freedBytes = 9}.figures()), (std::vector<Figure>{{9, "freed"}}));
    EXPECT_TRUE(RemovalResult{}.figures().empty());
    EXPECT_EQ(figureText({1'000'000, RemovalResult::freedWords}), kept(formatByteCount(1'000'000)) + " freed");
}

}  // namespace
}  // namespace ormelin::ui
