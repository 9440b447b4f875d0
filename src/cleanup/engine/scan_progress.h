#pragma once

#include <string>

#include "cleanup/engine/cleanup_category.h"

namespace ormelin::cleanup {

// The progress of a running scan: the location a scanner has just reported, that
// scanner's category, its position in the registry (from 0) and the number of scanners.
// With every scanner running at once, successive records jump between positions.
struct ScanProgress {
    // Display text of the location (never turned back into a path); of a path longer than
    // PATH_MAX, "…/" and its last components.
    std::string currentPath;
    CleanupCategory currentCategory = CleanupCategory::systemJunk;
    int categoriesScanned = 0;
    int totalCategories = 0;

    friend bool operator==(const ScanProgress&, const ScanProgress&) = default;
};

}  // namespace ormelin::cleanup
