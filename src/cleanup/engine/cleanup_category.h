#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/enum_table.h"

namespace ormelin::cleanup {

// The junk categories of a Deep Clean scan, in the order they are listed. Each one's title
// is the text shown to the user and the text a category is looked up by.
enum class CleanupCategory {
    systemJunk,
    userCaches,
    userLogs,
    trashBins,
    mailAttachments,
    xcodeJunk,
    browserCaches,
    downloads,
    languageFiles,
};

// How a clean takes the selected items of a category.
enum class CleanMethod {
    moveToTrash,        // each item to the Trash, from where it can be put back
    emptyTrashFolders,  // the items are Trash folders: what the scan measured in them is deleted for good
};

// Which items a scan's result starts with selected.
enum class DefaultSelection {
    everyItemNoRuleExcludes,  // every item but those a scanner's rule excludes (a running app's)
};

// What a category is and how it is cleaned: everything the engine and the screens decide by
// (the screens keep only its look, keyed by the same enum). Adding a category: its scanner
// (ScannerRegistry), a row here, a row of the screens' look.
struct CategoryDescriptor {
    CleanupCategory category;
    std::string_view name;   // the case name, "trashBins"
    std::string_view title;  // "Trash Bins"
    CleanMethod clean = CleanMethod::moveToTrash;
    bool asksFirst = false;                  // a clean of the category is confirmed first
    bool inCleanAll = true;                  // "Clean All" cleans it
    bool reviewFirst = false;                // listed under "Review first"
    bool cleanedFromReviewOnly = false;      // its card opens the review instead of cleaning
    bool holdsOwnFiles = false;              // the user's own files, not caches that come back
    DefaultSelection defaultSelection = DefaultSelection::everyItemNoRuleExcludes;
    // The category whose scanner fills this one as a group of its own (and so never a
    // category of a scan's result); none for a category that a scanner of its own fills.
    std::optional<CleanupCategory> filledInside = std::nullopt;

    constexpr bool deletesForGood() const { return clean == CleanMethod::emptyTrashFolders; }
};

inline constexpr std::array cleanupCategories = {
    CategoryDescriptor{.category = CleanupCategory::systemJunk, .name = "systemJunk", .title = "System Junk"},
    CategoryDescriptor{.category = CleanupCategory::userCaches,
                       .name = "userCaches",
                       .title = "User Cache Files",
                       .filledInside = CleanupCategory::systemJunk},
    CategoryDescriptor{.category = CleanupCategory::userLogs,
                       .name = "userLogs",
                       .title = "User Log Files",
                       .filledInside = CleanupCategory::systemJunk},
    CategoryDescriptor{.category = CleanupCategory::trashBins,
                       .name = "trashBins",
                       .title = "Trash Bins",
                       .clean = CleanMethod::emptyTrashFolders,
                       .asksFirst = true,
                       .inCleanAll = false},
    CategoryDescriptor{.category = CleanupCategory::mailAttachments,
                       .name = "mailAttachments",
                       .title = "Mail Attachments",
                       .holdsOwnFiles = true},
    CategoryDescriptor{.category = CleanupCategory::xcodeJunk,
                       .name = "xcodeJunk",
                       .title = "Xcode Junk",
                       .inCleanAll = false,
                       .reviewFirst = true,
                       .cleanedFromReviewOnly = true},
    CategoryDescriptor{.category = CleanupCategory::browserCaches, .name = "browserCaches", .title = "Browser Caches"},
    CategoryDescriptor{.category = CleanupCategory::downloads,
                       .name = "downloads",
                       .title = "Old Large Downloads",
                       .reviewFirst = true,
                       .holdsOwnFiles = true},
    CategoryDescriptor{.category = CleanupCategory::languageFiles, .name = "languageFiles", .title = "Unused Languages"},
};

// Every category is a case here (-Wswitch is an error): a category cannot be added without
// being added here, and then not without its row in each table of categories.
constexpr bool isCleanupCategory(CleanupCategory category)
{
    switch (category) {
    case CleanupCategory::systemJunk:
    case CleanupCategory::userCaches:
    case CleanupCategory::userLogs:
    case CleanupCategory::trashBins:
    case CleanupCategory::mailAttachments:
    case CleanupCategory::xcodeJunk:
    case CleanupCategory::browserCaches:
    case CleanupCategory::downloads:
    case CleanupCategory::languageFiles:
        return true;
    }
    return false;
}

static_assert(platform::oneRowPerValue(cleanupCategories, &CategoryDescriptor::category, isCleanupCategory),
              "one row per category, in the enum's order");

// "Clean All" says that everything it cleans goes to the Trash.
static_assert(platform::everyRow(cleanupCategories,
                                 [](const CategoryDescriptor& row) {
                                     return !row.deletesForGood() || (row.asksFirst && !row.inCleanAll);
                                 }),
              "a category whose clean deletes for good asks first, and alone");

inline constexpr auto allCleanupCategories = platform::valuesOf(cleanupCategories, &CategoryDescriptor::category);

constexpr const CategoryDescriptor& describe(CleanupCategory category)
{
    return cleanupCategories[std::size_t(category)];
}

// "System Junk", "User Cache Files", … "Unused Languages".
std::string_view title(CleanupCategory category);
// The category whose title is exactly the text; none for any other text.
std::optional<CleanupCategory> cleanupCategoryFromTitle(std::string_view title);

}  // namespace ormelin::cleanup
