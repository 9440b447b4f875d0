#include "cleanup/engine/cleanup_category.h"

namespace ormelin::cleanup {

std::string_view title(CleanupCategory category)
{
    switch (category) {
    case CleanupCategory::systemJunk: return "System Junk";
    case CleanupCategory::userCaches: return "User Cache Files";
    case CleanupCategory::userLogs: return "User Log Files";
    case CleanupCategory::trashBins: return "Trash Bins";
    case CleanupCategory::mailAttachments: return "Mail Attachments";
    case CleanupCategory::xcodeJunk: return "Xcode Junk";
    case CleanupCategory::browserCaches: return "Browser Caches";
    case CleanupCategory::downloads: return "Old Large Downloads";
    case CleanupCategory::languageFiles: return "Unused Languages";
    }
    return {};
}

std::optional<CleanupCategory> cleanupCategoryFromTitle(std::string_view text)
{
    for (auto category : allCleanupCategories)
        if (title(category) == text)
            return category;
    return std::nullopt;
}

}  // namespace ormelin::cleanup
