/*
 * Derives the Deep Clean overview's words from the scan results: the statistics strip, the fixed
 * texts, the advisor context and each category card's subtitle. The total size is the sum of
 * totalBytes over each category's nodes. totalFound, the category count and overviewContext treat
 * a null results pointer as no scan.
 */
#include "screens/cleanup/overview_texts.h"

#include <QStringList>

#include "platform/platform_words.h"
#include "screens/cleanup/category_presentation.h"
#include "ui/kit/byte_count_formatter.h"

namespace ormelin::screens::cleanup {

namespace {

const QString emDash = QString(QChar(0x2014));

// Null results give 0, so the Total cell shows a formatted zero.
std::int64_t totalFound(const ScanResult* results)
{
    std::int64_t total = 0;
    if (results)
        for (const auto& [category, nodes] : *results)
            total += ormelin::cleanup::totalBytes(nodes);
    return total;
}

}  // namespace

std::vector<StatItem> statItems(const ScanResult* results)
{
    const auto found = foundCategories(results);
    QString largest = emDash;
    QString largestSize = emDash;
    // The first found category is taken as the largest. Its size cell stays a dash when that size
    // is under 1 byte, so a zero-byte category shows its title beside a dash.
    if (!found.empty()) {
        largest = categoryTitle(found.front());
        const auto size = foundSize(results, found.front());
        if (size >= 1)
            largestSize = ui::formatByteCount(size);
    }
    return {
        {"Total", ui::formatByteCount(totalFound(results))},
        {"Categories", QString::number(results ? results->size() : 0)},
        {"Items", QString::number(topLevelCount(results))},
        {"Largest", largest},
        {"Largest size", largestSize},
    };
}

OverviewTexts overviewTexts()
{
    return {
        .title = "Deep Clean",
        .subtitle = "Reclaim disk space by removing caches, logs, and forgotten files.",
        .safeGroup = "Safe to remove",
        .reviewFirstGroup = "Review first",
        .previewTitle = "What we'll scan",
        .reviewButton = "Review",
    };
}

advisor::AgentContext overviewContext(const ScanResult* results)
{
    const QString total = ui::formatByteCount(totalFound(results));
    // An empty map counts as no results, like null: the brief then says "Has results: false" and
    // "(no scan yet)".
    const bool hasResults = results && !results->empty();
    QString categories;
    if (!hasResults) {
        categories = "(no scan yet)";
    } else {
        QStringList entries;
        // Gives one "title: size" entry per category, in the map's iteration order rather than by
        // size, joined with ", ".
        for (const auto& [category, nodes] : *results)
            entries << categoryTitle(category) + ": " + ui::formatByteCount(ormelin::cleanup::totalBytes(nodes));
        categories = entries.join(", ");
    }
    return {
        .title = QStringLiteral("Cleanup overview \u00B7 ") + total + " found",
        .systemBrief = QStringLiteral("Module: Cleanup overview\nHas results: ") + (hasResults ? "true" : "false") +
                       "\nTotal junk found: " + total + "\nCategories: " + categories,
    };
}

advisor::AgentContext overviewHeaderContext()
{
    // The platform's system name fills %1 and its word for the computer fills %2, in that order.
    return {
        .title = "Cleanup overview",
        .systemBrief = QStringLiteral("Module: Cleanup overview. The user wants advice on what to clean and what to keep "
                                      "safe on their %1 %2.")
                           .arg(platform::platformWords().systemName, platform::platformWords().computer),
    };
}

QString overviewHeaderPrompt()
{
    return QStringLiteral("What junk is usually safe to clean on a %1 %2?")
        .arg(platform::platformWords().systemName, platform::platformWords().computer);
}

QString cardSubtitle(const ScanResult* results, CleanupCategory category)
{
    // The size is formatted even when it is zero. A middle dot joins it to the category
    // presentation's description.
    return ui::formatByteCount(foundSize(results, category)) + QStringLiteral(" \u00B7 ") +
           presentation(category).description;
}

}  // namespace ormelin::screens::cleanup
