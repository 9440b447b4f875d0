#include "cleanup/engine/running_app_registry.h"

#include "platform/running_applications.h"

namespace ormelin::cleanup {

RunningAppRegistry::RunningAppRegistry(platform::Environment environment)
    : RunningAppRegistry([environment] { return platform::runningBundleIdentifiers(environment); },
                         [environment] { return environment.now(); })
{
}

RunningAppRegistry::RunningAppRegistry(Source source, std::function<Clock::time_point()> clock)
    : source_(std::move(source)), clock_(std::move(clock))
{
}

std::shared_ptr<RunningAppRegistry> RunningAppRegistry::shared()
{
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
    auto identifiers = source_ ? source_() : std::vector<std::string>{};
    std::set<std::string> running;
    for (auto& identifier : identifiers)
        if (!identifier.empty())
            running.insert(std::move(identifier));
    cache_ = std::move(running);
    lastUpdate_ = clock_ ? clock_() : Clock::now();
}

std::set<std::string> RunningAppRegistry::snapshot()
{
    std::lock_guard lock(mutex_);
    const auto now = clock_ ? clock_() : Clock::now();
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
