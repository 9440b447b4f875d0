#pragma once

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

    struct Browser {
        std::string name;
        std::vector<std::string> paths;  // relative to the home folder
    };

    explicit BrowserCacheScanner(platform::Environment environment);

    CleanupCategory category() const override { return category_; }
    std::vector<JunkNode> scan(const LocationCallback& progress, std::stop_token stop) override;

    const std::vector<Browser>& browsers() const { return browsers_; }

private:
    const CleanupCategory category_;
    const std::vector<Browser> browsers_;
    const platform::Environment environment_;
};

}  // namespace ormelin::cleanup
