/*
 * Derives the review screen's words and choices from the cleanup state and the scan results: the
 * sidebar rows, which detail pane to show, the footer's selection texts, and the advisor context
 * with its change key. Every lookup of the reviewed category goes through nodesOf. So null
 * results, no reviewed category, and a category absent from the results all lead to the same empty
 * case.
 */
#include "screens/cleanup/review_texts.h"

#include <QStringList>

#include <algorithm>

#include "screens/cleanup/category_presentation.h"
#include "screens/cleanup/junk_row.h"
#include "ui/kit/byte_count_formatter.h"

namespace ormelin::screens::cleanup {

namespace {

// Returns null in each of the three empty cases, never an empty vector. Callers test the pointer
// to tell "nothing to show" from a category that holds no items.
const std::vector<ormelin::cleanup::JunkNode>* nodesOf(const ScanResult* results,
                                                       std::optional<CleanupCategory> category)
{
    if (!results || !category)
        return nullptr;
    auto it = results->find(*category);
    return it == results->end() ? nullptr : &it->second;
}

}  // namespace

ReviewTexts reviewTexts()
{
    return {
        .sidebarTitle = "Categories",
        .selectAll = "All",
        .selectNone = "None",
        .placeholder = "Select a Category",
        .errorTitle = "The clean did not finish",
        .errorHint = "Start Over to go back, then scan again to see what is left.",
        .startOver = "Start Over",
    };
}

QList<SidebarRow> sidebarRows(const ScanResult* results, std::optional<CleanupCategory> reviewed)
{
    QList<SidebarRow> rows;
    for (auto category : foundCategories(results))
        rows.append({
            .category = category,
            .title = categoryTitle(category),
            .sizeText = ui::formatByteCount(foundSize(results, category)),
            .highlighted = reviewed == category,
        });
    return rows;
}

ReviewDetail reviewDetail(const CleanupState& state, std::optional<CleanupCategory> reviewed)
{
    // The error state wins even when a category is reviewed. Otherwise content needs readyResults
    // to hold the reviewed category, so a reviewed category missing from the results shows the
    // placeholder.
    if (state.is<CleanupState::Error>())
        return ReviewDetail::error;
    return nodesOf(readyResults(state), reviewed) ? ReviewDetail::content : ReviewDetail::placeholder;
}

QString selectedText(std::int64_t selectedBytes)
{
    return ui::formatByteCount(selectedBytes) + " selected";
}

QString cleanUpTitle(std::int64_t selectedBytes)
{
    return QStringLiteral("Clean Up \u2014 ") + ui::formatByteCount(selectedBytes);
}

QString cleanUpTint(std::int64_t selectedBytes)
{
    // Zero and negative byte counts take the secondary tint. cleanUpEnabled is false for exactly
    // the same values.
    return selectedBytes < 1 ? "secondary" : "accent";
}

bool cleanUpEnabled(std::int64_t selectedBytes)
{
    return selectedBytes > 0;
}

advisor::AgentContext reviewContext(std::optional<CleanupCategory> reviewed, const ScanResult* results)
{
    const auto* nodes = nodesOf(results, reviewed);
    std::int64_t found = 0;
    std::int64_t selected = 0;
    QStringList top;
    if (nodes) {
        found = ormelin::cleanup::totalBytes(*nodes);
        selected = ormelin::cleanup::selectedBytes(*nodes);
        // Takes at most five items, in stored order, each written as its shown name with its total
        // size in parentheses.
        const auto shown = std::min<std::size_t>(nodes->size(), 5);
        for (std::size_t i = 0; i < shown; ++i)
            top << shownName((*nodes)[i]) + " (" +
                       ui::formatByteCount((*nodes)[i].totalBytes()) + ")";
    }
    return {
        .title = QStringLiteral("Cleanup review \u00B7 ") + (reviewed ? categoryTitle(*reviewed) : "no category"),
        .systemBrief = "Module: Cleanup review\nCategory: " +
                       (reviewed ? categoryTitle(*reviewed) : QStringLiteral("(none selected)")) +
                       "\nItems in category: " + QString::number(nodes ? nodes->size() : 0) +
                       "\nCategory size: " + ui::formatByteCount(found) +
                       "\nCurrently selected for cleaning: " + ui::formatByteCount(selected) +
                       "\nTop items: " + top.join(", "),
    };
}

QString reviewContextKey(std::optional<CleanupCategory> reviewed, const ScanResult* results)
{
    const auto* nodes = nodesOf(results, reviewed);
    // The four fields are joined with '|'. With no reviewed category the title is empty, so the
    // key begins with '|'. Selecting one more item changes the selected-bytes field and so changes
    // the key.
    return (reviewed ? categoryTitle(*reviewed) : QString()) + '|' +
           QString::number(nodes ? ormelin::cleanup::selectedBytes(*nodes) : 0) + '|' +
           QString::number(nodes ? nodes->size() : 0) + '|' +
           QString::number(nodes ? ormelin::cleanup::totalBytes(*nodes) : 0);
}

}  // namespace ormelin::screens::cleanup
