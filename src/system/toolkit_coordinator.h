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
#include <QVariantMap>
#include <qcoro/qcorotask.h>

#include "platform/environment.h"
#include "platform/system_commands.h"
#include "system/tool_item.h"
#include "system/tool_status.h"

namespace ormelin::system {

// The state holder of the Toolkit screen, on the GUI thread: one run status per tool and
// the summary line of the last tool that finished. Different tools run at the same time; a
// tool that is running is not started again. The screen creates one each time it is shown.
class ToolkitCoordinator : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString lastMessage READ lastMessageText NOTIFY lastMessageChanged)
    Q_PROPERTY(bool hasLastMessage READ hasLastMessage NOTIFY lastMessageChanged)

public:
    // Runs a program to its end and returns its output; throws a std::exception whose
    // what() is the failure's description. Called off the GUI thread.
    using Runner = std::function<QString(const std::string& executable, const std::vector<std::string>& arguments)>;
    // Free plus inactive memory in bytes; 0 when it cannot be read. Called off the GUI thread.
    using FreeMemoryReading = std::function<std::int64_t()>;
    // A byte count as text in the formatter's memory style ("1 GB" for 1,073,741,824).
    using MemoryByteCountText = std::function<QString(std::int64_t bytes)>;

    // Runs the tools through ToolRunner over these commands and reads memory from their
    // environment's /proc.
    ToolkitCoordinator(platform::SystemCommands commands, MemoryByteCountText memoryText, QObject* parent = nullptr);
    ToolkitCoordinator(Runner runner, FreeMemoryReading freeMemory, MemoryByteCountText memoryText,
                       QObject* parent = nullptr);

    // A tool without an entry has not been started since the coordinator was created.
    const std::map<ToolItem, ToolStatus>& status() const { return status_; }
    // The summary line of the last tool that finished: "<title>: <message>" or
    // "<title> failed: <description>".
    const std::optional<QString>& lastMessage() const { return lastMessage_; }

    // Starts the tool unless it is running; returns at once.
    void run(ToolItem tool);
    // The same for the tool's raw value; unknown values are ignored.
    Q_INVOKABLE void run(const QString& tool);
    // {"kind": "idle" | "running" | "success" | "failure", "message": text} of a tool.
    Q_INVOKABLE QVariantMap statusOf(const QString& tool) const;

    // MemFree + Inactive of /proc/meminfo in bytes, 0 when it cannot be read.
    static std::int64_t freeMemoryBytes(const platform::Environment& environment);
    // do shell script "<command line, each " as \">" with administrator privileges
    static std::string administratorScript(const std::string& commandLine);

    QString lastMessageText() const { return lastMessage_.value_or(QString()); }
    bool hasLastMessage() const { return lastMessage_.has_value(); }

signals:
    void statusChanged();
    void lastMessageChanged();

private:
    struct ToolOutcome {
        QString text;  // the result text, or the error's description
        bool succeeded = false;
    };

    // Starts the tool's steps on a thread of its own (platform::commandThreads).
    QFuture<ToolOutcome> perform(ToolItem tool) const;
    // Waits for them and records the outcome.
    QCoro::Task<> finish(ToolItem tool, QFuture<ToolOutcome> work);

    Runner runner_;
    FreeMemoryReading freeMemory_;
    MemoryByteCountText memoryText_;
    std::map<ToolItem, ToolStatus> status_;
    std::optional<QString> lastMessage_;
};

}  // namespace ormelin::system
