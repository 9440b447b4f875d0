#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/child_process_runner.h"

namespace ormelin::platform {

// The commands that run with administrator rights. Each is one polkit action of the
// installed policy ("com.drune.ormelin.<name>") and one fixed command line of the
// administrator helper, which is started through pkexec with the action's name and its
// arguments and runs nothing else:
//
//   flush-dns                          resolvectl flush-caches
//   relieve-memory                     sync, then 3 into /proc/sys/vm/drop_caches
//   maintenance                        run-parts --report /etc/cron.{daily,weekly,monthly}
//   search-index                       updatedb
//   unit-switch enable|disable UNIT    systemctl enable|disable UNIT
//   package-remove PACKAGE             apt-get remove -y PACKAGE, once dpkg has it installed
enum class AdministratorAction {
    flushDnsCache,
    relieveMemory,
    runMaintenance,
    rebuildSearchIndex,
    switchSystemUnit,
    removePackage,
};

inline constexpr std::array<AdministratorAction, 6> allAdministratorActions = {
    AdministratorAction::flushDnsCache,      AdministratorAction::relieveMemory,
    AdministratorAction::runMaintenance,     AdministratorAction::rebuildSearchIndex,
    AdministratorAction::switchSystemUnit,   AdministratorAction::removePackage,
};

// "flush-dns", …: the helper's first argument.
std::string_view administratorActionName(AdministratorAction action);
// "com.drune.ormelin.flush-dns", …: the polkit action.
std::string administratorActionId(AdministratorAction action);
std::optional<AdministratorAction> administratorActionNamed(std::string_view name);

// A unit name as systemd accepts it (a prefix of letters, digits and ":-_.\", an optional
// "@instance", at most 255 bytes), of a service or a timer, that no program takes for an
// option (no leading "-").
bool isSwitchableUnitName(std::string_view name);

// One step of a command, in the order they run; the command stops at the first that fails.
struct ToolStep {
    std::filesystem::path program;  // found in the system's program folders
    std::vector<std::string> arguments;
};
// Writes what is dirty to disk, then asks the kernel to drop its clean caches.
struct DropCachesStep {
    std::filesystem::path control;  // /proc/sys/vm/drop_caches
};
// Refuses to go on unless dpkg lists the package as present on the system (an apt-get
// name that is no package could otherwise be read as a pattern or an install request).
struct InstalledPackageCheck {
    std::filesystem::path dpkgQuery;
    std::string package;
};
using AdministratorStep = std::variant<ToolStep, DropCachesStep, InstalledPackageCheck>;

struct AdministratorRefusal {
    // refused: the request is none of the fixed command lines; unavailable: this system
    // lacks what the command needs.
    enum class Kind { refused, unavailable };
    Kind kind = Kind::refused;
    std::string message;
};

// The folders the helper takes its programs from: the distribution's own, as pkexec's PATH
// (not /usr/local, which a local group may be allowed to write).
std::vector<std::filesystem::path> administratorToolFolders();

// Where a plan finds its programs and folders: the real system in the helper; fixture
// folders in tests and in the program's check before it asks for the password.
struct AdministratorSystem {
    ChildProcessRunner tools;  // searched for resolvectl, run-parts, systemctl, …
    std::filesystem::path root = "/";
    std::filesystem::path procRoot = "/proc";
};

using AdministratorPlan = std::variant<std::vector<AdministratorStep>, AdministratorRefusal>;

// The steps of one request (an action's name and its arguments), or why there are none.
AdministratorPlan planAdministratorCommand(std::string_view actionName, const std::vector<std::string>& arguments,
                                           const AdministratorSystem& system);

// The line the helper prints once the request is accepted and the rights are granted,
// before the first step runs.
inline constexpr const char* administratorStartedLine = "ormelin: administrator command started";

// The helper's exit statuses of its own; any other is the status of the step that failed.
inline constexpr int administratorRefusedStatus = 64;      // not a fixed command line
inline constexpr int administratorUnavailableStatus = 69;  // a tool or folder is missing
inline constexpr int administratorNoPermissionStatus = 77;  // not started through pkexec

struct AdministratorOutcome {
    int exitStatus = 0;  // of the first step that failed, or 0
    std::string output;  // every step's output, in order
};

// Runs the steps in order (programs through `runner`, which starts each with the path the
// plan found) and stops at the first that fails.
AdministratorOutcome runAdministratorSteps(const std::vector<AdministratorStep>& steps,
                                           const ChildProcessRunner& runner);

}  // namespace ormelin::platform
