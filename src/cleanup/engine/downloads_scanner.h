#pragma once

#include <chrono>

#include "cleanup/engine/junk_scanner.h"
#include "platform/environment.h"

namespace ormelin::cleanup {

// Offers the entries directly in ~/Downloads, files or folders, that take at least
// 100,000,000 bytes and were last modified more than 30 days (2,592,000 s) ago. Its items
// are built unselected. Stops with ScanCancelled between entries.
class DownloadsScanner : public JunkScanner {
public:
    static constexpr std::int64_t minimumSize = 100'000'000;  // at least this many bytes
    static constexpr std::chrono::seconds minimumAge{2'592'000};

    DownloadsScanner(CleanupCategory category, platform::Environment environment);

    CleanupCategory category() const override { return category_; }
    std::vector<JunkNode> scan(const LocationCallback& progress, std::stop_token stop) override;

private:
    const CleanupCategory category_;
    const platform::Environment environment_;
};

}  // namespace ormelin::cleanup
