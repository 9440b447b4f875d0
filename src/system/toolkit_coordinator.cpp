/*
 * Runs Toolkit tools on worker threads and keeps a per-tool status that screens follow through
 * statusChanged. run() marks a tool running and starts perform() on the command thread pool with
 * copies of the runner, memory reader and text formatter. It then queues finish(), a coroutine
 * that waits one event-loop turn and then the worker's future before recording success or failure
 * and the last summary message. A QPointer guard lets the command outlive the coordinator. Trash
 * measurement runs separately on QtConcurrent's global pool and reports zero on any exception.
 */
#include "system/toolkit_coordinator.h"

#include <exception>

#include <QMetaObject>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include "platform/command_threads.h"
#include "platform/event_loop_turn.h"
#include "platform/platform_words.h"
#include "platform/log_categories.h"
#include "platform/proc_readers.h"
#include "platform/trash.h"

namespace ormelin::system {

namespace {

// Everything a tool's steps need, copied to the worker thread.
struct Steps {
    // Copies of the coordinator's callables, so the worker never reads coordinator members.
    ToolkitCoordinator::Runner runner;
    ToolkitCoordinator::FreeMemoryReading freeMemory;
    ToolkitCoordinator::MemoryByteCountText memoryText;

    // The text a tool shows once its command is done; freed: the memory that came free.
    QString resultText(ToolItem tool, std::int64_t freed, const platform::CommandOutcome& outcome) const
    {
        switch (tool) {
        case ToolItem::freeRAM:
            // Free memory can drop during the run, so a zero or negative difference gives the
            // plain text without an amount.
            if (freed <= 0)
                return QStringLiteral("The system's file caches were dropped.");
            return QStringLiteral("Freed ") + memoryText(freed) + QStringLiteral(" of memory.");
        case ToolItem::flushDNS:
            return QStringLiteral("DNS cache flushed.");
        case ToolItem::reindexSpotlight:
            return QStringLiteral("The ") + platform::platformWords().fileIndex + QStringLiteral(" was rebuilt.");
        case ToolItem::emptyAllTrashes:
            if (outcome.nothingToDo)
                return ToolkitCoordinator::nothingInTheTrashText();
            return QStringLiteral("All trashes emptied.");
        case ToolItem::clearQuickLookCache:
            if (outcome.nothingToDo)
                return QStringLiteral("There was no ") + platform::platformWords().thumbnailCache
                       + QStringLiteral(" to clear.");
            return QStringLiteral("The ") + platform::platformWords().thumbnailCache
                   + QStringLiteral(" was moved to the Trash. New thumbnails will be made as files are shown.");
        case ToolItem::runMaintenance:
            return QStringLiteral("Maintenance scripts completed.");
        }
        return {};
    }

