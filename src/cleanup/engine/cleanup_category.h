#pragma once

#include <array>
#include <optional>
#include <string_view>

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

inline constexpr std::array<CleanupCategory, 9> allCleanupCategories = {
    CleanupCategory::systemJunk,      CleanupCategory::userCaches,    CleanupCategory::userLogs,
    CleanupCategory::trashBins,       CleanupCategory::mailAttachments, CleanupCategory::xcodeJunk,
    CleanupCategory::browserCaches,   CleanupCategory::downloads,     CleanupCategory::languageFiles,
};

// "System Junk", "User Cache Files", … "Unused Languages".
std::string_view title(CleanupCategory category);
// The category whose title is exactly the text; none for any other text.
std::optional<CleanupCategory> cleanupCategoryFromTitle(std::string_view title);

}  // namespace ormelin::cleanup
