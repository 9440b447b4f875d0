#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/environment.h"

namespace ormelin::cleanup {

// A cached set of the bundle identifiers of the running applications, and of the file
// names of the user's running programs. The cache and log scanners take one snapshot per
// scan; the system is asked again only when the last refresh is more than five seconds
// old, however many scanners ask.
class RunningAppRegistry {
public:
    using Clock = std::chrono::system_clock;
    using Source = std::function<std::vector<std::string>()>;

    // What runs, as of one refresh.
    struct Running {
        std::set<std::string> bundleIdentifiers;
        std::set<std::string> processNames;  // executables' file names, lower-cased
    };

    static constexpr std::chrono::milliseconds maximumAge{5000};

    // Asks the platform for the running applications and processes of the environment.
    explicit RunningAppRegistry(platform::Environment environment);
    // Asks the given sources and reads the given clock (for tests). Without a process
    // source no program counts as running.
    RunningAppRegistry(Source source, std::function<Clock::time_point()> clock, Source processNames = {});

    // The registry the default scanners share, over the process environment.
    static std::shared_ptr<RunningAppRegistry> shared();

    // Replaces the cache with the current set and records the time.
    void refresh();
    // The running set for one scan: refreshes first when the last refresh is more than
    // five seconds old (always the first time), then returns a copy.
    std::set<std::string> snapshot();
    // The same rule, with the running programs' names as well.
    Running runningSnapshot();

    std::optional<Clock::time_point> lastUpdate() const;

private:
    void refreshLocked();

    Source source_;
    Source processNames_;
    std::function<Clock::time_point()> clock_;
    mutable std::mutex mutex_;
    Running cache_;
    std::optional<Clock::time_point> lastUpdate_;  // none: never refreshed
};

}  // namespace ormelin::cleanup
