#pragma once

#include <string>

#include "cleanup/engine/cleanup_category.h"

namespace ormelin::cleanup {

// The progress of a running scan: the location a scanner has just reported, that
// scanner's category, its position in the registry (from 0) and the number of scanners.
// With every scanner running at once, successive records jump between positions.
struct ScanProgress {
    std::string currentPath;  // display text of the location (never turned back into a path)
    CleanupCategory currentCategory = CleanupCategory::systemJunk;
    int categoriesScanned = 0;
    int totalCategories = 0;

    friend bool operator==(const ScanProgress&, const ScanProgress&) = default;
};

}  // namespace ormelin::cleanup
