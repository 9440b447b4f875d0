#pragma once

#include <set>
#include <string>
#include <vector>

#include "cleanup/engine/junk_scanner.h"
#include "platform/environment.h"

namespace ormelin::cleanup {

// Offers the localisation folders (*.lproj) of the applications directly in /Applications
// that belong to no preferred language of the user and take at least 500,000 bytes, one
// group per application, largest first. Stops with ScanCancelled before an application and
// before each measured folder is judged.
class LanguageFilesScanner : public JunkScanner {
public:
    static constexpr std::int64_t minimumSize = 500'000;  // at least this many bytes

    LanguageFilesScanner(CleanupCategory category, platform::Environment environment);

    CleanupCategory category() const override { return category_; }
    std::vector<JunkNode> scan(const LocationCallback& progress, std::stop_token stop) override;

    // The names never offered: each preferred code and its base language, with and
    // without ".lproj", and Base and en.
    static std::set<std::string> protectedNames(const std::vector<std::string>& preferredLanguages);

private:
    const CleanupCategory category_;
    const platform::Environment environment_;
};

}  // namespace ormelin::cleanup
