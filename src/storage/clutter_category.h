#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace ormelin::storage {

// The four kinds of personal clutter the Stash module lists. The raw value of a category is
// its display title.
enum class ClutterCategory { largeFiles, duplicates, similarImages, downloads };

// Every category, in declaration order.
inline constexpr std::array<ClutterCategory, 4> allClutterCategories = {
    ClutterCategory::largeFiles, ClutterCategory::duplicates, ClutterCategory::similarImages,
    ClutterCategory::downloads};

// "Large Files", "Duplicates", "Similar Images" or "Downloads"; also the category's id.
std::string_view rawValue(ClutterCategory category);
// The category whose title is exactly `title` (case-sensitive, no trimming), or none.
std::optional<ClutterCategory> clutterCategoryFromRawValue(std::string_view title);

}  // namespace ormelin::storage
