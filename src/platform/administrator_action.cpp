/*
 * Turns a request, an action name and its arguments, into a fixed list of steps or a refusal, and
 * runs those steps. planAdministratorCommand looks the action up by name and checks its arguments.
 * It resolves each program through the system's ChildProcessRunner, so a plan holds found program
 * paths before anything runs. runAdministratorSteps runs the steps in order and stops at the first
 * non-zero status. runAdministratorHelper joins the two, planning first and running only when
 * rights were granted.
 */
#include "platform/administrator_action.h"

#include "platform/package_name.h"
#include "platform/platform_error.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ormelin::platform {

namespace fs = std::filesystem;

namespace {

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isFolder(const fs::path& path)
{
    struct ::stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The argument in quotes when it is short printable ASCII without a quote mark, else a
// neutral word: a refusal never echoes control characters or bytes that are not text, and
// the quote ends where the argument ends.
std::string shown(std::string_view argument)
{
    // A char below 0x20 or above 0x7e is refused whether char is signed or not: bytes of 0x80 and
    // up are negative when signed, and above 0x7e when unsigned.
    if (argument.size() > 255)
        return "the given name";
    for (char c : argument)
        if (c < 0x20 || c > 0x7e || c == '"')
            return "the given name";
    return "\"" + std::string(argument) + "\"";
}

AdministratorRefusal refused(std::string message)
{
    return {.kind = AdministratorRefusal::Kind::refused, .message = std::move(message)};
}

AdministratorRefusal unavailable(std::string message, std::string tool = {})
{
    return {.kind = AdministratorRefusal::Kind::unavailable, .message = std::move(message), .tool = std::move(tool)};
}

using Steps = std::vector<AdministratorStep>;

AdministratorPlan oneTool(const AdministratorSystem& system, const char* program, std::vector<std::string> arguments,
                          const char* missing)
{
    // When the search finds nothing, the refusal is "unavailable" and names the program, which the
    // caller reports as the missing tool.
    auto found = system.tools.find(program);
    if (!found)
        return unavailable(missing, program);
    return Steps{ToolStep{.program = *found, .arguments = std::move(arguments)}};
}

AdministratorPlan maintenance(const AdministratorSystem& system)
{
    // run-parts is looked up before the folders, so a system without it is reported as lacking
    // that tool even when it also has no cron folders.
    auto runParts = system.tools.find("run-parts");
    if (!runParts)
        return unavailable("Running the maintenance scripts needs run-parts, which this system does not have.",
                           "run-parts");
    Steps steps;
    // Each folder lies under system.root, so a fixture root decides which ones run. Only folders
    // that exist get a step, in daily, weekly, monthly order.
    for (const char* period : {"etc/cron.daily", "etc/cron.weekly", "etc/cron.monthly"}) {
        const auto folder = system.root / period;
        if (isFolder(folder))
            steps.push_back(ToolStep{.program = *runParts, .arguments = {"--report", folder.native()}});
    }
    if (steps.empty())
        return unavailable("This system has no periodic maintenance scripts (/etc/cron.daily, /etc/cron.weekly, "
                           "/etc/cron.monthly).");
    return steps;
}

AdministratorPlan unitSwitch(const AdministratorSystem& system, const std::vector<std::string>& arguments)
{
    // Example: {"enable", "cups.service"} passes this check. {"enable"} and {"start",
    // "cups.service"} are refused before the unit name is looked at.
    if (arguments.size() != 2 || (arguments[0] != "enable" && arguments[0] != "disable"))
        return refused("A unit switch takes \"enable\" or \"disable\" and one unit name.");
    if (!isSwitchableUnitName(arguments[1]))
        return refused(shown(arguments[1]) + " is not the name of a systemd service or timer.");
    // The "--" makes systemctl read the unit as a name and not as an option.
    return oneTool(system, "systemctl", {arguments[0], "--", arguments[1]},
                   "Switching a system unit needs systemctl (systemd), which this system does not have.");
}

AdministratorPlan packageRemoval(const AdministratorSystem& system, const std::vector<std::string>& arguments)
{
    if (arguments.empty() || arguments.size() > maxRemovedPackages)
        return refused("A package removal takes one to " + std::to_string(maxRemovedPackages) + " package names.");
    for (const auto& package : arguments)
        if (!isValidPackageName(package))
            return refused(shown(package) + " is not a Debian package name.");
    // A repeated name shrinks the set: {"a", "b", "a"} gives a set of 2 against 3 arguments.
    if (std::set<std::string>(arguments.begin(), arguments.end()).size() != arguments.size())
        return refused("A package removal names each package once.");
    auto dpkgQuery = system.tools.find("dpkg-query");
    auto aptGet = system.tools.find("apt-get");
    if (!dpkgQuery || !aptGet)
        return unavailable("Removing a package needs apt-get and dpkg-query, which this system does not have.",
                           aptGet ? "dpkg-query" : "apt-get");
    // The check comes first so that runAdministratorSteps stops before apt-get whenever the check
    // refuses.
    return Steps{PackageRemovalCheck{.dpkgQuery = *dpkgQuery, .aptGet = *aptGet, .packages = arguments},
                 ToolStep{.program = *aptGet, .arguments = aptGetRemovalArguments(arguments, /*simulate=*/false)}};
}

}  // namespace

std::vector<fs::path> administratorToolFolders()
{
    return {"/usr/sbin", "/usr/bin"};
}

std::vector<fs::path> administratorSearchPath(const std::vector<fs::path>& searchPath)
{
    const auto system = ChildProcessRunner::systemSearchPath();
    const auto distribution = administratorToolFolders();
    auto among = [](const std::vector<fs::path>& folders, const fs::path& folder) {
        auto normal = folder.lexically_normal();
        // lexically_normal keeps a trailing separator as an empty filename. Taking the parent
        // makes "/usr/local/bin/" compare equal to "/usr/local/bin". has_relative_path leaves "/"
        // itself alone.
        if (!normal.has_filename() && normal.has_relative_path())
            normal = normal.parent_path();  // "/usr/local/bin/"
        return std::find(folders.begin(), folders.end(), normal) != folders.end();
    };
    std::vector<fs::path> kept;
    // A folder is dropped only when it is among systemSearchPath's folders and not among the
    // administrator tool folders.
    for (const auto& folder : searchPath)
        if (among(distribution, folder) || !among(system, folder))
            kept.push_back(folder);
    return kept;
}

std::string_view administratorActionName(AdministratorAction action)
{
    switch (action) {
    case AdministratorAction::flushDnsCache: return "flush-dns";
    case AdministratorAction::relieveMemory: return "relieve-memory";
    case AdministratorAction::runMaintenance: return "maintenance";
    case AdministratorAction::rebuildSearchIndex: return "search-index";
    case AdministratorAction::switchSystemUnit: return "unit-switch";
    case AdministratorAction::removePackage: return "package-remove";
    }
    return {};
}

std::string administratorActionId(AdministratorAction action)
{
    return std::string(ORMELIN_BUNDLE_ID) + "." + std::string(administratorActionName(action));
}

std::optional<AdministratorAction> administratorActionNamed(std::string_view name)
{
    // The names are distinct, so at most one action matches.
    for (auto action : allAdministratorActions)
        if (administratorActionName(action) == name)
            return action;
    return std::nullopt;
}

bool isSwitchableUnitName(std::string_view name)
{
    // systemd: fewer than 256 bytes; a type suffix after the last dot; before it letters,
    // digits and ":-_.\", with "@" opening an instance (an empty instance is a template).
    if (name.empty() || name.size() > 255 || name.front() == '-')
        return false;
    const auto dot = name.rfind('.');
    // A dot at 0 would leave an empty stem, as in ".service".
    if (dot == std::string_view::npos || dot == 0)
        return false;
    const auto suffix = name.substr(dot + 1);
    // Example: "cups.service" gives the suffix "service" and the stem "cups"; "cups.socket" is
    // refused here.
    if (suffix != "service" && suffix != "timer")
        return false;
    const auto stem = name.substr(0, dot);
    for (char c : stem) {
        // Dots inside the stem pass, so "a.b.timer" has the stem "a.b".
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && std::string_view(":-_.\\@").find(c) == std::string_view::npos)
            return false;
    }
    return stem.front() != '@';
}

