// The one wording of what an action did to the disk: what went to the Trash is "moved to the
// Trash" with its size, what left the disk is "freed".
#include <gtest/gtest.h>

#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/removal_result.h"

namespace ormelin::ui {
namespace {

TEST(RemovalResult, MovedBytesAreMovedToTheTrashAndOnlyBytesThatLeftTheDiskAreFreed)
{
    const QString mb = formatByteCount(2'000'000);
    const QString kb = formatByteCount(303'000);
    struct Case {
        const char* name;
        RemovalResult result;
        QString bytes;
        QString items;
    };
    const Case cases[] = {
        {"moved only", {.movedCount = 3, .movedBytes = 2'000'000}, mb + " moved to the Trash",
         "3 items \u00B7 " + mb + " moved to the Trash"},
        {"deleted for good only", {.freedCount = 2, .freedBytes = 303'000}, kb + " freed",
         "2 items \u00B7 " + kb + " freed"},
        {"both", {.movedCount = 3, .movedBytes = 2'000'000, .freedCount = 1, .freedBytes = 303'000},
         mb + " moved to the Trash \u00B7 " + kb + " freed",
         "4 items \u00B7 " + mb + " moved to the Trash \u00B7 " + kb + " freed"},
        // An item that takes no block still went to the Trash.
        {"an empty file moved", {.movedCount = 1}, "Zero KB moved to the Trash",
         "1 item \u00B7 Zero KB moved to the Trash"},
        {"nothing moved", {}, "Nothing was moved or freed", "0 items \u00B7 Nothing was moved or freed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result.bytesText(), c.bytes);
        EXPECT_EQ(c.result.itemsText(), c.items);
    }
    // A screen's own byte formatter and nouns.
    const RemovalResult moved{.movedCount = 1, .movedBytes = 5};
    const auto bytes = [](std::int64_t count) { return QString::number(count) + " B"; };
    EXPECT_EQ(moved.bytesText(bytes), "5 B moved to the Trash");
    EXPECT_EQ(moved.itemsText("leftover item", "leftover items", bytes), "1 leftover item \u00B7 5 B moved to the Trash");
}

TEST(RemovalResult, FiguresComeMovedFirstThenFreed)
{
    using Figure = RemovalResult::Figure;
    EXPECT_EQ((RemovalResult{.movedCount = 1, .movedBytes = 7, .freedCount = 1, .freedBytes = 9}.figures()),
              (std::vector<Figure>{{7, "moved to the Trash"}, {9, "freed"}}));
    EXPECT_EQ((RemovalResult{.freedCount = 1, .freedBytes = 9}.figures()), (std::vector<Figure>{{9, "freed"}}));
    EXPECT_TRUE(RemovalResult{}.figures().empty());
    EXPECT_EQ(figureText({1'000'000, RemovalResult::freedWords}), formatByteCount(1'000'000) + " freed");
}

}  // namespace
}  // namespace ormelin::ui
