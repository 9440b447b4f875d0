#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/administrator_runner.h"
#include "platform/child_process_runner.h"
#include "platform/command_translation.h"
#include "platform/environment.h"

namespace ormelin::platform {

// Carries out the macOS programs and AppleScript statements the system was designed
// around, through the translation table: the Linux equivalent where there is one, a clear
// PlatformError naming what is missing where there is none.
class SystemCommands {
public:
    // searchPath: where programs (pkexec, resolvectl, …) are looked up; cacheHome as for
    // CommandTranslation; administratorHelper: what pkexec starts for an administrator
    // command (found as AdministratorRunner finds it when not given).
    SystemCommands(Environment environment,
                   std::vector<std::filesystem::path> searchPath = ChildProcessRunner::systemSearchPath(),
                   std::filesystem::path cacheHome = {},
                   std::optional<std::filesystem::path> administratorHelper = std::nullopt);

    // For the running application: Environment::fromProcess(), the system's program
    // folders and $XDG_CACHE_HOME.
    static SystemCommands forProcess();

    // Does what the program would do when started as a child process, and returns its exit
    // status and output. osascript answers like osascript: status 1 and
    // "execution error: <message> (<number>)" when the statement fails.
    // Throws PlatformError when the program cannot be started or this system lacks it.
    ProcessOutput runProgram(const std::string& executable, const std::vector<std::string>& arguments) const;

    // Executes one AppleScript statement in this process. Throws PlatformError of domain
    // "AppleScript" whose code is the AppleScript error number (-128 for a dismissed
    // administrator prompt) and whose text is the AppleScript error message.
    void executeAppleScript(const std::string& source) const;

    const CommandTranslation& translation() const { return translation_; }
    // Runs the administrator commands (a unit switch, a package removal, …) with the same
    // programs and helper as the translated ones.
    const AdministratorRunner& administrator() const { return administrator_; }

private:
    void runShellLine(const std::string& macCommandLine, bool administrator) const;
    void emptyAllTrashes() const;
    void moveToTrash(const std::filesystem::path& item) const;

    CommandTranslation translation_;
    AdministratorRunner administrator_;
};

}  // namespace ormelin::platform
