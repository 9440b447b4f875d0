#include "screens/storage/stash_texts.h"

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
