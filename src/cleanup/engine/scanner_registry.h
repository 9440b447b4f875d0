#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cleanup/engine/junk_scanner.h"
#include "cleanup/engine/running_app_registry.h"
#include "platform/environment.h"

namespace ormelin::cleanup {

// The fixed list of junk scanners a Deep Clean scan runs: one per category that a scanner of
// its own fills, in category order: System Junk (with the user's caches and logs inside),
// Trash, Mail Attachments, Xcode, Browser Caches, Old Large Downloads, Unused Languages.
class ScannerRegistry {
public:
    // Cache folders never offered, whatever their size.
    static const std::set<std::string>& neverTouchCaches();

    // The seven scanners over the given environment, sharing the given running-application
    // registry.
    ScannerRegistry(const platform::Environment& environment, std::shared_ptr<RunningAppRegistry> runningApps);
    // Any list of scanners (for tests).
    explicit ScannerRegistry(std::vector<std::shared_ptr<JunkScanner>> scanners);

    // The registry of the process environment, made on first use.
    static std::shared_ptr<ScannerRegistry> shared();

    const std::vector<std::shared_ptr<JunkScanner>>& scanners() const { return scanners_; }

private:
    const std::vector<std::shared_ptr<JunkScanner>> scanners_;
};

}  // namespace ormelin::cleanup
