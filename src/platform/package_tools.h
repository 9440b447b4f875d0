#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/administrator_runner.h"
#include "platform/child_process_runner.h"

namespace ormelin::platform {

// The system's own tools that remove what they installed: apt-get for distribution
// packages, flatpak for Flatpak applications. Each runs with an explicit argument list,
// never through a shell; names are checked before they are handed over.
class PackageTools {
public:
    // Where apt-get, flatpak and pkexec are looked up (the system's program folders).
    explicit PackageTools(std::vector<std::filesystem::path> searchPath = ChildProcessRunner::systemSearchPath());

    // `apt-get -s remove <package>`, without privileges: every package the removal would
    // take, the named one included, as apt-get names them (an architecture may follow
    // ":"). Throws PlatformError (domain "PackageTools") when the name is not a valid
    // package name, apt-get is missing or the simulation fails (its output as the text).
    std::vector<std::string> simulateRemoval(const std::string& package) const;

    // `apt-get remove -y <package>` with administrator rights. Throws PlatformError as
    // above, or the administrator runner's (-128 when the password prompt was dismissed).
    void removePackage(const std::string& package) const;

    // `flatpak uninstall --noninteractive --user|--system <id>`, as the user: flatpak asks
    // for the password itself where the system installation needs it. Throws PlatformError
    // when the id is not a valid Flatpak id, flatpak is missing or the removal fails.
    void uninstallFlatpak(const std::string& id, bool systemInstallation) const;

    // The packages of `apt-get -s` output: the word after each "Remv ".
    static std::vector<std::string> parseSimulatedRemoval(std::string_view output);

private:
    ProcessOutput runTool(const char* program, const std::vector<std::string>& arguments) const;

    ChildProcessRunner runner_;
    AdministratorRunner administrator_;
};

}  // namespace ormelin::platform