AdministratorPlan planAdministratorCommand(std::string_view actionName, const std::vector<std::string>& arguments,
                                           const AdministratorSystem& system)
{
    const auto action = administratorActionNamed(actionName);
    if (!action)
        return refused(shown(actionName) + " is not one of the administrator commands.");
    const bool takesArguments =
        *action == AdministratorAction::switchSystemUnit || *action == AdministratorAction::removePackage;
    // Here actionName has already matched one of the fixed names, so it is shown without shown().
    if (!takesArguments && !arguments.empty())
        return refused(std::string(actionName) + " takes no arguments.");

    switch (*action) {
    case AdministratorAction::flushDnsCache:
        return oneTool(system, "resolvectl", {"flush-caches"},
                       "Flushing the DNS cache needs systemd-resolved (resolvectl), which this system does not have.");
    case AdministratorAction::relieveMemory:
        // This step needs no program, so this action never reports a missing tool. Its control
        // file lies under procRoot, which tests can point at a fixture.
        return Steps{DropCachesStep{.control = system.procRoot / "sys/vm/drop_caches"}};
    case AdministratorAction::runMaintenance:
        return maintenance(system);
    case AdministratorAction::rebuildSearchIndex:
        return oneTool(system, "updatedb", {},
                       "Rebuilding the file index needs updatedb (plocate or mlocate), which this system does not have.");
    case AdministratorAction::switchSystemUnit:
        return unitSwitch(system, arguments);
    case AdministratorAction::removePackage:
        return packageRemoval(system, arguments);
    }
    // Reached only for an action value outside the listed cases.
    return refused("Unknown administrator command.");
}

