/*
 * Builds the Stash screens' fixed words and the sentence spoken after a full scan. fullScanText
 * walks the findings in order and splits them into two groups. Categories with items are counted
 * with a singular noun and the title's lower-cased plural. Categories with none become "no …". The
 * two groups are then joined into one sentence. stashFeaturedCards gives the home page's two large
 * cards.
 */
#include "screens/storage/stash_texts.h"

#include <QStringList>

#include "platform/counted_text.h"
#include "screens/storage/stash_category_table.h"

namespace ormelin::screens::storage {

using ormelin::storage::ClutterCategory;

StashTexts stashTexts()
{
    return {
        .title = "Stash",
        .heroEyebrow = "Stash",
        .heroTitle = "Sort through your storage",
        .heroBlurb = "Find large files, duplicates, similar images and unsorted downloads \u2014 all in one sweep.",
        .runFullScan = "Run a full scan",
        .sectionTitle = "Where the mess hides",
        .scan = "Scan",
        .scanNow = "Scan now",
        .rescan = "Rescan",
        .scanning = "Scanning\u2026",
        .back = "Back",
        .cancel = "Cancel",
        .idleTitle = "Ready when you are.",
        .searchPlaceholder = "Search\u2026",
        .searchName = "Search this category",
        .listName = "Items found",
        .smartSelect = "Smart Select",
    };
}

namespace {

// One item of a category, as its title's plural reads in the singular.
std::string_view singularNoun(ClutterCategory category)
{
    // The singular here pairs with the title's plural when both are handed to countedText.
    switch (category) {
    case ClutterCategory::largeFiles: return "large file";
    case ClutterCategory::duplicates: return "duplicate";
    case ClutterCategory::similarImages: return "similar image";
    case ClutterCategory::downloads: return "download";
    }
    // Reached only for a value outside the four cases, which gives an empty noun.
    return {};
}

}  // namespace

QString fullScanText(const QList<StashFinding>& findings)
{
    QStringList found;
    QStringList none;
    for (const auto& finding : findings) {
        // The lower-cased title is kept in a QByteArray so the string_view given to countedText
        // points at storage that lives through the call.
        const QByteArray plural = stashCategoryInfo(finding.category).title.toLower().toUtf8();
        // For example, a count of 4 with "12 MB" adds countedText's words followed by " (12 MB)".
        if (finding.count > 0)
            found << QStringLiteral("%1 (%2)").arg(platform::countedText(finding.count, singularNoun(finding.category),
                                                                         std::string_view(plural.constData(),
                                                                                          std::size_t(plural.size()))),
                                                   finding.bytesText);
        else
            none << QStringLiteral("no ") + QString::fromUtf8(plural);
    }
    // This branch is taken when every category came back empty. An empty findings list also lands
    // here and gives "Nothing found: ."
    if (found.isEmpty())
        return QStringLiteral("Nothing found: ") + none.join(QStringLiteral(", ")) + QLatin1Char('.');
    QString text = QStringLiteral("Found ") + found.join(QStringLiteral(", "));
    // Empty categories follow after a semicolon only when there are some.
    if (!none.isEmpty())
        text += QStringLiteral("; ") + none.join(QStringLiteral(", "));
    return text + QLatin1Char('.');
}

QList<StashFeaturedCard> stashFeaturedCards()
{
    return {
        {.category = ClutterCategory::largeFiles,
         .eyebrow = "Save the most",
         .title = "Slim your drive",
         .blurb = "Surface the biggest files you haven't opened in months.",
         .symbol = "doc.zipper",
         .tint = "indigo"},
        {.category = ClutterCategory::duplicates,
         .eyebrow = "Easy wins",
         .title = "Find duplicate files",
         .blurb = "Identical copies sitting in different places \u2014 pick the one to keep.",
         .symbol = "doc.on.doc",
         .tint = "pink"},
    };
}

}  // namespace ormelin::screens::storage
