/*
 * Keeps the bundle identifiers of running applications and the lower-cased names of running
 * programs behind one mutex. Both sets are refreshed from the platform or from injected sources,
 * no more often than maximumAge allows. runningSnapshot checks the age and refreshes under the
 * same lock, so concurrent scanners trigger at most one refresh per expiry.
 */
#include "cleanup/engine/running_app_registry.h"

#include "platform/running_applications.h"
#include "platform/text_trim.h"

namespace ormelin::cleanup {

// Each lambda captures its own copy of environment, so the caller's object need not outlive the
// registry.
RunningAppRegistry::RunningAppRegistry(platform::Environment environment)
    : RunningAppRegistry([environment] { return platform::runningBundleIdentifiers(environment); },
                         [environment] { return environment.now(); },
                         [environment] { return platform::runningProcessNames(environment); })
{
}

RunningAppRegistry::RunningAppRegistry(Source source, std::function<Clock::time_point()> clock, Source processNames)
    : source_(std::move(source)), processNames_(std::move(processNames)), clock_(std::move(clock))
{
}

std::shared_ptr<RunningAppRegistry> RunningAppRegistry::shared()
{
    // A function-local static is built once, on the first call, even when several threads call at
    // the same moment.
    static const auto registry = std::make_shared<RunningAppRegistry>(platform::Environment::fromProcess());
    return registry;
}

void RunningAppRegistry::refresh()
{
    std::lock_guard lock(mutex_);
    refreshLocked();
}

void RunningAppRegistry::refreshLocked()
{
    // Empty names are dropped, and only the process names are lower-cased; bundle identifiers keep
    // their case.
    auto asSet = [](const Source& source, bool lowerCase) {
        std::set<std::string> out;
        for (auto& text : source ? source() : std::vector<std::string>{}) {
            if (text.empty())
                continue;
            if (lowerCase)
                text = platform::asciiLowerCase(std::move(text));
            out.insert(std::move(text));
        }
        return out;
    };
    cache_ = Running{.bundleIdentifiers = asSet(source_, false), .processNames = asSet(processNames_, true)};
    lastUpdate_ = clock_ ? clock_() : Clock::now();
}

std::set<std::string> RunningAppRegistry::snapshot()
{
    return runningSnapshot().bundleIdentifiers;
}

RunningAppRegistry::Running RunningAppRegistry::runningSnapshot()
{
    std::lock_guard lock(mutex_);
    const auto now = clock_ ? clock_() : Clock::now();
    // The age must strictly exceed maximumAge: a cache refreshed exactly 5000 ms ago is returned
    // without a new refresh.
    if (!lastUpdate_ || now - *lastUpdate_ > maximumAge)
        refreshLocked();
    return cache_;
}

std::optional<RunningAppRegistry::Clock::time_point> RunningAppRegistry::lastUpdate() const
{
    std::lock_guard lock(mutex_);
    return lastUpdate_;
}

}  // namespace ormelin::cleanup
