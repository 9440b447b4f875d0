#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/child_process_runner.h"
#include "platform/package_removal_check.h"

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
//   unit-switch enable|disable UNIT    systemctl enable|disable -- UNIT
//   package-remove PACKAGE…            apt-get -y remove --no-install-recommends --no-auto-remove
//                                      -- PACKAGE…, once PackageRemovalCheck has found that it
//                                      removes exactly these packages and nothing else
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
// A package removal's check (see package_removal_check.h) goes before its removal.
using AdministratorStep = std::variant<ToolStep, DropCachesStep, PackageRemovalCheck>;

// The most packages one removal takes.
inline constexpr std::size_t maxRemovedPackages = 256;

struct AdministratorRefusal {
    // refused: the request is none of the fixed command lines; unavailable: this system
    // lacks what the command needs.
    enum class Kind { refused, unavailable };
    Kind kind = Kind::refused;
    std::string message;
    std::string tool = {};  // unavailable: the program this system lacks, when it is one
};

// The folders the administrator commands take their programs from, pkexec included:
// /usr/sbin and /usr/bin, the distribution's own (not /usr/local, which a local group may
// be allowed to write, nor a folder of the user's PATH).
std::vector<std::filesystem::path> administratorToolFolders();
// `searchPath` without the system's own folders other than administratorToolFolders (the
// /usr/local folders, /sbin and /bin of ChildProcessRunner::systemSearchPath); any other
// folder (a test's fakes) is kept.
std::vector<std::filesystem::path> administratorSearchPath(const std::vector<std::filesystem::path>& searchPath);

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

// Replaces the whole environment with the helper's fixed one: the distribution's program
// folders as PATH, messages in plain English, no questions from package tools. Nothing of
// the caller's (ORMELIN_SYSTEM_ROOT, DPKG_ADMINDIR, APT_CONFIG, …) is left for the helper
// or the programs it starts to read.
void enterAdministratorEnvironment();

// The helper's work once its environment is fixed: plans the request (an action's name and
// its arguments) against `system`, and, when `granted` (root, started by pkexec), says the
// command started and runs its steps. Everything for the caller goes through `say`;
// returns the exit status.
int runAdministratorHelper(const std::vector<std::string>& request, const AdministratorSystem& system, bool granted,
                           const std::function<void(const std::string&)>& say);

}  // namespace ormelin::platform
