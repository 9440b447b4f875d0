#pragma once

#include <memory>

#include "cleanup/engine/cache_scanner.h"
#include "cleanup/engine/junk_scanner.h"
#include "cleanup/engine/log_scanner.h"

namespace ormelin::cleanup {

// System Junk: the cache scan, then the log scan, each non-empty result gathered under one
// group node ("User Cache Files", "User Log Files").
class SystemJunkScanner : public JunkScanner {
public:
    SystemJunkScanner(CleanupCategory category, std::unique_ptr<CacheScanner> cacheScanner,
                      std::unique_ptr<LogScanner> logScanner, platform::Environment environment);

    CleanupCategory category() const override { return category_; }
    std::vector<JunkNode> scan(const LocationCallback& progress, std::stop_token stop) override;

private:
    JunkNode makeGroup(std::string displayName, const char* url, JunkNode::Kind kind,
                       std::vector<JunkNode> children) const;

    const CleanupCategory category_;
    const std::unique_ptr<CacheScanner> cacheScanner_;
    const std::unique_ptr<LogScanner> logScanner_;
    const platform::Environment environment_;
};

}  // namespace ormelin::cleanup
