/*
 * Enables or disables a systemd unit. The name is checked first. A system unit on the running root
 * goes through the administrator runner, while user units and the units of another system root run
 * systemctl directly as the user. A nonzero exit becomes a PlatformError that carries systemctl's
 * trimmed output.
 */
#include "platform/systemctl.h"

#include "platform/platform_error.h"
#include "platform/text_trim.h"
#include "platform/visible_text.h"

namespace ormelin::platform {

namespace {

const char* const systemctlDomain = "Systemctl";

}  // namespace

Systemctl::Systemctl(Environment environment, ChildProcessRunner runner)
    : environment_(std::move(environment)), runner_(std::move(runner))
{
}

void Systemctl::setEnabled(SystemdManager manager, const std::string& unit, bool enabled) const
{
    // The name goes on a command line run with administrator rights: only a unit name, and
    // after "--", so it can never be read as an option.
    if (!isSystemdUnitName(unit))
        throw PlatformError(systemctlDomain, -1,
                            quotedName(std::filesystem::path(unit)) + " is not a name of a systemd service or timer.");
    // systemctl is looked up even for the administrator path, so a missing systemctl fails before
    // any password prompt.
    const auto systemctl = runner_.find("systemctl");
    if (!systemctl)
        throw PlatformError(systemctlDomain, -1, "Switching systemd units needs systemctl, which this system does not have.");

    const std::string verb = enabled ? "enable" : "disable";
    // An empty root and "/" both mean the running system; any other root, e.g. /mnt/target, leads
    // to --root=/mnt/target below.
    const bool otherRoot = !environment_.systemRoot.empty() && environment_.systemRoot != "/";
    if (manager == SystemdManager::system && !otherRoot) {
        AdministratorRunner(runner_).run(AdministratorAction::switchSystemUnit, {verb, unit});
        return;
    }
    std::vector<std::string> arguments;
    if (manager == SystemdManager::user)
        arguments.push_back("--user");
    else
        arguments.push_back("--root=" + environment_.systemRoot.native());
    // For a user unit the arguments come to "--user enable -- name.service".
    arguments.insert(arguments.end(), {verb, "--", unit});
    const auto result = runner_.run(*systemctl, arguments);
    if (result.exitStatus != 0) {
        std::string message(trimmed(result.text()));
        // Output that trims to nothing is replaced by a sentence naming the verb and the exit
        // status.
        if (message.empty())
            message = "systemctl " + verb + " exited with status " + std::to_string(result.exitStatus) + ".";
        throw PlatformError(systemctlDomain, result.exitStatus, message);
    }
}

}  // namespace ormelin::platform
