#pragma once

#include "cleanup/engine/junk_scanner.h"
#include "platform/environment.h"

namespace ormelin::cleanup {

// Offers the developer-tool folders of build products, archives, device support files and
// simulator caches that exist and hold anything. Its items are built unselected.
class XcodeJunkScanner : public JunkScanner {
public:
    XcodeJunkScanner(CleanupCategory category, platform::Environment environment);

    CleanupCategory category() const override { return category_; }
    std::vector<JunkNode> scan(const LocationCallback& progress, std::stop_token stop) override;

private:
    const CleanupCategory category_;
    const platform::Environment environment_;
};

}  // namespace ormelin::cleanup
