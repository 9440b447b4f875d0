#include "apps/running_set.h"

#include "platform/running_applications.h"

namespace ormelin::apps {

namespace fs = std::filesystem;

namespace {

// The file a process shows as its executable when it runs the app's program: links (as
// /usr/bin/vim through the alternatives) are resolved, as the kernel resolves them.
fs::path resolved(const fs::path& executable)
{
    std::error_code error;
    auto path = fs::weakly_canonical(executable, error);
    return error ? executable : path;
}

}  // namespace

RunningSet RunningSet::read(const platform::Environment& environment)
{
    RunningSet set;
    for (auto& id : platform::runningBundleIdentifiers(environment))
        set.bundleIDs_.insert(std::move(id));
    for (auto& process : platform::userProcesses(environment)) {
        if (!process.flatpakId.empty())
            set.flatpakIDs_.insert(std::move(process.flatpakId));
        set.executables_.insert(std::move(process.executable));
    }
    return set;
}

bool RunningSet::runs(const InstalledApp& app) const
{
    switch (app.kind) {
    case AppKind::bundle: return app.bundleIdentifier && bundleIDs_.contains(*app.bundleIdentifier);
    case AppKind::flatpak: return app.bundleIdentifier && flatpakIDs_.contains(*app.bundleIdentifier);
    case AppKind::appImage:
    case AppKind::package: break;
    }
    return app.executable && executables_.contains(resolved(*app.executable));
}

std::vector<pid_t> processesOf(const platform::Environment& environment, const InstalledApp& app)
{
    std::vector<pid_t> pids;
    if (app.kind == AppKind::bundle) {
        if (app.bundleIdentifier)
            for (const auto& running : platform::runningApplications(environment))
                if (running.bundleIdentifier == *app.bundleIdentifier)
                    pids.push_back(running.pid);
        return pids;
    }
    const auto executable = app.executable ? resolved(*app.executable) : fs::path();
    for (const auto& process : platform::userProcesses(environment)) {
        const bool runsIt = app.kind == AppKind::flatpak
                                ? app.bundleIdentifier && process.flatpakId == *app.bundleIdentifier
                                : !executable.empty() && process.executable == executable;
        if (runsIt)
            pids.push_back(process.pid);
    }
    return pids;
}

}  // namespace ormelin::apps
