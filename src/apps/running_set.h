#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <sys/types.h>

#include "apps/installed_app.h"
#include "platform/environment.h"

namespace ormelin::apps {

// What the user's processes run, read once per scan: the identifiers of running bundles,
// the ids of running Flatpak applications and the executables of every process.
class RunningSet {
public:
    static RunningSet read(const platform::Environment& environment);

    // An application runs when a process runs it: a bundle by its identifier, a Flatpak by
    // its id, an AppImage or a package's program by its executable file.
    bool runs(const InstalledApp& app) const;

    const std::set<std::string>& bundleIDs() const { return bundleIDs_; }

private:
    std::set<std::string> bundleIDs_;
    std::set<std::string> flatpakIDs_;
    std::set<std::filesystem::path> executables_;
};

// The processes of the user that run the application, by the same rules.
std::vector<pid_t> processesOf(const platform::Environment& environment, const InstalledApp& app);

}  // namespace ormelin::apps