    ToolkitCoordinator::ToolOutcome perform(ToolItem tool) const
    {
        const auto& descriptor = describe(tool);
        // The first reading comes before the password prompt.
        const std::int64_t before = descriptor.measuresFreedMemory ? freeMemory() : 0;
        auto outcome = runner(descriptor.command);
        // A failed command returns no text, and its outcome carries the reason.
        if (!outcome.succeeded())
            return {{}, std::move(outcome)};
        // Example: 2,000,000,000 bytes free before and 2,500,000,000 after gives freed =
        // 500,000,000.
        const std::int64_t freed = descriptor.measuresFreedMemory ? freeMemory() - before : 0;
        auto text = resultText(tool, freed, outcome);
        return {std::move(text), std::move(outcome)};
    }
};

}  // namespace

ToolkitCoordinator::ToolkitCoordinator(platform::SystemCommands commands, MemoryByteCountText memoryText,
                                       QObject* parent)
    : ToolkitCoordinator(runnerFor(commands),
                         [environment = commands.environment()] { return freeMemoryBytes(environment); },
                         std::move(memoryText), parent)
{
    // The delegated constructor does not set trashSize_, so this one adds the measurement over the
    // same environment.
    trashSize_ = [environment = commands.environment()] { return measureAllTrashes(environment); };
}

ToolkitCoordinator::Runner ToolkitCoordinator::runnerFor(platform::SystemCommands commands)
{
    // The commands are moved into the lambda, and each copy of the Runner carries its own
    // SystemCommands.
    return [commands = std::move(commands)](platform::HousekeepingCommand command) { return commands.run(command); };
}

ToolkitCoordinator::TrashAmount ToolkitCoordinator::measureAllTrashes(const platform::Environment& environment)
{
    const platform::Trash trash(environment);
    TrashAmount total{.bytes = 0, .items = 0};
    // Sizes and item counts are summed over every trash folder the Trash type reports.
    for (const auto& folder : trash.trashFolders()) {
        const auto contents = trash.contents(folder.path);
        total.bytes += contents.sizeBytes();
        total.items += contents.itemCount();
    }
    return total;
}

std::int64_t ToolkitCoordinator::allTrashesSize(const platform::Environment& environment)
{
    return measureAllTrashes(environment).bytes;
}

QString ToolkitCoordinator::nothingInTheTrashText()
{
    return QStringLiteral("Every Trash was empty already: nothing was deleted.");
}

QFuture<ToolkitCoordinator::TrashAmount> ToolkitCoordinator::measureTrashSize() const
{
    // The callable is copied so the worker does not read the member after the coordinator is gone.
    auto reading = trashSize_;
    return QtConcurrent::run([reading]() -> TrashAmount {
        try {
            return reading ? reading() : TrashAmount{};
        } catch (...) {
            return TrashAmount{};
        }
    });
}

void ToolkitCoordinator::reportNothingToDo(ToolItem tool)
{
    auto entry = status_.find(tool);
    // A running tool keeps its status, because its result will come from finish().
    if (entry != status_.end() && entry->second.kind == ToolStatus::Kind::running)
        return;
    // Only emptying the trash gets a text. Other tools record an empty message, so lastMessage_
    // ends with ": ".
    const QString text = tool == ToolItem::emptyAllTrashes ? nothingInTheTrashText() : QString();
    status_[tool] = ToolStatus::success(text, 0, /*nothingToDo=*/true);
    lastMessage_ = title(tool) + QStringLiteral(": ") + text;
    emit statusChanged();
}

ToolkitCoordinator::ToolkitCoordinator(Runner runner, FreeMemoryReading freeMemory, MemoryByteCountText memoryText,
                                       QObject* parent)
    : QObject(parent), runner_(std::move(runner)), freeMemory_(std::move(freeMemory)), memoryText_(std::move(memoryText))
{
}

std::int64_t ToolkitCoordinator::freeMemoryBytes(const platform::Environment& environment)
{
    const auto values = platform::readMeminfo(environment);
    if (!values)
        return 0;
    const auto free = values->find("MemFree");
    const auto inactive = values->find("Inactive");
    if (free == values->end() || inactive == values->end())
        return 0;
    const auto sum = free->second + inactive->second;
    // The sum of the two unsigned counts saturates at INT64_MAX.
    return sum > std::uint64_t(INT64_MAX) ? INT64_MAX : std::int64_t(sum);
}

void ToolkitCoordinator::run(ToolItem tool)
{
    auto entry = status_.find(tool);
    // A second run while the tool is still running is ignored.
    if (entry != status_.end() && entry->second.kind == ToolStatus::Kind::running)
        return;
    status_[tool] = ToolStatus::running();
    emit statusChanged();
    // The command starts now and runs to its end even if the screen releases the
    // coordinator; its outcome is recorded from the event loop, never inside run().
    auto work = perform(tool);
    // With this as the context, the queued call is dropped if the coordinator is destroyed first,
    // while the worker still runs to its end.
    QMetaObject::invokeMethod(
        this, [this, tool, work] { finish(tool, work); }, Qt::QueuedConnection);
}

QFuture<ToolkitCoordinator::ToolOutcome> ToolkitCoordinator::perform(ToolItem tool) const
{
    const Steps steps{runner_, freeMemory_, memoryText_};
    // A tool may wait on a password prompt: it gets a thread of its own.
    return QtConcurrent::run(&platform::commandThreads(), [steps, tool]() -> ToolOutcome {
        try {
            return steps.perform(tool);
        } catch (const std::exception& error) {
            // Exceptions become a failed outcome with code -1, so the future always carries a
            // result.
            return ToolOutcome{{}, platform::CommandOutcome::failed(-1, error.what())};
        } catch (...) {
            return ToolOutcome{{}, platform::CommandOutcome::failed(-1, "The command failed.")};
        }
    });
}

QCoro::Task<> ToolkitCoordinator::finish(ToolItem tool, QFuture<ToolOutcome> work)
{
    // Taken before the first suspension, because the coordinator may be destroyed while the
    // coroutine waits.
    QPointer<ToolkitCoordinator> self(this);
    // The outcome always arrives from the event loop: the caller sees the tool running first.
    auto firstTurn = platform::nextEventLoopTurn();
    co_await firstTurn;
    // Waiting on the future suspends the coroutine without blocking the GUI thread.
    const ToolOutcome outcome = co_await work;
    // The screen may have released the coordinator while the tool ran.
    if (!self)
        co_return;
    if (outcome.command.succeeded()) {
        // A success keeps the deleted bytes and the nothing-to-do flag from the command outcome.
        status_[tool] = ToolStatus::success(outcome.text, outcome.command.deletedBytes, outcome.command.nothingToDo);
        emit statusChanged();
        lastMessage_ = title(tool) + QStringLiteral(": ") + outcome.text;
    } else {
        // A failure takes its message from the outcome's description, and the summary is then
        // logged as a warning.
        status_[tool] = ToolStatus::failure(outcome.command);
        emit statusChanged();
        lastMessage_ = title(tool) + QStringLiteral(" failed: ") + status_[tool].message;
        qCWarning(systemLog).noquote() << *lastMessage_;
    }
}

}  // namespace ormelin::system
