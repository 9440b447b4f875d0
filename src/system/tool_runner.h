#pragma once

#include <string>
#include <vector>

#include <QString>

#include "platform/system_commands.h"

namespace ormelin::system {

// Runs one Toolkit command as a child process (through the platform's command table) and
// returns everything it wrote to standard output and standard error. Holds no state
// besides the platform commands, so copies may run on several threads at once.
class ToolRunner {
public:
    static constexpr const char* errorDomain = "ToolRunner";

    explicit ToolRunner(platform::SystemCommands commands = platform::SystemCommands::forProcess());

    // Blocking: run it off the GUI thread. A non-zero exit status throws
    // platform::PlatformError of domain "ToolRunner" whose code is the status and whose text
    // is the output, or "Command failed (<status>)" when there was none. A program that
    // cannot be started throws the platform's launch error.
    QString run(const std::string& executable, const std::vector<std::string>& arguments) const;

private:
    platform::SystemCommands commands_;
};

}  // namespace ormelin::system
