/*
 * Maps each clutter category to its display title and back; the reverse lookup compares every
 * title from rawValue in turn, so both directions stay in step.
 */
#include "storage/clutter_category.h"

namespace ormelin::storage {

std::string_view rawValue(ClutterCategory category)
{
    switch (category) {
    case ClutterCategory::largeFiles: return "Large Files";
    case ClutterCategory::duplicates: return "Duplicates";
    case ClutterCategory::similarImages: return "Similar Images";
    case ClutterCategory::downloads: return "Downloads";
    }
    // Reached only for a value outside the four enumerators; gives an empty title.
    return {};
}

std::optional<ClutterCategory> clutterCategoryFromRawValue(std::string_view title)
{
    for (auto category : allClutterCategories) {
        if (rawValue(category) == title)
            return category;
    }
    return std::nullopt;
}

}  // namespace ormelin::storage
