#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/administrator_action.h"
#include "platform/child_process_runner.h"
#include "platform/environment.h"

namespace ormelin::platform {

// Start this program instead (an unknown program runs as it was asked for).
struct RunProgram {
    std::filesystem::path program;
    std::vector<std::string> arguments;
};
// "/usr/bin/osascript -e <source>": execute the AppleScript statement here.
struct RunAppleScript {
    std::string source;
};
// Move one item (the thumbnail cache folder) to the Trash; a missing item is no error.
struct MoveToTrash {
    std::filesystem::path item;
};
// The macOS program has nothing to do on this system, and its work is done.
struct NothingToDo {};
// This system lacks what the macOS program does; the message says what is missing.
struct Unavailable {
    std::string message;
};

using ProgramPlan = std::variant<RunProgram, RunAppleScript, MoveToTrash, NothingToDo, Unavailable>;

// One administrator command (see administrator_action.h) and its arguments.
struct AdministratorRequest {
    AdministratorAction action;
    std::vector<std::string> arguments;
};

// The table from the macOS programs and administrator command lines the system was
// designed around to what does the same work on Linux. The macOS texts are matched
// exactly.
//
//   dscacheutil … / killall -HUP mDNSResponder   the flush-dns administrator command
//   mdutil -E / (…)                              the search-index administrator command
//   periodic daily weekly monthly                the maintenance administrator command
//   purge                                        the relieve-memory administrator command
//   osascript -e <statement>                     the statement, executed here
//   qlmanage -r cache                            the thumbnail cache folder to the Trash
//   qlmanage -r                                  nothing: no preview server to restart
//   diskutil verifyVolume /                      unavailable
class CommandTranslation {
public:
    // tools: where the Linux tools are looked up; cacheHome: $XDG_CACHE_HOME, or an empty
    // path for home/.cache.
    CommandTranslation(Environment environment, ChildProcessRunner tools, std::filesystem::path cacheHome = {});

    ProgramPlan program(const std::string& executable, const std::vector<std::string>& arguments) const;

    // The administrator command for a shell command line meant to run with administrator
    // rights; nullopt for any line the table does not know: those are never run as root.
    static std::optional<AdministratorRequest> administratorRequest(const std::string& macCommandLine);

    const ChildProcessRunner& tools() const { return tools_; }
    const Environment& environment() const { return environment_; }
    std::filesystem::path thumbnailCache() const;

private:
    Environment environment_;
    ChildProcessRunner tools_;
    std::filesystem::path cacheHome_;
};

}  // namespace ormelin::platform
