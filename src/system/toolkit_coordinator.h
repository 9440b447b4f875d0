#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QFuture>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include "platform/command_outcome.h"
#include "platform/environment.h"
#include "platform/housekeeping_command.h"
#include "platform/system_commands.h"
#include "system/tool_item.h"
#include "system/tool_status.h"

namespace ormelin::system {

// The state holder of the Toolkit screen, on the GUI thread: one run status per tool and
// the summary line of the last tool that finished. Different tools run at the same time; a
// tool that is running is not started again. The screen creates one each time it is shown.
class ToolkitCoordinator : public QObject {
    Q_OBJECT

public:
    // Carries out one housekeeping command and says how it ended. Called off the GUI thread.
    using Runner = std::function<platform::CommandOutcome(platform::HousekeepingCommand command)>;
    // Free plus inactive memory in bytes; 0 when it cannot be read. Called off the GUI thread.
    using FreeMemoryReading = std::function<std::int64_t()>;
    // A byte count as text in the formatter's memory style ("1 GB" for 1,073,741,824).
    using MemoryByteCountText = std::function<QString(std::int64_t bytes)>;
    // What every Trash folder holds: its measured entries and their allocated bytes; -1 for
    // both when it cannot be measured.
    struct TrashAmount {
        std::int64_t bytes = -1;
        std::int64_t items = -1;
        bool known() const { return bytes >= 0 && items >= 0; }
        friend bool operator==(const TrashAmount&, const TrashAmount&) = default;
    };
    // Measures every Trash folder. Called off the GUI thread.
    using TrashSizeReading = std::function<TrashAmount()>;
    // What one run of a tool came to.
    struct ToolOutcome {
        QString text;                      // the result text, once the command is done
        platform::CommandOutcome command;  // how the tool's command ended
    };

    // Runs the tools' commands through these commands and reads memory from their
    // environment's /proc.
    ToolkitCoordinator(platform::SystemCommands commands, MemoryByteCountText memoryText, QObject* parent = nullptr);
    ToolkitCoordinator(Runner runner, FreeMemoryReading freeMemory, MemoryByteCountText memoryText,
                       QObject* parent = nullptr);

    // The runner of the first constructor: SystemCommands::run of these commands.
    static Runner runnerFor(platform::SystemCommands commands);
    // Replaces how the tools' commands run (tests point it at fake programs); tools already
    // running finish with the runner they started with.
    void setRunner(Runner runner) { runner_ = std::move(runner); }
    // Replaces how the Trash is measured (by default: every Trash folder of the commands'
    // environment; unknown with the second constructor).
    void setTrashSizeReading(TrashSizeReading reading) { trashSize_ = std::move(reading); }
    // Measures what "Empty All Trashes" would delete, on the thread pool; unknown (-1) when
    // it cannot be measured.
    QFuture<TrashAmount> measureTrashSize() const;
    // Every Trash folder's measured contents in the environment, summed.
    static TrashAmount measureAllTrashes(const platform::Environment& environment);
    // Their bytes.
    static std::int64_t allTrashesSize(const platform::Environment& environment);
    // What "Empty All Trashes" says when every Trash was empty.
    static QString nothingInTheTrashText();

    // A tool without an entry has not been started since the coordinator was created.
    const std::map<ToolItem, ToolStatus>& status() const { return status_; }
    // The summary line of the last tool that finished: "<title>: <message>" or
    // "<title> failed: <description>" (the description of the command's outcome).
    const std::optional<QString>& lastMessage() const { return lastMessage_; }

    // Starts the tool unless it is running; returns at once.
    void run(ToolItem tool);
    // The tool found nothing to do before it was run (every Trash empty): it ends at once as
    // done with nothing changed, without running its command (nothing while it runs).
    void reportNothingToDo(ToolItem tool);

    // MemFree + Inactive of /proc/meminfo in bytes, 0 when it cannot be read.
    static std::int64_t freeMemoryBytes(const platform::Environment& environment);

signals:
    void statusChanged();

private:
    // Starts the tool's steps on a thread of its own (platform::commandThreads).
    QFuture<ToolOutcome> perform(ToolItem tool) const;
    // Waits for them and records the outcome.
    QCoro::Task<> finish(ToolItem tool, QFuture<ToolOutcome> work);

    Runner runner_;
    FreeMemoryReading freeMemory_;
    MemoryByteCountText memoryText_;
    TrashSizeReading trashSize_;
    std::map<ToolItem, ToolStatus> status_;
    std::optional<QString> lastMessage_;
};

}  // namespace ormelin::system
