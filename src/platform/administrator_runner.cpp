#include "platform/administrator_runner.h"

#include "platform/platform_error.h"
#include "platform/text_trim.h"

namespace ormelin::platform {

namespace {

const char* const errorDomain = "AdministratorRunner";

// pkexec's own exit statuses.
constexpr int pkexecDismissed = 126;
constexpr int pkexecNotAuthorized = 127;

}  // namespace

AdministratorRunner::AdministratorRunner(ChildProcessRunner runner) : runner_(std::move(runner)) {}

std::string AdministratorRunner::run(const std::string& commandLine) const
{
    auto pkexec = runner_.find("pkexec");
    if (!pkexec)
        throw PlatformError(errorDomain, -1,
                            "Administrator rights are not available: this system has no pkexec (polkit).");
    const auto result = runner_.run(*pkexec, {"/bin/sh", "-c", commandLine});
    if (result.exitStatus == 0)
        return result.text();
    if (result.exitStatus == pkexecDismissed)
        throw PlatformError(errorDomain, cancelledCode, "Cancelled.");
    std::string message(trimmed(result.text()));
    if (message.empty())
        message = result.exitStatus == pkexecNotAuthorized ? "Administrator rights could not be obtained."
                                                           : "The command exited with a non-zero status.";
    throw PlatformError(errorDomain, result.exitStatus, message);
}

}  // namespace ormelin::platform
