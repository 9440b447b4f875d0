#include "platform/administrator_runner.h"

#include "platform/platform_error.h"
#include "platform/text_trim.h"

namespace ormelin::platform {

namespace {

const char* const errorDomain = "AdministratorRunner";

// pkexec's own exit statuses. A command may exit with the same numbers itself (the shell
// gives 126 for "not executable" and 127 for "not found"), so these count as pkexec's only
// when the command never started.
constexpr int pkexecDismissed = 126;
constexpr int pkexecNotAuthorized = 127;

// Takes the start line out of the output; true when it was there.
bool takeStartLine(std::string& output)
{
    const std::string line = std::string(AdministratorRunner::startedLine) + "\n";
    const auto at = output.find(line);
    if (at == std::string::npos)
        return false;
    output.erase(at, line.size());
    return true;
}

}  // namespace

AdministratorRunner::AdministratorRunner(ChildProcessRunner runner) : runner_(std::move(runner)) {}

std::string AdministratorRunner::shellScript(const std::string& commandLine)
{
    return "printf '%s\\n' '" + std::string(startedLine) + "'; " + commandLine;
}

std::filesystem::path AdministratorRunner::pkexec() const
{
    auto pkexec = runner_.find("pkexec");
    if (!pkexec)
        throw PlatformError(errorDomain, -1,
                            "Administrator rights are not available: this system has no pkexec (polkit).");
    return *pkexec;
}

std::string AdministratorRunner::run(const std::string& commandLine) const
{
    return finish(runner_.run(pkexec(), {"/bin/sh", "-c", shellScript(commandLine)}));
}

std::string AdministratorRunner::run(const std::filesystem::path& program, const std::vector<std::string>& arguments) const
{
    const auto prompt = pkexec();
    auto executable = runner_.find(program);
    if (!executable)
        throw PlatformError(errorDomain, -1, "This system has no " + program.filename().string() + ".");
    std::vector<std::string> line{"/bin/sh", "-c", shellScript("exec \"$@\""), "sh", executable->native()};
    line.insert(line.end(), arguments.begin(), arguments.end());
    return finish(runner_.run(prompt, line));
}

std::string AdministratorRunner::finish(ProcessOutput result) const
{
    const bool started = takeStartLine(result.output);
    if (result.exitStatus == 0)
        return result.text();
    if (!started && result.exitStatus == pkexecDismissed)
        throw PlatformError(errorDomain, cancelledCode, "Cancelled.");
    std::string message(trimmed(result.text()));
    if (message.empty())
        message = !started && result.exitStatus == pkexecNotAuthorized ? "Administrator rights could not be obtained."
                                                                        : "The command exited with a non-zero status.";
    throw PlatformError(errorDomain, result.exitStatus, message);
}

}  // namespace ormelin::platform
