/*
 * Builds the notice shown after a clean left items behind, and its spoken form, from the same list
 * of left items. Both name items up to a limit and then count the rest in one closing line.
 */
#include "screens/cleanup/left_items_notice.h"

#include "platform/counted_text.h"
#include "ui/kit/announcer.h"
#include "ui/kit/removal_result.h"
#include "ui/kit/visible_text.h"

namespace ormelin::screens::cleanup {

LeftItemsNotice leftItemsNotice(const std::vector<ormelin::cleanup::LeftItem>& left, std::size_t shown)
{
    LeftItemsNotice notice;
    // An empty list returns a notice with an empty title and no details, which the header treats
    // as nothing to show.
    if (left.empty())
        return notice;
    notice.title = ui::keptTogether(QString::fromStdString(ormelin::cleanup::leftText(left)));
    for (std::size_t i = 0; i < left.size() && i < shown; ++i)
        notice.details.append({.title = ui::visibleText(QString::fromStdString(left[i].name)),
                               .text = ui::visibleMessage(QString::fromStdString(left[i].reason))});
    // With 120 items left and shown at 100, the details hold 100 named rows followed by one "And
    // 20 more items" row.
    if (left.size() > shown)
        notice.details.append({.title = QStringLiteral("And ")
                                   + platform::countedText(std::int64_t(left.size() - shown), "more item", "more items"),
                               .text = QStringLiteral("They stay where they were; a new scan lists them again.")});
    return notice;
}

QString spokenLeftItems(const std::vector<ormelin::cleanup::LeftItem>& left, std::size_t said)
{
    QStringList lines;
    for (std::size_t i = 0; i < left.size() && i < said; ++i)
        lines << ui::visibleMessage(QString::fromStdString(left[i].reason));
    // With 5 items left and said at 3, the lines are three reasons followed by "And 2 more items
    // in the list below".
    if (left.size() > said)
        lines << QStringLiteral("And ") + platform::countedText(std::int64_t(left.size() - said), "more item", "more items")
                     + QStringLiteral(" in the list below");
    return ui::spokenSentences(lines);
}

}  // namespace ormelin::screens::cleanup
