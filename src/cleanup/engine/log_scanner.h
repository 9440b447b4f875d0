#pragma once

#include <memory>

#include "cleanup/engine/junk_scanner.h"
#include "cleanup/engine/running_app_registry.h"
#include "platform/environment.h"

namespace ormelin::cleanup {

// Offers the files and folders directly in ~/Library/Logs that take more than 1 MiB;
// entries of running applications are listed excluded.
class LogScanner : public JunkScanner {
public:
    static constexpr std::int64_t minimumSize = 1'048'576;  // an entry must take more than this

    LogScanner(CleanupCategory category, platform::Environment environment,
               std::shared_ptr<RunningAppRegistry> registry);

    CleanupCategory category() const override { return category_; }
    std::vector<JunkNode> scan(const LocationCallback& progress, std::stop_token stop) override;

    // "JetBrains" or "Diagnostics" for the logs of those families, else the entry's name.
    static std::string displayName(const std::string& entryName);

private:
    const CleanupCategory category_;
    const platform::Environment environment_;
    const std::shared_ptr<RunningAppRegistry> registry_;
};

}  // namespace ormelin::cleanup
