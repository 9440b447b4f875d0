#include "system/maintenance_task_runner.h"

#include <exception>
#include <variant>

#include <malloc.h>

#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotimer.h>

#include "platform/apple_script.h"
#include "platform/command_threads.h"
#include "platform/event_loop_turn.h"
#include "platform/platform_error.h"
#include "platform/platform_words.h"

namespace ormelin::system {

namespace {

// AppleScript's number for a statement it cannot compile.
constexpr int appleScriptSyntaxError = -2741;

const std::string flushDNSCommand = "dscacheutil -flushcache; killall -HUP mDNSResponder";
const std::string reindexCommand = "/usr/bin/mdutil -E / >/dev/null 2>&1; /usr/bin/mdutil -i on /";
const std::string periodicCommand = "/usr/sbin/periodic daily weekly monthly";
const std::string diskutil = "/usr/sbin/diskutil";

}  // namespace

MaintenanceTaskRunner::MaintenanceTaskRunner(platform::SystemCommands commands) : commands_(std::move(commands)) {}

std::string MaintenanceTaskRunner::appleScriptSource(const std::string& commandLine)
{
    return platform::administratorShellScript(commandLine);
}

QString MaintenanceTaskRunner::verifyDiskSummary(const std::string& output)
{
    const auto lines = QString::fromUtf8(output).trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QStringLiteral("Volume verified.") : lines.last();
}

QString MaintenanceTaskRunner::run(MaintenanceTaskKind kind) const
{
    switch (kind) {
    case MaintenanceTaskKind::freeUpRAM:
        // Only this program's own unused memory goes back: the system's file caches stay.
        ::malloc_trim(0);
        return QStringLiteral("Returned Ormelin's unused memory to the system. To drop the system's file caches "
                              "too, use Free RAM in the Toolkit.");
    case MaintenanceTaskKind::flushDNSCache:
        runAdmin(flushDNSCommand);
        return QStringLiteral("DNS cache flushed.");
    case MaintenanceTaskKind::reindexSpotlight:
        // The translated command (updatedb) has finished when the runner returns.
        runAdmin(reindexCommand);
        return QStringLiteral("The ") + platform::platformWords().fileIndex + QStringLiteral(" was rebuilt.");
    case MaintenanceTaskKind::verifyDisk:
        return verifyDiskSummary(runUnprivileged(diskutil, {"verifyVolume", "/"}));
    case MaintenanceTaskKind::runPeriodicScripts:
        runAdmin(periodicCommand);
        return QStringLiteral("Daily, weekly, and monthly maintenance scripts completed.");
    }
    return {};
}

namespace {

using Outcome = std::variant<QString, std::exception_ptr>;

QCoro::Task<QString> awaitOutcome(QFuture<Outcome> future)
{
    // The outcome always arrives from the event loop, even when the work is already done,
    // so a caller never sees it inside the call that started the task.
    auto firstTurn = platform::nextEventLoopTurn();
    co_await firstTurn;
    const Outcome outcome = co_await future;
    if (const auto* error = std::get_if<std::exception_ptr>(&outcome))
        std::rethrow_exception(*error);
    co_return std::get<QString>(outcome);
}

}  // namespace

QCoro::Task<QString> MaintenanceTaskRunner::runAsync(MaintenanceTaskRunner runner, MaintenanceTaskKind kind)
{
    // Not a coroutine itself: the work is handed over here, and only the wait is one. A task
    // may wait on a password prompt: it gets a thread of its own, not one of the shared pool.
    return awaitOutcome(QtConcurrent::run(&platform::commandThreads(), [runner = std::move(runner), kind]() -> Outcome {
        try {
            return runner.run(kind);
        } catch (...) {
            return std::current_exception();
        }
    }));
}

void MaintenanceTaskRunner::runAdmin(const std::string& commandLine) const
{
    try {
        commands_.executeAppleScript(appleScriptSource(commandLine));
    } catch (const platform::PlatformError& error) {
        if (error.code() == appleScriptSyntaxError)
            throw platform::PlatformError(errorDomain, -1, "Failed to build AppleScript.");
        if (error.code() == -128)
            throw platform::PlatformError(errorDomain, -128, "Cancelled.");
        const std::string message = error.what();
        throw platform::PlatformError(errorDomain, error.code(), message.empty() ? "AppleScript error." : message);
    }
}

std::string MaintenanceTaskRunner::runUnprivileged(const std::string& launchPath,
                                                   const std::vector<std::string>& arguments) const
{
    const auto result = commands_.runProgram(launchPath, arguments);
    const auto output = result.text();
    if (result.exitStatus != 0) {
        throw platform::PlatformError(
            errorDomain, result.exitStatus,
            output.empty() ? launchPath + " exited with status " + std::to_string(result.exitStatus) : output);
    }
    return output;
}

}  // namespace ormelin::system
