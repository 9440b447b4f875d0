#pragma once

#include "cleanup/engine/junk_scanner.h"
#include "platform/environment.h"

namespace ormelin::cleanup {

// Offers the "Attachments" folders anywhere under ~/Library/Mail that take more than
// 1 MiB and have not been modified for 30 calendar days.
class MailAttachmentScanner : public JunkScanner {
public:
    static constexpr std::int64_t minimumSize = 1'048'576;  // a folder must take more than this
    static constexpr int ageDays = 30;

    MailAttachmentScanner(CleanupCategory category, platform::Environment environment);

    CleanupCategory category() const override { return category_; }
    std::vector<JunkNode> scan(const LocationCallback& progress, std::stop_token stop) override;

private:
    const CleanupCategory category_;
    const platform::Environment environment_;
};

}  // namespace ormelin::cleanup
