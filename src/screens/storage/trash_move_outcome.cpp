#include "screens/storage/trash_move_outcome.h"

#include <algorithm>

#include "screens/storage/trash_texts.h"
#include "ui/kit/announcer.h"
#include "ui/kit/removal_result.h"
#include "ui/kit/visible_text.h"

namespace ormelin::screens::storage {

namespace {

// How many of the items that stayed a screen reader hears with their reasons.
constexpr qsizetype spokenFailures = 3;

}  // namespace

TrashMoveOutcome TrashMoveOutcome::of(const Report& report, const std::function<QString(std::int64_t)>& formatBytes)
{
    TrashMoveOutcome outcome;
    outcome.isTrashing = report.trashing;
    if (report.trashing)
        outcome.progressText = trash_texts::progress(report.done, report.total);
    // Everything moved went to the Trash, from where it can be put back: it freed nothing.
    const ui::RemovalResult moved{.movedCount = std::max(report.total - report.failed, 0),
                                  .movedBytes = report.freedBytes};
    outcome.showsFreed = report.freedBytes >= 1;
    if (outcome.showsFreed)
        outcome.freedText = moved.bytesText(formatBytes);
    // A move that took nothing says so in the one wording for nothing, before what stayed.
    const bool nothing = !report.trashing && moved.movedCount == 0 && report.failed > 0;
    outcome.failureTitle = ui::keptTogether(trash_texts::failureTitle(report.failed));
    if (nothing)
        outcome.failureTitle = ui::RemovalResult::nothingText + QStringLiteral(": ") + outcome.failureTitle;
    // The lines name the items and carry the system's reasons: shown as the text they are.
    for (const QString& line : report.failureLines)
        outcome.failureLines << ui::visibleMessage(line);
    if (!report.trashing && report.total > 0) {
        QStringList said{nothing ? QString() : moved.movedCount > 0 ? moved.itemsText("item", "items", formatBytes)
                                                                    : moved.bytesText(formatBytes),
                         outcome.failureTitle};
        // Why they stayed, the first few of them: each reason names its item.
        QStringList why = outcome.failureLines;
        if (!report.failureReasons.isEmpty()) {
            why.clear();
            for (const QString& reason : report.failureReasons)
                why << ui::visibleMessage(reason);
        }
        said << why.mid(0, spokenFailures);
        if (why.size() > spokenFailures)
            said << trash_texts::moreFailures(int(why.size() - spokenFailures));
        outcome.spokenText = ui::spokenSentences(said);
    }
    return outcome;
}

}  // namespace ormelin::screens::storage
