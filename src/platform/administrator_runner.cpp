#include "platform/administrator_runner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/file_checks.h"
#include "platform/log_categories.h"
#include "platform/main_bundle.h"
#include "platform/platform_error.h"
#include "platform/text_trim.h"
#include "platform/visible_text.h"

namespace ormelin::platform {

namespace fs = std::filesystem;

namespace {

const char* const errorDomain = "AdministratorRunner";

// pkexec's own exit statuses. A command may exit with the same numbers itself, so these
// count as pkexec's only when the helper never started the command.
constexpr int pkexecDismissed = 126;
constexpr int pkexecNotAuthorized = 127;

// pkexec never falls back to asking on the terminal the program was started from: a
// window's user would not see that prompt, and the program would wait on it.
constexpr const char* pkexecNoTerminalAgent = "--disable-internal-agent";

// How pkexec's status 127 came about, by its own words (pkexec does not translate them):
//   "Error executing command as another user: No authentication agent found."
//   "Error creating textual authentication agent: …" (without --disable-internal-agent)
//   "Error executing command as another user: Not authorized\n\nThis incident has been reported."
//   "Error getting authority: …": polkit could not be asked (its service does not answer)
//   anything else: rights could not be asked for, pkexec's words kept inside a sentence that
//   says so and that nothing was changed.
CommandOutcome refusalOutcome(std::string message)
{
    if (message.find("No authentication agent found") != std::string::npos ||
        message.find("Error creating textual authentication agent") != std::string::npos)
        return CommandOutcome::noAuthenticationAgent(std::move(message));
    if (message.find("Not authorized") != std::string::npos)
        return CommandOutcome::notAuthorized("Administrator rights were not granted.");
    if (message.empty())
        return CommandOutcome::notAuthorized({});
    if (message.find("Error getting authority") != std::string::npos)
        return CommandOutcome::notAuthorized(std::string(polkitUnreachableText) + " (pkexec: " + message + ")");
    return CommandOutcome::notAuthorized("Administrator rights could not be asked for (" + message +
                                         "). Nothing was changed.");
}

// What the helper said when it ended before it started the command: nothing ran.
std::string notStartedMessage(std::string message)
{
    if (message.empty())
        return "The administrator helper ended without starting the command. Nothing was changed.";
    if (message.back() != '.')
        message += '.';
    return message + " Nothing was changed.";
}

// Why a helper that others may change was not run, and what to do: take the others' rights
// away where the user can, else install where nobody else can change it.
std::string untrustedHelperText(const TrustedPlace& helper)
{
    std::string text = "Administrator rights are not available: the administrator helper " + quotedName(helper.path) +
                       " was not run, because " + helper.problem +
                       ", and only a helper that no one but you and root can change is run with administrator rights. ";
    if (!helper.remedy.empty())
        return text + "Take their write permission away (" + helper.remedy + ") and try again. Nothing was changed.";
    const auto places = AdministratorRunner::installPlaces();
    if (places.empty())
        return text + "Install Ormelin in such a place and try again. Nothing was changed.";
    std::string listed;
    for (std::size_t i = 0; i < places.size(); ++i)
        listed += (i == 0 ? "" : i + 1 == places.size() ? " or " : ", ") + places[i];
    return text + "Install Ormelin in such a place (as below " + listed + ") and try again. Nothing was changed.";
}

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

std::optional<TrustedPlace> AdministratorRunner::helperFor(const fs::path& program, const TrustedPlaceRules& rules)
{
    if (program.empty())
        return std::nullopt;
    const auto folder = program.parent_path();
    // Installed: the GNU layout's path from the program's folder to the helper's.
    // From the build folder: built beside the program.
    for (const auto& candidate : {(folder / ORMELIN_HELPER_FROM_BINDIR / helperName).lexically_normal(),
                                  folder / helperName}) {
        if (isExecutableFile(candidate))
            return TrustedPlace::of(candidate, rules);
    }
    return std::nullopt;
}

std::vector<std::string> AdministratorRunner::installPlaces(const TrustedPlaceRules& rules)
{
    std::vector<std::pair<std::string, fs::path>> candidates = {{"/usr", "/usr"}, {"/usr/local", "/usr/local"}};
    if (const char* home = std::getenv("HOME"); home && fs::path(home).is_absolute())
        candidates.emplace_back("~/.local", fs::path(home) / ".local");
    std::vector<std::string> places;
    for (const auto& [shown, prefix] : candidates) {
        // The folders the install makes are writable by their owner alone (the install rules
        // say so whatever the umask): those already there decide.
        fs::path there = prefix / ORMELIN_HELPER_FROM_PREFIX;
        std::error_code error;
        while (there.has_relative_path() && !fs::is_directory(fs::symlink_status(there, error)) &&
               !fs::is_symlink(fs::symlink_status(there, error)))
            there = there.parent_path();
        if (TrustedPlace::ofFolder(there, rules).trusted())
            places.push_back(shown);
    }
    return places;
}

std::optional<TrustedPlace> AdministratorRunner::programHelper()
{
    return helperFor(MainBundle::current().executablePath);
}

AdministratorRunner::AdministratorRunner(ChildProcessRunner runner, std::optional<fs::path> helper, fs::path root,
                                         fs::path procRoot)
    : runner_(administratorSearchPath(runner.searchPath())),
      helper_(helper ? std::optional<TrustedPlace>(TrustedPlace{.path = std::move(*helper)}) : std::nullopt),
      root_(std::move(root)),
      procRoot_(std::move(procRoot))
{
}

AdministratorRunner::AdministratorRunner(ChildProcessRunner runner, TrustedPlace helper, fs::path root,
                                         fs::path procRoot)
    : AdministratorRunner(std::move(runner), std::nullopt, std::move(root), std::move(procRoot))
{
    helper_ = std::move(helper);
}

std::optional<TrustedPlace> AdministratorRunner::helper() const
{
    if (helper_)
        return helper_;
    if (auto beside = programHelper())
        return beside;
    if (auto found = runner_.find(helperName))
        return TrustedPlace{.path = std::move(*found)};
    return std::nullopt;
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
    if (!helperProgram->trusted()) {
        qCWarning(platformLog, "not running the administrator helper %s: %s", helperProgram->path.c_str(),
                  helperProgram->problem.c_str());
        return CommandOutcome::toolMissing(helperName, untrustedHelperText(*helperProgram));
    }

    std::vector<std::string> pkexecArguments{pkexecNoTerminalAgent, helperProgram->path.native(), name};
    pkexecArguments.insert(pkexecArguments.end(), arguments.begin(), arguments.end());
    std::string commandLine = pkexec->native();
    for (const auto& argument : pkexecArguments)
        commandLine += " " + argument;
    qCInfo(platformLog, "asking for administrator rights: %s", commandLine.c_str());
    auto result = runner_.run(*pkexec, pkexecArguments);
    const bool started = takeStartLine(result.output);
    // Done only when the helper said it started the command: pkexec ending well without it
    // ran something else, or nothing (a stand-in for pkexec, a helper that never began).
    if (result.exitStatus == 0 && started)
        return CommandOutcome::done(result.text());
    std::string message(trimmed(result.text()));
    // What pkexec or the command said goes to the log as well: the screens word it for the user.
    qCWarning(platformLog, "administrator command %s ended with status %d%s%s%s", name.c_str(), result.exitStatus,
              started ? "" : " before it started", message.empty() ? "" : ": ", message.c_str());
    if (!started && result.exitStatus == pkexecDismissed)
        return CommandOutcome::dismissed();
    if (!started && result.exitStatus == pkexecNotAuthorized)
        return refusalOutcome(std::move(message));
    if (!started)
        return CommandOutcome::failed(result.exitStatus == 0 ? -1 : result.exitStatus,
                                      notStartedMessage(std::move(message)));
    return CommandOutcome::failed(result.exitStatus, std::move(message));
}

std::string AdministratorRunner::run(AdministratorAction action, const std::vector<std::string>& arguments) const
{
    auto outcome = attempt(action, arguments);
    if (!outcome.succeeded())
        throw CommandFailure(errorDomain, std::move(outcome));
    return outcome.message;
}

}  // namespace ormelin::platform