AdministratorOutcome runAdministratorSteps(const std::vector<AdministratorStep>& steps, const ChildProcessRunner& runner)
{
    AdministratorOutcome outcome;
    for (const auto& step : steps) {
        if (const auto* tool = std::get_if<ToolStep>(&step)) {
            auto result = runner.run(tool->program, tool->arguments);
            // Output is appended after each step, and the last status is kept; the check below
            // stops at a non-zero one.
            outcome.output += result.output;
            outcome.exitStatus = result.exitStatus;
        } else if (const auto* drop = std::get_if<DropCachesStep>(&step)) {
            ::sync();
            // O_NOFOLLOW refuses a symbolic link at the control path. O_CLOEXEC keeps the
            // descriptor out of child processes.
            const int fd = ::open(drop->control.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
            // "3" asks the kernel to drop both the page cache and the reclaimable slab objects. A
            // short write counts as a failure.
            const bool written = fd >= 0 && ::write(fd, "3\n", 2) == 2;
            // errno is saved before close, which may change it.
            const int error = errno;
            if (fd >= 0)
                ::close(fd);
            if (!written) {
                outcome.output += "Could not drop the kernel's caches (" + drop->control.native() +
                                  "): " + std::strerror(error) + ".\n";
                outcome.exitStatus = 1;
            }
        } else if (const auto* check = std::get_if<PackageRemovalCheck>(&step)) {
            // A refusal stops the steps before apt-get, with status 64 and the refusal's text.
            if (const auto refusal = check->refusal(runner)) {
                outcome.output += *refusal + "\n";
                outcome.exitStatus = administratorRefusedStatus;
            }
        }
        // The status is checked after every kind of step, so a failure of any step skips all later
        // ones.
        if (outcome.exitStatus != 0)
            break;
    }
    return outcome;
}

// clearenv must come first: setting the variables before it would leave none of them.
void enterAdministratorEnvironment()
{
    ::clearenv();
    ::setenv("PATH", "/usr/sbin:/usr/bin:/sbin:/bin", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    ::setenv("DEBIAN_FRONTEND", "noninteractive", 1);
    ::setenv("APT_LISTCHANGES_FRONTEND", "none", 1);
}

int runAdministratorHelper(const std::vector<std::string>& request, const AdministratorSystem& system, bool granted,
                           const std::function<void(const std::string&)>& say)
{
    if (request.empty()) {
        // An empty request has no action name, so it gets the usage line and the refused status.
        say("Usage: ormelin-admin-helper ACTION [ARGUMENT...]\n");
        return administratorRefusedStatus;
    }
    const std::vector<std::string> arguments(request.begin() + 1, request.end());
    const auto plan = planAdministratorCommand(request.front(), arguments, system);
    if (const auto* refusal = std::get_if<AdministratorRefusal>(&plan)) {
        say(refusal->message + "\n");
        // A refusal maps to 64 and a missing tool or folder to 69.
        return refusal->kind == AdministratorRefusal::Kind::refused ? administratorRefusedStatus
                                                                    : administratorUnavailableStatus;
    }
    // The plan is made before `granted` is checked, so a bad request gets the same refusal with or
    // without rights, and no step runs without them.
    if (!granted) {
        say("ormelin-admin-helper runs only through pkexec, with administrator rights.\n");
        return administratorNoPermissionStatus;
    }
    // The start line precedes every step, so a caller can tell a command that ran and failed from
    // a helper that never began.
    say(std::string(administratorStartedLine) + "\n");
    try {
        // The variant must hold the steps here, since a refusal returned above. A PlatformError
        // from a step ends the run with status 69 and its message.
        const auto outcome = runAdministratorSteps(std::get<std::vector<AdministratorStep>>(plan), system.tools);
        say(outcome.output);
        return outcome.exitStatus;
    } catch (const PlatformError& error) {
        say(std::string(error.what()) + "\n");
        return administratorUnavailableStatus;
    }
}

}  // namespace ormelin::platform
