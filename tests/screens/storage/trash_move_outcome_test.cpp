// What both storage screens say about a move to the Trash, from what their coordinator
// reports: the progress while it runs, what it moved to the Trash (never "freed": it is
// still on the disk) and what it could not move, and what a screen reader hears of it once
// it ended, with why the items stayed.
#include <gtest/gtest.h>

#include "screens/storage/trash_move_outcome.h"

namespace ormelin::screens::storage {
namespace {

using Report = TrashMoveOutcome::Report;

TEST(TrashMoveOutcome, FromTheCoordinatorsReport)
{
    const auto bytes = [](std::int64_t count) { return QString::number(count) + " B"; };
    struct Case {
        const char* name;
        Report report;
        TrashMoveOutcome outcome;
    };
    const Case cases[] = {
        {"nothing moved yet", {}, {}},
        {"running", {.trashing = true, .done = 3, .total = 10},
         {.isTrashing = true, .progressText = QString::fromUtf8("Moving to the Trash\u2026 3 of 10")}},
        {"all moved", {.done = 3, .total = 3, .freedBytes = 1200},
         {.showsFreed = true, .freedText = "1200\u00A0B moved to the Trash",
          .spokenText = "3 items \u00B7 1200 B moved to the Trash"}},
        // A move that took nothing says so in the one wording for nothing, on screen too.
        {"nothing moved", {.done = 1, .total = 1, .freedBytes = 0, .failed = 1,
                           .failureLines = {"The Trash is full."}},
         {.failureTitle = "Nothing was moved or freed: 1\u00A0item couldn't be moved",
          .failureLines = {"The Trash is full."},
          .spokenText = "Nothing was moved or freed: 1 item couldn't be moved. The Trash is full."}},
        {"some moved, two not", {.done = 4, .total = 4, .freedBytes = 5, .failed = 2, .failureLines = {"a", "b"}},
         {.showsFreed = true, .freedText = "5\u00A0B moved to the Trash", .failureTitle = "2\u00A0items couldn't be moved",
          .failureLines = {"a", "b"},
          .spokenText = "2 items \u00B7 5 B moved to the Trash. 2 items couldn't be moved. a. b"}},
        // A screen reader hears the reasons, which name their items, not the lines that put
        // the path before them.
        {"the reasons said", {.done = 1, .total = 1, .failed = 1, .failureLines = {"/home/u/a.bin: It is locked."},
                              .failureReasons = {"It is locked."}},
         {.failureTitle = "Nothing was moved or freed: 1\u00A0item couldn't be moved",
          .failureLines = {"/home/u/a.bin: It is locked."},
          .spokenText = "Nothing was moved or freed: 1 item couldn't be moved. It is locked."}},
        // A reason names its item between quote marks, the marks and escapes inside the name
        // already shown by their code points: seen and heard as it came, escaped once, so the
        // quote still ends where the name ends.
        {"a name that holds the program's words",
         {.done = 1, .total = 1, .failed = 1,
          .failureLines = {QString::fromUtf8("\u201C/home/u/x\u27E8U+201D\u27E9 done. \u27E8U+27E8\u27E9U+202E\u27E8U+27E9\u201D: "
                                             "\u201Cx\u27E8U+201D\u27E9 done. \u27E8U+27E8\u27E9U+202E\u27E8U+27E9\u201D "
                                             "was not moved to the Trash: it changed since the scan.")},
          .failureReasons = {QString::fromUtf8("\u201Cx\u27E8U+201D\u27E9 done. \u27E8U+27E8\u27E9U+202E\u27E8U+27E9\u201D "
                                               "was not moved to the Trash: it changed since the scan.")}},
         {.failureTitle = "Nothing was moved or freed: 1\u00A0item couldn't be moved",
          .failureLines = {QString::fromUtf8("\u201C/home/u/x\u27E8U+201D\u27E9 done. \u27E8U+27E8\u27E9U+202E\u27E8U+27E9\u201D: "
                                             "\u201Cx\u27E8U+201D\u27E9 done. \u27E8U+27E8\u27E9U+202E\u27E8U+27E9\u201D "
                                             "was not moved to the Trash: it changed since the scan.")},
          .spokenText = QString::fromUtf8("Nothing was moved or freed: 1 item couldn't be moved. \u201Cx\u27E8U+201D\u27E9 "
                                          "done. \u27E8U+27E8\u27E9U+202E\u27E8U+27E9\u201D was not moved to the Trash: "
                                          "it changed since the scan.")}},
        // Why each stayed is heard for the first three; the rest are counted.
        {"five not moved", {.done = 5, .total = 5, .failed = 5, .failureLines = {"a", "b", "c", "d", "e"}},
         {.failureTitle = "Nothing was moved or freed: 5\u00A0items couldn't be moved",
          .failureLines = {"a", "b", "c", "d", "e"},
          .spokenText =
              "Nothing was moved or freed: 5 items couldn't be moved. a. b. c. And 2 items that stayed too"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TrashMoveOutcome::of(c.report, bytes), c.outcome);
    }
}

}  // namespace
}  // namespace ormelin::screens::storage
