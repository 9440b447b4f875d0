#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <stop_token>
#include <vector>

#include "cleanup/engine/cleanup_category.h"
#include "cleanup/engine/junk_node.h"

namespace ormelin::cleanup {

// Called synchronously, on a thread of the scan and one call at a time, with every location
// a scanner is about to examine. Not kept after scan returns.
using LocationCallback = std::function<void(const std::filesystem::path&)>;

// Thrown by a scanner once its stop token is set.
class ScanCancelled : public std::runtime_error {
public:
    ScanCancelled() : std::runtime_error("The scan was cancelled.") {}
};

// A junk scanner fills one category. scan is synchronous and runs off the GUI thread;
// it absorbs file-system trouble and ends only with ScanCancelled (once its stop token is
// set: every scanner tests it between the entries it looks at, also inside the folders it
// measures) or an error it does not handle itself.
class JunkScanner {
public:
    virtual ~JunkScanner() = default;

    // Fixed when the scanner is made; readable from any thread.
    virtual CleanupCategory category() const = 0;

    // The top-level nodes of the category.
    virtual std::vector<JunkNode> scan(const LocationCallback& progress, std::stop_token stop) = 0;
};

}  // namespace ormelin::cleanup
