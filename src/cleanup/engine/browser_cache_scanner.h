#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cleanup/engine/junk_scanner.h"
#include "platform/environment.h"

namespace ormelin::cleanup {

// Offers the disk-cache folders of six web browsers that hold at least 1,000,000 bytes,
// one group per browser, browsers with the most cache first. Stops with ScanCancelled
// before any cache folder is examined.
class BrowserCacheScanner : public JunkScanner {
public:
    static constexpr std::int64_t minimumSize = 1'000'000;  // at least this many bytes

    // One place a browser keeps a disk cache. A "*" component stands for every folder at
    // that level (a browser profile), taken in name order.
    struct Location {
        enum class Base { home, cacheHome };  // the home folder, or $XDG_CACHE_HOME
        Base base = Base::home;
        std::string path;  // relative to the base
    };

    struct Browser {
        std::string name;
        std::vector<Location> paths;  // the macOS folders first, then the Linux ones
    };

    explicit BrowserCacheScanner(platform::Environment environment);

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
    // The folders a browser's locations stand for, in order; they need not exist.
    std::vector<std::filesystem::path> folders(const Browser& browser) const;

    const CleanupCategory category_;
    const std::vector<Browser> browsers_;
    const platform::Environment environment_;
};

}  // namespace ormelin::cleanup
