#include "system/maintenance_task_runner.h"

#include <exception>
#include <variant>

#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include "platform/command_threads.h"
#include "platform/event_loop_turn.h"
#include "platform/platform_error.h"
#include "platform/platform_words.h"

namespace ormelin::system {

MaintenanceTaskRunner::MaintenanceTaskRunner(platform::SystemCommands commands) : commands_(std::move(commands)) {}

QString MaintenanceTaskRunner::verifyDiskSummary(const std::string& output)
{
    const auto lines = QString::fromUtf8(output).trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QStringLiteral("Volume verified.") : lines.last();
}

QString MaintenanceTaskRunner::resultText(MaintenanceTaskKind kind, const std::string& output)
{
    switch (kind) {
    case MaintenanceTaskKind::freeUpRAM:
        // Only this program's own unused memory goes back: the system's file caches stay.
        return QStringLiteral("Returned Ormelin's unused memory to the system. To drop the system's file caches "
                              "too, use Free RAM in the Toolkit.");
    case MaintenanceTaskKind::flushDNSCache:
        return QStringLiteral("DNS cache flushed.");
    case MaintenanceTaskKind::reindexSpotlight:
        // The command (updatedb) has finished when it is done.
        return QStringLiteral("The ") + platform::platformWords().fileIndex + QStringLiteral(" was rebuilt.");
    case MaintenanceTaskKind::verifyDisk:
        return verifyDiskSummary(output);
    case MaintenanceTaskKind::runPeriodicScripts:
        return QStringLiteral("Daily, weekly, and monthly maintenance scripts completed.");
    }
    return {};
}

QString MaintenanceTaskRunner::run(MaintenanceTaskKind kind) const
{
    auto outcome = commands_.run(describe(kind).command);
    if (!outcome.succeeded())
        throw platform::CommandFailure(errorDomain, std::move(outcome));
    return resultText(kind, outcome.message);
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

}  // namespace ormelin::system
