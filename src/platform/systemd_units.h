#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/environment.h"

namespace ormelin::platform {

// The two service managers: the user's own (systemctl --user) and the system's.
enum class SystemdManager { user, system };

// One folder a manager loads unit files from.
struct SystemdUnitFolder {
    std::filesystem::path path;
    // A configuration folder (~/.config/systemd/user, /etc/systemd/user, /etc/systemd/system):
    // `systemctl enable` makes its links here, and a unit file here was put there by hand.
    bool isConfiguration = false;
    bool isUsers = false;  // the user's own configuration folder
    // What an absolute link target in this folder is relative to: the system root for the
    // system folders, "/" for the user's own.
    std::filesystem::path linkRoot;
};

// A .service or .timer unit as the manager sees it.
struct SystemdUnitListing {
    // As `systemctl is-enabled` words it: enabled by a link; static when nothing enables
    // it and its [Install] gives `systemctl enable` nothing to link (it starts when another
    // unit needs it); disabled when it could be enabled; masked when linked to /dev/null.
    enum class State { enabled, disabled, masked, staticUnit };

    std::string name;  // "sshd.service", "getty@tty1.service" (an instance), "apt-daily.timer"
    SystemdManager manager = SystemdManager::system;
    State state = State::disabled;
    // The unit file the manager loads: the template's for an instance, the link to /dev/null
    // for a masked unit.
    std::filesystem::path file;
    // The first word of ExecStart ("%h" not replaced); for a timer, that of the unit it
    // starts. A masked unit's comes from the file the mask hides, when there is one.
    std::optional<std::string> program;
    bool wantedByTarget = false;   // [Install] names a target (WantedBy=, RequiredBy=)
    bool hasInstallRules = false;  // `systemctl enable` has links to make
    bool configuredByUser = false; // its file or a link enabling it lies in the user's configuration folder

    friend bool operator==(const SystemdUnitListing&, const SystemdUnitListing&) = default;
};

// The unit folders of a manager, most important first (a unit file of one name in an earlier
// folder hides those of a later one):
//   user    $XDG_CONFIG_HOME/systemd/user, /etc/systemd/user, /usr/local/lib/systemd/user,
//           /usr/lib/systemd/user
//   system  /etc/systemd/system, /usr/local/lib/systemd/system, /usr/lib/systemd/system,
//           /lib/systemd/system
// System folders lie under the system root; without a configuration home the user's own
// folder is left out.
std::vector<SystemdUnitFolder> systemdUnitFolders(const Environment& environment, SystemdManager manager);

// The .service and .timer units of a manager worth listing, in no particular order: every
// unit enabled by a link in a *.wants/ or *.requires/ folder (or by an alias link) of a
// configuration folder, and every unit whose file lies in a configuration folder, whatever
// its state. An alias (a unit file that is a link to a unit of another name) is no unit of its
// own: it counts for the unit it names. Templates are listed by their enabled instances only.
// Units whose file is missing or is no unit file are left out. Never fails: unreadable
// folders and files are passed over.
std::vector<SystemdUnitListing> listSystemdUnits(const Environment& environment, SystemdManager manager);

// A name systemctl may be handed: "name.service" or "name.timer", where the name uses only
// letters, digits and ":_.\-" and at most one "@" (a template, "name@.service", or an
// instance, "name@instance.service"), at most 255 bytes long.
bool isSystemdUnitName(std::string_view name);

}  // namespace ormelin::platform
