#pragma once

#include <string>

#include "platform/child_process_runner.h"

namespace ormelin::platform {

// Runs one shell command line with administrator rights: "pkexec /bin/sh -c <line>", so
// polkit shows its authentication prompt first. The command line is always one of the
// system's own constants, never built from outside input.
class AdministratorRunner {
public:
    // The code of a dismissed authentication prompt.
    static constexpr int cancelledCode = -128;

    // pkexec is looked up in the runner's search path (the system's program folders).
    explicit AdministratorRunner(ChildProcessRunner runner = ChildProcessRunner());

    // Returns the command's output. Throws PlatformError (domain "AdministratorRunner"):
    //   -1    pkexec is not installed
    //   -128  "Cancelled." when the prompt was dismissed
    //   n     the command's exit status, with its output (or a fixed sentence) as text
    std::string run(const std::string& commandLine) const;

private:
    ChildProcessRunner runner_;
};

}  // namespace ormelin::platform
