#include "system/toolkit_coordinator.h"

#include <exception>

#include <QMetaObject>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include "platform/apple_script.h"
#include "platform/command_threads.h"
#include "platform/event_loop_turn.h"
#include "platform/platform_words.h"
#include "platform/log_categories.h"
#include "platform/proc_readers.h"
#include "platform/trash.h"
#include "system/tool_runner.h"

namespace ormelin::system {

namespace {

const std::string osascript = "/usr/bin/osascript";
const std::string qlmanage = "/usr/bin/qlmanage";

// Everything a tool's steps need, copied to the worker thread.
struct Steps {
    ToolkitCoordinator::Runner runner;
    ToolkitCoordinator::FreeMemoryReading freeMemory;
    ToolkitCoordinator::MemoryByteCountText memoryText;

    void asAdministrator(const std::string& commandLine) const
    {
        runner(osascript, {"-e", ToolkitCoordinator::administratorScript(commandLine)});
    }

    QString perform(ToolItem tool) const
    {
        switch (tool) {
        case ToolItem::freeRAM: {
            // The first reading comes before the password prompt.
            const std::int64_t before = freeMemory();
            asAdministrator("/usr/sbin/purge");
            const std::int64_t after = freeMemory();
            const std::int64_t freed = after - before;
            if (freed <= 0)
                return QStringLiteral("The system's file caches were dropped.");
            return QStringLiteral("Freed ") + memoryText(freed) + QStringLiteral(" of memory.");
        }
        case ToolItem::flushDNS:
            asAdministrator("/usr/bin/dscacheutil -flushcache && /usr/bin/killall -HUP mDNSResponder");
            return QStringLiteral("DNS cache flushed.");
        case ToolItem::reindexSpotlight:
            asAdministrator("/usr/bin/mdutil -E /");
            return QStringLiteral("The ") + platform::platformWords().fileIndex + QStringLiteral(" was rebuilt.");
        case ToolItem::emptyAllTrashes:
            runner(osascript, {"-e", "tell application \"Finder\" to empty trash"});
            return QStringLiteral("All trashes emptied.");
        case ToolItem::clearQuickLookCache:
            runner(qlmanage, {"-r", "cache"});
            runner(qlmanage, {"-r"});
            return QStringLiteral("The ") + platform::platformWords().thumbnailCache
                   + QStringLiteral(" was moved to the Trash. New thumbnails will be made as files are shown.");
        case ToolItem::runMaintenance:
            asAdministrator("/usr/sbin/periodic daily weekly monthly");
            return QStringLiteral("Maintenance scripts completed.");
        }
        return {};
    }
};

}  // namespace

ToolkitCoordinator::ToolkitCoordinator(platform::SystemCommands commands, MemoryByteCountText memoryText,
                                       QObject* parent)
    : ToolkitCoordinator(runnerFor(commands),
                         [environment = commands.translation().environment()] { return freeMemoryBytes(environment); },
                         std::move(memoryText), parent)
{
    trashSize_ = [environment = commands.translation().environment()] { return allTrashesSize(environment); };
}

ToolkitCoordinator::Runner ToolkitCoordinator::runnerFor(platform::SystemCommands commands)
{
    return [runner = ToolRunner(std::move(commands))](const std::string& executable,
                                                      const std::vector<std::string>& arguments) {
        return runner.run(executable, arguments);
    };
}

std::int64_t ToolkitCoordinator::allTrashesSize(const platform::Environment& environment)
{
    const platform::Trash trash(environment);
    std::int64_t total = 0;
    for (const auto& folder : trash.trashFolders())
        total += trash.contents(folder.path).sizeBytes();
    return total;
}

QFuture<std::int64_t> ToolkitCoordinator::measureTrashSize() const
{
    auto reading = trashSize_;
    return QtConcurrent::run([reading]() -> std::int64_t {
        try {
            return reading ? reading() : -1;
        } catch (...) {
            return -1;
        }
    });
}

ToolkitCoordinator::ToolkitCoordinator(Runner runner, FreeMemoryReading freeMemory, MemoryByteCountText memoryText,
                                       QObject* parent)
    : QObject(parent), runner_(std::move(runner)), freeMemory_(std::move(freeMemory)), memoryText_(std::move(memoryText))
{
}

std::string ToolkitCoordinator::administratorScript(const std::string& commandLine)
{
    return platform::administratorShellScript(commandLine);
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
    return sum > std::uint64_t(INT64_MAX) ? INT64_MAX : std::int64_t(sum);
}

void ToolkitCoordinator::run(ToolItem tool)
{
    auto entry = status_.find(tool);
    if (entry != status_.end() && entry->second.kind == ToolStatus::Kind::running)
        return;
    status_[tool] = ToolStatus::running();
    emit statusChanged();
    // The command starts now and runs to its end even if the screen releases the
    // coordinator; its outcome is recorded from the event loop, never inside run().
    auto work = perform(tool);
    QMetaObject::invokeMethod(
        this, [this, tool, work] { finish(tool, work); }, Qt::QueuedConnection);
}

void ToolkitCoordinator::run(const QString& tool)
{
    if (auto item = toolItemFromRawValue(tool.toStdString()))
        run(*item);
}

QVariantMap ToolkitCoordinator::statusOf(const QString& tool) const
{
    ToolStatus status;
    if (auto item = toolItemFromRawValue(tool.toStdString())) {
        if (auto entry = status_.find(*item); entry != status_.end())
            status = entry->second;
    }
    static const char* const kinds[] = {"success", "failure", "idle", "running"};
    return {{QStringLiteral("kind"), QString::fromLatin1(kinds[int(status.kind)])},
            {QStringLiteral("message"), status.message}};
}

QFuture<ToolkitCoordinator::ToolOutcome> ToolkitCoordinator::perform(ToolItem tool) const
{
    const Steps steps{runner_, freeMemory_, memoryText_};
    // A tool may wait on a password prompt: it gets a thread of its own.
    return QtConcurrent::run(&platform::commandThreads(), [steps, tool]() -> ToolOutcome {
        try {
            return ToolOutcome{steps.perform(tool), true};
        } catch (const std::exception& error) {
            return ToolOutcome{QString::fromUtf8(error.what()), false};
        } catch (...) {
            return ToolOutcome{QStringLiteral("The command failed."), false};
        }
    });
}

QCoro::Task<> ToolkitCoordinator::finish(ToolItem tool, QFuture<ToolOutcome> work)
{
    QPointer<ToolkitCoordinator> self(this);
    // The outcome always arrives from the event loop: the caller sees the tool running first.
    auto firstTurn = platform::nextEventLoopTurn();
    co_await firstTurn;
    const ToolOutcome outcome = co_await work;
    // The screen may have released the coordinator while the tool ran.
    if (!self)
        co_return;
    if (outcome.succeeded) {
        status_[tool] = ToolStatus::success(outcome.text);
        emit statusChanged();
        lastMessage_ = title(tool) + QStringLiteral(": ") + outcome.text;
    } else {
        status_[tool] = ToolStatus::failure(outcome.text);
        emit statusChanged();
        lastMessage_ = title(tool) + QStringLiteral(" failed: ") + outcome.text;
        qCWarning(systemLog).noquote() << *lastMessage_;
    }
    emit lastMessageChanged();
}

}  // namespace ormelin::system
