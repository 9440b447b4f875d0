#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/administrator_runner.h"
#include "platform/child_process_runner.h"
#include "platform/command_outcome.h"
#include "platform/environment.h"
#include "platform/housekeeping_command.h"

namespace ormelin::platform {

// Runs the housekeeping commands (housekeeping_command.h) the way the table says, for the
// Toolkit and Tune Up alike. Holds no state besides where it finds things, so copies may run
// commands on several threads at once.
class SystemCommands {
public:
    // searchPath: where pkexec and the programs the administrator commands need are looked
    // up (only the distribution's folders of the system's: see AdministratorRunner);
    // cacheHome: $XDG_CACHE_HOME, or an empty path for home/.cache; administratorHelper:
    // what pkexec starts (found as AdministratorRunner finds it when not given).
    SystemCommands(Environment environment,
                   std::vector<std::filesystem::path> searchPath = ChildProcessRunner::systemSearchPath(),
                   std::filesystem::path cacheHome = {},
                   std::optional<std::filesystem::path> administratorHelper = std::nullopt);

    // For the running application: Environment::fromProcess(), the system's program
    // folders and $XDG_CACHE_HOME.
    static SystemCommands forProcess();

    // Carries out one command and says how it ended. Blocking, and a command with
    // administrator rights waits on the password prompt: run it off the GUI thread, on a
    // thread of its own (commandThreads()). Never throws: whatever goes wrong is the outcome.
    CommandOutcome run(HousekeepingCommand command) const;

    const Environment& environment() const { return environment_; }
    // The folder of the cache home that a CacheFolderToTrash command moves.
    std::filesystem::path cacheFolder(std::string_view name) const;

private:
    CommandOutcome carryOut(const CommandRoute& route) const;
    CommandOutcome emptyEveryTrash() const;
    CommandOutcome moveToTrash(const std::filesystem::path& item) const;

    Environment environment_;
    std::filesystem::path cacheHome_;
    AdministratorRunner administrator_;
};

}  // namespace ormelin::platform
