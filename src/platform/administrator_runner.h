#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/child_process_runner.h"

namespace ormelin::platform {

// Runs one shell command line with administrator rights: "pkexec /bin/sh -c <script>", so
// polkit shows its authentication prompt first. The script prints startedLine and then runs
// the command line, so a status the command gives itself is never taken for pkexec's own
// (126: prompt dismissed, 127: not authorised). The command line is always one of the
// system's own constants, never built from outside input.
class AdministratorRunner {
public:
    // The code of a dismissed authentication prompt.
    static constexpr int cancelledCode = -128;
    // The line the shell prints before the command runs; taken out of the output.
    static constexpr const char* startedLine = "ormelin: administrator command started";

    // The script the shell runs for a command line.
    static std::string shellScript(const std::string& commandLine);

    // pkexec is looked up in the runner's search path (the system's program folders).
    explicit AdministratorRunner(ChildProcessRunner runner = ChildProcessRunner());

    // Returns the command's output. Throws PlatformError (domain "AdministratorRunner"):
    //   -1    pkexec is not installed
    //   -128  "Cancelled." when the prompt was dismissed
    //   127   "Administrator rights could not be obtained." when pkexec refused
    //   n     the command's exit status (126 and 127 included), with its output (or a
    //         fixed sentence) as text
    std::string run(const std::string& commandLine) const;

    // Runs a program with administrator rights, each argument handed over as it is: the
    // shell runs a fixed script that starts the program with its arguments ("$@"), so no
    // argument is ever read as shell text. A program name is looked up in the runner's
    // search path; one that is not found throws PlatformError -1. Otherwise as run() above.
    std::string run(const std::filesystem::path& program, const std::vector<std::string>& arguments) const;

private:
    std::filesystem::path pkexec() const;  // throws PlatformError -1 without one
    std::string finish(ProcessOutput result) const;

    ChildProcessRunner runner_;
};

}  // namespace ormelin::platform
