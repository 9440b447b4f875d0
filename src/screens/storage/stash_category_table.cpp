/*
 * Maps each clutter category to how the Stash screens present it. The title is the category's raw
 * value, decoded as UTF-8. The switch adds a symbol name, a palette tint and a blurb.
 */
#include "screens/storage/stash_category_table.h"

namespace ormelin::screens::storage {

using ormelin::storage::ClutterCategory;

StashCategoryInfo stashCategoryInfo(ClutterCategory category)
{
    const auto title = ormelin::storage::rawValue(category);
    // The raw value arrives as a string view, so its pointer and length are passed explicitly; no
    // terminating null is needed.
    StashCategoryInfo info{.category = category, .title = QString::fromUtf8(title.data(), qsizetype(title.size()))};
    switch (category) {
    case ClutterCategory::largeFiles:
        info.symbol = QStringLiteral("doc.zipper");
        info.tint = QStringLiteral("indigo");
        info.blurb = QStringLiteral("Large files you haven't opened in a while.");
        break;
    case ClutterCategory::duplicates:
        info.symbol = QStringLiteral("doc.on.doc");
        info.tint = QStringLiteral("pink");
        info.blurb = QStringLiteral("Identical copies of files in different locations.");
        break;
    case ClutterCategory::similarImages:
        info.symbol = QStringLiteral("photo.on.rectangle");
        info.tint = QStringLiteral("orange");
        info.blurb = QStringLiteral("Nearly identical photos and screenshots.");
        break;
    case ClutterCategory::downloads:
        info.symbol = QStringLiteral("arrow.down.circle");
        info.tint = QStringLiteral("teal");
        info.blurb = QStringLiteral("Files in your Downloads folders, ready to review.");
        break;
    }
    // A category without a case keeps its title but has an empty symbol, tint and blurb.
    return info;
}

}  // namespace ormelin::screens::storage
