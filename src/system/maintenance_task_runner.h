#pragma once

#include <string>

#include <QString>
#include <qcoro/qcorotask.h>

#include "platform/system_commands.h"
#include "system/maintenance_task_kind.h"

namespace ormelin::system {

// Carries out the Tune Up maintenance tasks: each task's housekeeping command (its row in
// maintenance_task_kind.h), run by the platform's commands as the Toolkit's tools are, and
// the text the task shows. Holds no state besides the platform commands, so copies may run
// tasks at the same time.
//
// A task that does not end done fails with platform::CommandFailure of domain
// "MaintenanceTaskRunner", which carries the outcome, and whose code and text are the
// outcome's (CommandOutcome::errorCode and description):
//   -128               "Cancelled." (the password prompt was dismissed)
//   127                no authentication agent runs (noAuthenticationAgentText), or the
//                      rights were refused: "Administrator rights were not granted.", pkexec's
//                      words, or "Administrator rights could not be obtained."
//   -1                 what this system lacks (no pkexec, no updatedb, no way to verify a disk)
//   the exit status    the command's own words, or "The command exited with a non-zero status."
class MaintenanceTaskRunner {
public:
    static constexpr const char* errorDomain = "MaintenanceTaskRunner";

    explicit MaintenanceTaskRunner(platform::SystemCommands commands = platform::SystemCommands::forProcess());

    // Blocking: run it off the GUI thread. Returns the text to show on success.
    QString run(MaintenanceTaskKind kind) const;

    // run() on a thread of its own (platform::commandThreads), awaited from the GUI thread;
    // the error is rethrown there.
    static QCoro::Task<QString> runAsync(MaintenanceTaskRunner runner, MaintenanceTaskKind kind);

    // The text a task shows once its command is done; `output` is what the command printed.
    static QString resultText(MaintenanceTaskKind kind, const std::string& output);
    // The last non-blank line of the disk check's output, or "Volume verified.".
    static QString verifyDiskSummary(const std::string& output);

private:
    platform::SystemCommands commands_;
};

}  // namespace ormelin::system
