#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "cleanup/engine/junk_scanner.h"
#include "cleanup/engine/running_app_registry.h"
#include "platform/environment.h"

namespace ormelin::cleanup {

// Offers the folders directly in ~/Library/Caches and in $XDG_CACHE_HOME (~/.cache) that
// take more than 1 MiB, except the never-touch names and, in $XDG_CACHE_HOME, the browsers'
// folders (Browser Caches offers those). Folders of running applications are listed
// excluded: in both places a name holding a "." is matched with the running applications'
// bundle identifiers, and in $XDG_CACHE_HOME a name is also matched, ignoring case, with the
// file names of the user's running programs.
class CacheScanner : public JunkScanner {
public:
    static constexpr std::int64_t minimumSize = 1'048'576;  // a folder must take more than this

    CacheScanner(CleanupCategory category, std::set<std::string> neverTouch, platform::Environment environment,
                 std::shared_ptr<RunningAppRegistry> registry);

    CleanupCategory category() const override { return category_; }
    std::vector<JunkNode> scan(const LocationCallback& progress, std::stop_token stop) override;

    // The installed application's name for a bundle identifier, else the folder name.
    std::string displayName(const std::string& folderName, const std::optional<std::string>& bundleID) const;

private:
    const CleanupCategory category_;
    const std::set<std::string> neverTouch_;
    const platform::Environment environment_;
    const std::shared_ptr<RunningAppRegistry> registry_;
};

}  // namespace ormelin::cleanup
