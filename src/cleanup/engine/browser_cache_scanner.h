#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cleanup/engine/junk_scanner.h"
#include "cleanup/engine/running_app_registry.h"
#include "platform/environment.h"

namespace ormelin::cleanup {

// Offers the disk-cache folders of the web browsers that hold at least 1,000,000 bytes,
// one group per browser, browsers with the most cache first. A row of a browser profile is
// named by the browser and the profile ("Chromium — Work — Cache"). The caches of a browser
// that runs are listed unselected, held back by rule, as a running application's caches
// are. Stops with ScanCancelled before any cache folder is examined.
class BrowserCacheScanner : public JunkScanner {
public:
    static constexpr std::int64_t minimumSize = 1'000'000;  // at least this many bytes

    // A folder below the home folder, $XDG_CACHE_HOME or $XDG_CONFIG_HOME.
    enum class Base { home, cacheHome, configHome };

    // Where a browser records the names of its profiles.
    struct ProfileNames {
        enum class Format { none, chromiumLocalState, firefoxProfilesIni };
        Format format = Format::none;
        Base base = Base::home;
        std::string path;  // relative to the base
    };

    // One place a browser keeps a disk cache. A "*" component stands for every folder at
    // that level (a browser profile), taken in name order.
    struct Location {
        Base base = Base::home;
        std::string path;  // relative to the base
        ProfileNames profiles = {};
    };

    struct Browser {
        std::string name;
        std::vector<Location> paths;  // the macOS folders first, then the Linux ones
        // What runs it: programs' file names (lower case), and bundle identifiers.
        std::set<std::string> programs = {};
        std::set<std::string> bundleIdentifiers = {};
    };

    // Without a registry no browser counts as running.
    explicit BrowserCacheScanner(platform::Environment environment,
                                 std::shared_ptr<RunningAppRegistry> registry = nullptr);

    CleanupCategory category() const override { return category_; }
    std::vector<JunkNode> scan(const LocationCallback& progress, std::stop_token stop) override;

    const std::vector<Browser>& browsers() const { return browsers_; }

    // The folders directly in $XDG_CACHE_HOME that hold browser caches ("google-chrome",
    // "mozilla", …), and those directly in ~/Library/Caches ("Google", "Firefox", …). They
    // belong to this category, so the user cache scan leaves them out: no path is listed in
    // two categories.
    static const std::set<std::string>& cacheHomeFolders();
    static const std::set<std::string>& libraryCachesFolders();

private:
    // A folder a location stands for, with the profile it belongs to when the location's
    // "*" stands for profiles.
    struct Folder {
        std::filesystem::path path;
        std::optional<std::string> profile;
    };
    // The folders a browser's locations stand for, in order; they need not exist.
    std::vector<Folder> folders(const Browser& browser) const;
    const std::filesystem::path& base(Base base) const;

    const CleanupCategory category_;
    const std::vector<Browser> browsers_;
    const platform::Environment environment_;
    const std::shared_ptr<RunningAppRegistry> registry_;
};

}  // namespace ormelin::cleanup
