#include "platform/administrator_runner.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_checks.h"
#include "platform/log_categories.h"
#include "platform/main_bundle.h"
#include "platform/platform_error.h"
#include "platform/text_trim.h"

namespace ormelin::platform {

namespace fs = std::filesystem;

namespace {

const char* const errorDomain = "AdministratorRunner";

// pkexec's own exit statuses. A command may exit with the same numbers itself, so these
// count as pkexec's only when the helper never started the command.
constexpr int pkexecDismissed = 126;
constexpr int pkexecNotAuthorized = 127;

// Takes the start line out of the output; true when it was there.
bool takeStartLine(std::string& output)
{
    const std::string line = std::string(administratorStartedLine) + "\n";
    const auto at = output.find(line);
    if (at == std::string::npos)
        return false;
    output.erase(at, line.size());
    return true;
}

}  // namespace

std::optional<fs::path> AdministratorRunner::helperFor(const fs::path& program)
{
    if (program.empty())
        return std::nullopt;
    const auto folder = program.parent_path();
    // Installed: the GNU layout's path from the program's folder to the helper's.
    // From the build folder: built beside the program.
    for (const auto& candidate : {(folder / ORMELIN_HELPER_FROM_BINDIR / helperName).lexically_normal(),
                                  folder / helperName}) {
        if (isExecutableFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<fs::path> AdministratorRunner::programHelper()
{
    return helperFor(MainBundle::current().executablePath);
}

AdministratorRunner::AdministratorRunner(ChildProcessRunner runner, std::optional<fs::path> helper, fs::path root,
                                         fs::path procRoot)
    : runner_(administratorSearchPath(runner.searchPath())),
      helper_(std::move(helper)),
      root_(std::move(root)),
      procRoot_(std::move(procRoot))
{
}

std::optional<fs::path> AdministratorRunner::helper() const
{
    if (helper_)
        return helper_;
    if (auto beside = programHelper())
        return beside;
    return runner_.find(helperName);
}

CommandOutcome AdministratorRunner::attempt(AdministratorAction action, const std::vector<std::string>& arguments) const
{
    const std::string name(administratorActionName(action));
    const auto plan = planAdministratorCommand(name, arguments,
                                               AdministratorSystem{.tools = runner_, .root = root_, .procRoot = procRoot_});
    if (const auto* refusal = std::get_if<AdministratorRefusal>(&plan)) {
        if (refusal->kind == AdministratorRefusal::Kind::unavailable)
            return CommandOutcome::toolMissing(refusal->tool, refusal->message);
        return CommandOutcome::failed(-1, refusal->message);
    }
    auto pkexec = runner_.find("pkexec");
    if (!pkexec)
        return CommandOutcome::toolMissing(
            "pkexec",
            "Administrator rights are not available: this system has no pkexec (polkit). Install the pkexec package.");
    const auto helperProgram = helper();
    if (!helperProgram)
        return CommandOutcome::toolMissing(helperName,
                                           "Administrator rights are not available: the administrator helper "
                                           "(ormelin-admin-helper) is not installed beside this program.");

    std::vector<std::string> pkexecArguments{helperProgram->native(), name};
    pkexecArguments.insert(pkexecArguments.end(), arguments.begin(), arguments.end());
    std::string commandLine = pkexec->native();
    for (const auto& argument : pkexecArguments)
        commandLine += " " + argument;
    qCInfo(platformLog, "asking for administrator rights: %s", commandLine.c_str());
    auto result = runner_.run(*pkexec, pkexecArguments);
    const bool started = takeStartLine(result.output);
    if (result.exitStatus == 0)
        return CommandOutcome::done(result.text());
    std::string message(trimmed(result.text()));
    if (!started && result.exitStatus == pkexecDismissed)
        return CommandOutcome::dismissed();
    if (!started && result.exitStatus == pkexecNotAuthorized)
        return CommandOutcome::notAuthorized(std::move(message));
    return CommandOutcome::failed(result.exitStatus, std::move(message));
}

std::string AdministratorRunner::run(AdministratorAction action, const std::vector<std::string>& arguments) const
{
    const auto outcome = attempt(action, arguments);
    if (!outcome.succeeded())
        throw PlatformError(errorDomain, outcome.errorCode(), outcome.description());
    return outcome.message;
}

}  // namespace ormelin::platform
