#pragma once

#include "cleanup/engine/junk_scanner.h"
#include "platform/environment.h"

namespace ormelin::cleanup {

// Offers every Trash folder of the user that holds anything: the home Trash ("Local
// Trash") and each mounted volume's Trash ("<volume> Trash"). Each item carries the
// entries measured, so a clean removes exactly those. Stops with ScanCancelled between
// Trash folders.
class TrashScanner : public JunkScanner {
public:
    TrashScanner(CleanupCategory category, platform::Environment environment);

    CleanupCategory category() const override { return category_; }
    std::vector<JunkNode> scan(const LocationCallback& progress, std::stop_token stop) override;

private:
    const CleanupCategory category_;
    const platform::Environment environment_;
};

}  // namespace ormelin::cleanup
