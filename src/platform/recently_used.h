#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/environment.h"

namespace ormelin::platform {

// When each application last opened a file, as the desktop's list of recently used files
// ($XDG_DATA_HOME/recently-used.xbel) records it.
class RecentlyUsed {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // Reads the list; a missing or malformed one records nothing. Leaves its access time.
    static RecentlyUsed read(const Environment& environment);
    // Each <bookmark:application> counts under its name and under the program of its exec
    // line, both in lower case (ASCII); the latest of its "modified" date (or of the older
    // "timestamp" seconds) wins.
    static RecentlyUsed parse(std::string_view xbel);

    // The latest use recorded under any of the names (compared in lower case).
    std::optional<TimePoint> lastUse(std::initializer_list<std::string_view> names) const;

    bool empty() const { return latest_.empty(); }

private:
    void record(std::string key, TimePoint when);

    std::map<std::string, TimePoint, std::less<>> latest_;
};

}  // namespace ormelin::platform
