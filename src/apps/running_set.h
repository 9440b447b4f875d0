#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <sys/types.h>

#include "apps/installed_app.h"
#include "platform/environment.h"

namespace ormelin::apps {

// The paths a package installed, as dpkg's file list names them ("/usr/lib/chromium/chromium").
using PackageFiles = std::set<std::string, std::less<>>;

// What the user's processes run, read once per scan: the identifiers of running bundles,
// the ids of running Flatpak applications, the AppImages whose mounts processes run from,
// and the executables of every process.
class RunningSet {
public:
    static RunningSet read(const platform::Environment& environment);

    // An application runs when a process runs one of its own files: a bundle by its
    // identifier, a Flatpak by its sandbox's id, an AppImage by its file or a program in its
    // mount, a package's application by any file of the package (a program its launcher
    // script starts too) or by its entry's program.
    bool runs(const InstalledApp& app, const PackageFiles& packageFiles = {}) const;

    const std::set<std::string>& bundleIDs() const { return bundleIDs_; }

private:
    std::set<std::string> bundleIDs_;
    std::set<std::string> flatpakIDs_;
    std::set<std::filesystem::path> appImages_;
    std::set<std::filesystem::path> executables_;
    std::vector<std::string> installedExecutables_;  // as a package installs them (below the system root)
};

// The processes of the user that run the application, by the same rules (a package's file
// list read from dpkg's database).
std::vector<pid_t> processesOf(const platform::Environment& environment, const InstalledApp& app);

}  // namespace ormelin::apps
