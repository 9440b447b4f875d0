#pragma once

#include <filesystem>
#include <string>

#include "platform/administrator_runner.h"
#include "platform/child_process_runner.h"
#include "platform/environment.h"
#include "platform/systemd_units.h"

namespace ormelin::platform {

// Switches a unit on or off the way the service manager itself does: with `systemctl
// enable` and `systemctl disable`, which make or take away the unit's links and reload the
// manager. Nothing is renamed, nothing started or stopped.
//   user units    systemctl --user enable|disable -- <unit>, as the user
//   system units  systemctl enable|disable -- <unit>, through the administrator runner;
//                 with a system root other than "/", systemctl --root=<root> … as the user,
//                 so only the unit files under that root change
class Systemctl {
public:
    // systemctl and pkexec are looked up in the runner's search path: the distribution's
    // program folders (/usr/sbin, /usr/bin) unless tests give their fakes.
    explicit Systemctl(Environment environment,
                       ChildProcessRunner runner = ChildProcessRunner(administratorToolFolders()));

    // Throws PlatformError: domain "Systemctl" when the name is no unit name (nothing runs)
    // or systemctl is missing, with systemctl's own message (or a sentence naming its exit
    // status) when it fails; for a system unit, the administrator runner's CommandFailure
    // (domain "AdministratorRunner"), whose outcome says how the command ended.
    void setEnabled(SystemdManager manager, const std::string& unit, bool enabled) const;

private:
    Environment environment_;
    ChildProcessRunner runner_;
};

}  // namespace ormelin::platform
