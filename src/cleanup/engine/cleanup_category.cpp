/*
 * Looks categories up by title in the cleanupCategories table, in both directions.
 */
#include "cleanup/engine/cleanup_category.h"

namespace ormelin::cleanup {

std::string_view title(CleanupCategory category)
{
    return describe(category).title;
}

std::optional<CleanupCategory> cleanupCategoryFromTitle(std::string_view text)
{
    // An exact, case-sensitive match over every row.
    for (const auto& row : cleanupCategories)
        if (row.title == text)
            return row.category;
    return std::nullopt;
}

}  // namespace ormelin::cleanup
