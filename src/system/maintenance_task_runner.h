#pragma once

#include <string>
#include <vector>

#include <QString>
#include <qcoro/qcorotask.h>

#include "platform/system_commands.h"
#include "system/maintenance_task_kind.h"

namespace ormelin::system {

// Carries out the Tune Up maintenance tasks: a memory relief inside this process, a disk
// check run as the user, and three shell command lines run with administrator rights
// through a "do shell script" AppleScript statement (the system's authentication prompt
// comes first). Holds no state besides the platform commands it runs through, so copies
// may run tasks at the same time.
//
// Failures are platform::PlatformError of domain "MaintenanceTaskRunner":
//   -1                 "Failed to build AppleScript." (the statement is not understood)
//   -128               "Cancelled." (the authentication prompt was dismissed)
//   the script's code  its message, or "AppleScript error."
//   the exit status    the disk check's output, or "<launch path> exited with status <n>"
// A program that cannot be started fails with the platform's own error instead.
class MaintenanceTaskRunner {
public:
    static constexpr const char* errorDomain = "MaintenanceTaskRunner";

    explicit MaintenanceTaskRunner(platform::SystemCommands commands = platform::SystemCommands::forProcess());

    // Blocking: run it off the GUI thread. Returns the text to show on success.
    QString run(MaintenanceTaskKind kind) const;

    // run() on a thread of its own (platform::commandThreads), awaited from the GUI thread;
    // the error is rethrown there.
    static QCoro::Task<QString> runAsync(MaintenanceTaskRunner runner, MaintenanceTaskKind kind);

    // Runs one shell command line with administrator rights.
    void runAdmin(const std::string& commandLine) const;
    // Runs a program as the current user; returns all it wrote to standard output and
    // standard error.
    std::string runUnprivileged(const std::string& launchPath, const std::vector<std::string>& arguments) const;

    // do shell script "<command line, each " as \">" with administrator privileges
    static std::string appleScriptSource(const std::string& commandLine);
    // The last non-blank line of the disk check's output, or "Volume verified.".
    static QString verifyDiskSummary(const std::string& output);

private:
    platform::SystemCommands commands_;
};

}  // namespace ormelin::system
