#pragma once

#include "cleanup/engine/junk_scanner.h"
#include "platform/environment.h"

namespace ormelin::cleanup {

// Offers every Trash folder of the user that holds anything: the home Trash ("Local
// Trash") and each mounted volume's Trash ("<volume> Trash").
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
