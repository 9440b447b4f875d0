/*
 * Runs an external program through the held platform commands and turns a non-zero exit status
 * into a PlatformError carrying the status and the program's output.
 */
#include "system/tool_runner.h"

#include "platform/platform_error.h"

namespace ormelin::system {

ToolRunner::ToolRunner(platform::SystemCommands commands) : commands_(std::move(commands)) {}

QString ToolRunner::run(const std::string& executable, const std::vector<std::string>& arguments) const
{
    const auto result = commands_.runProgram(executable, arguments);
    const auto output = result.text();
    if (result.exitStatus != 0) {
        throw platform::PlatformError(
            errorDomain, result.exitStatus,
            output.empty() ? "Command failed (" + std::to_string(result.exitStatus) + ")" : output);
    }
    return QString::fromStdString(output);
}

}  // namespace ormelin::system
