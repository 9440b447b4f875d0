#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/environment.h"

namespace ormelin::platform {

// An application the current user is running: a process whose executable lies inside an
// application bundle (…/Name.app/Contents/MacOS/…).
struct RunningApplication {
    pid_t pid = 0;
    std::filesystem::path bundlePath;  // the .app folder
    std::string bundleIdentifier;      // CFBundleIdentifier of its Info.plist; may be empty
    std::string name;                  // CFBundleName, else the bundle's name without ".app"
};

// A process of the current user: the executable it runs and, when it runs in a Flatpak
// sandbox, the Flatpak application's id; when it runs a program from inside a mounted
// AppImage, that AppImage.
struct UserProcess {
    pid_t pid = 0;
    std::filesystem::path executable;  // as /proc/<pid>/exe shows it
    std::string flatpakId;             // empty outside a sandbox
    std::filesystem::path appImage;    // empty unless its executable lies in an AppImage's mount
};

// The processes of the environment's user whose executable can be read. The Flatpak id
// comes from the process's control group, else from the sandbox's /.flatpak-info. The
// AppImage is the one its environment names (APPIMAGE) when the executable lies below the
// mount the environment names with it (APPDIR).
std::vector<UserProcess> userProcesses(const Environment& environment);

// The AppImage a process's environment block (NUL-separated "NAME=value" entries) names for
// an executable: APPIMAGE when the executable lies below APPDIR; empty otherwise.
std::filesystem::path appImageOfProcess(std::string_view environmentBlock, const std::filesystem::path& executable);

// Lists the running applications from environment.procRoot. Processes of other users,
// processes that exit while being read and executables outside bundles are passed over.
std::vector<RunningApplication> runningApplications(const Environment& environment);

// The bundle identifiers of the running applications (those that have one).
std::vector<std::string> runningBundleIdentifiers(const Environment& environment);

// The executable file names of the user's processes (the last component of
// /proc/<pid>/exe), lower-cased (ASCII), each once, sorted. On Linux a program's cache
// folder is usually named after it, so this is what the cache scanner holds back folders by.
std::vector<std::string> runningProcessNames(const Environment& environment);

// Asks a process to quit (SIGTERM) or forces it (SIGKILL). False when it is gone or the
// signal cannot be sent.
bool terminateProcess(pid_t pid);
bool forceTerminateProcess(pid_t pid);
// True while the process exists and has not exited: a zombie (exited, not yet reaped by its
// parent) does not run. A process whose state cannot be read counts as running.
bool isProcessRunning(const Environment& environment, pid_t pid);

// The folders searched for applications: /Applications, /Applications/Utilities (under the
// system root) and ~/Applications.
std::vector<std::filesystem::path> applicationFolders(const Environment& environment);

// The first application bundle in the application folders whose CFBundleIdentifier equals
// the given identifier.
std::optional<std::filesystem::path> applicationForBundleIdentifier(const Environment& environment,
                                                                    const std::string& bundleIdentifier);

}  // namespace ormelin::platform
