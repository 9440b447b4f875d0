#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/administrator_action.h"
#include "platform/administrator_runner.h"
#include "platform/child_process_runner.h"
#include "platform/simulated_removal.h"

namespace ormelin::platform {

// The system's own tools that remove what they installed: apt-get for distribution
// packages, flatpak for Flatpak applications. Each runs with an explicit argument list,
// never through a shell; names are checked before they are handed over.
class PackageTools {
public:
    // Where apt-get, flatpak and pkexec are looked up: the distribution's program folders
    // (/usr/sbin, /usr/bin) unless tests give their fakes.
    explicit PackageTools(std::vector<std::filesystem::path> searchPath = administratorToolFolders());

    // apt-get's simulation of the removal of `package` (aptGetRemovalArguments, "-s"),
    // without privileges: every action it announces, the packages it removes (as apt-get
    // names them: an architecture may follow ":") and whatever it would install, upgrade
    // or configure. Throws PlatformError (domain "PackageTools") when the name is not a
    // valid package name, apt-get is missing or the simulation fails (its output as the text).
    SimulatedRemoval simulateRemoval(const std::string& package) const;

    // The removal of exactly `packages`, the set the user confirmed, through the
    // administrator helper (package-remove), which simulates it again as root and removes
    // them only when that removes these packages and nothing else. Throws PlatformError as
    // above, or the administrator runner's CommandFailure, whose outcome says how it ended: a
    // dismissed prompt, no authentication agent, rights refused, or the helper's refusal (its
    // reason as the text) when the removal changed since.
    void removePackages(const std::vector<std::string>& packages) const;

    // `flatpak uninstall --noninteractive --app --user|--system <id>`, as the user: flatpak
    // asks for the password itself where the system installation needs it. Throws
    // PlatformError when the id is not a valid Flatpak id, flatpak is missing or the removal
    // fails.
    void uninstallFlatpak(const std::string& id, bool systemInstallation) const;

private:
    ProcessOutput runTool(const char* program, const std::vector<std::string>& arguments) const;

    ChildProcessRunner runner_;
    AdministratorRunner administrator_;
};

}  // namespace ormelin::platform
