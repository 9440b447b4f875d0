#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/child_process_runner.h"

namespace ormelin::platform {

// Runs one command with administrator rights through pkexec, so polkit shows its
// authentication prompt first. The shell pkexec starts prints startedLine and then runs the
// command, so a status the command gives itself is never taken for pkexec's own (126:
// prompt dismissed, 127: not authorised). A shell command line is always one of the system's
// own constants, never built from outside input; a program with arguments reaches the shell
// as its positional parameters, never as shell text.
class AdministratorRunner {
public:
    // The code of a dismissed authentication prompt.
    static constexpr int cancelledCode = -128;
    // The line the shell prints before the command runs; taken out of the output.
    static constexpr const char* startedLine = "ormelin: administrator command started";

    // The script the shell runs for a command line.
    static std::string shellScript(const std::string& commandLine);
    // The script the shell runs for a program and its arguments (its positional parameters).
    static std::string programScript();

    // pkexec is looked up in the runner's search path (the system's program folders).
    explicit AdministratorRunner(ChildProcessRunner runner = ChildProcessRunner());

    // Returns the command's output. Throws PlatformError (domain "AdministratorRunner"):
    //   -1    pkexec is not installed
    //   -128  "Cancelled." when the prompt was dismissed
    //   127   "Administrator rights could not be obtained." when pkexec refused
    //   n     the command's exit status (126 and 127 included), with its output (or a
    //         fixed sentence) as text
    std::string run(const std::string& commandLine) const;
    // Runs the program (an absolute path) with these arguments, each passed on as it is:
    // "pkexec /bin/sh -c <programScript> sh <program> <arguments…>". Returns and throws as run.
    std::string run(const std::filesystem::path& program, const std::vector<std::string>& arguments) const;

private:
    std::string runShell(const std::vector<std::string>& shellArguments) const;

    ChildProcessRunner runner_;
};

}  // namespace ormelin::platform
