/*
 * Coordinates the performance screen: a full inspection runs six scanner readings on worker
 * threads, awaits them on the coordinator's thread and publishes one snapshot through setState,
 * which later refreshes, quits and toggles then rewrite. The readings share the Scanners block
 * through a shared_ptr, so they may outlive the coordinator, while each coroutine keeps a QPointer
 * and returns without touching members once it is gone. Each refresh carries a ticket stamped with
 * the inspection epoch and a growing order, and mayWrite drops a result from an earlier inspection
 * or one overtaken by a later write to the same field. Memory, CPU and disk fractions accumulate
 * in capped histories.
 */
#include "system/performance_coordinator.h"

#include "platform/autostart_entries.h"
#include "platform/command_threads.h"
#include "platform/event_loop_turn.h"
#include "platform/main_app_login_item.h"
#include "platform/main_bundle.h"
#include "platform/proc_readers.h"
#include "system/cpu_stats_scanner.h"
#include "system/disk_stats_scanner.h"
#include "system/launch_agent_toggler.h"
#include "system/launch_agents_scanner.h"
#include "system/systemd_unit_toggler.h"
#include "system/login_items_scanner.h"
#include "system/maintenance_task_runner.h"
#include "system/memory_stats_scanner.h"
#include "system/process_scanner.h"
#include "system/process_terminator.h"
#include "platform/log_categories.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QMetaObject>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <mutex>

namespace ormelin::system {

// The six scanners, shared with the worker threads that run their readings, so a reading
// still running when the coordinator goes away finds them alive.
struct PerformanceCoordinator::Scanners {
    MemoryStatsScanner memory{QStringLiteral("Memory")};
    CPUStatsScanner cpu;
    DiskStatsScanner disk;
    ProcessScanner processes{QStringLiteral("Processes"), 25};
    LoginItemsScanner loginItems{QStringLiteral("Login Items")};
    LaunchAgentsScanner launchAgents{QStringLiteral("Launch Agents")};

    // Guards only hook: setReadingHook on the coordinator's thread and beforeReading on worker
    // threads both touch it.
    std::mutex hookMutex;
    ReadingHook hook;

    void beforeReading(std::string_view reading)
    {
        // Copied under the lock and called outside it, so a slow hook does not hold up other
        // readings, and a hook that calls setReadingHook does not try to lock a mutex its own
        // thread already holds.
        ReadingHook copy;
        {
            std::lock_guard lock(hookMutex);
            copy = hook;
        }
        if (copy)
            copy(reading);
    }
};

namespace {

// The result of one reading on a worker thread: a value, or the failure's description.
template <typename T>
struct ReadingOutcome {
    // startReading fills value on success; on failure value stays empty and error holds the
    // failure's text.
    std::optional<T> value;
    QString error;
};

// Runs one reading on the thread pool; exceptions become the outcome's error.
template <typename ScannersPointer, typename Read>
auto startReading(ScannersPointer scanners, std::string_view name, Read read)
{
    using T = std::invoke_result_t<Read&>;
    // Without a pool argument this runs on Qt's global thread pool. The lambda holds its own
    // scanners pointer, so the Scanners block lives until the reading ends even if the coordinator
    // is destroyed first; name must outlive the reading, which the string literals passed to it
    // do.
    return QtConcurrent::run([scanners = std::move(scanners), name,
                              read = std::move(read)]() mutable -> ReadingOutcome<T> {
        try {
            // The hook runs inside the try, so a hook that throws turns the reading into a failed
            // outcome.
            scanners->beforeReading(name);
            return ReadingOutcome<T>{read(), {}};
        } catch (const std::exception& e) {
            return ReadingOutcome<T>{std::nullopt, QString::fromUtf8(e.what())};
        } catch (...) {
            return ReadingOutcome<T>{std::nullopt, QStringLiteral("The reading failed.")};
        }
    });
}

double memoryFraction(const MemoryStats& memory)
{
    // A zero total gives 0 instead of dividing by zero; 6 GiB used of 16 GiB gives 0.375.
    return memory.totalBytes == 0 ? 0.0 : double(memory.usedBytes) / double(memory.totalBytes);
}

// As df's Use%: blocks reserved for the superuser count neither as used nor as free.
double diskFraction(const DiskStats& disk)
{
    // A zero total gives 0 without calling usedFraction.
    return disk.totalBytes == 0 ? 0.0 : disk.usedFraction();
}

PerformanceCoordinator::MaintenanceRunner defaultMaintenanceRunner()
{
    // Each call builds a fresh MaintenanceTaskRunner with the process's system commands and hands
    // it to runAsync, which runs the task on a command thread.
    return [](MaintenanceTaskKind kind) { return MaintenanceTaskRunner::runAsync(MaintenanceTaskRunner(), kind); };
}

}  // namespace

// Only the Scanners block is shared with worker threads; applicationExecutable_ is the program
// toggleLoginItem registers for launch at login.
PerformanceCoordinator::PerformanceCoordinator(platform::Environment environment, QObject* parent)
    : QObject(parent),
      environment_(std::move(environment)),
      scanners_(std::make_shared<Scanners>()),
      maintenanceRunner_(defaultMaintenanceRunner()),
      applicationExecutable_(platform::MainBundle::current().executablePath),
      systemctl_(environment_)
{
}

PerformanceCoordinator::~PerformanceCoordinator() = default;

std::optional<PerformanceSnapshot> PerformanceCoordinator::snapshot() const
{
    // Returns a copy, or nullopt whenever the current state holds no snapshot.
    if (const auto* snapshot = state_.snapshot())
        return *snapshot;
    return std::nullopt;
}

void PerformanceCoordinator::setSelectedSection(std::optional<PerformanceSection> section)
{
    // Emits only on a real change of the selection.
    if (selectedSection_ == section)
        return;
    selectedSection_ = section;
    emit selectedSectionChanged();
}

void PerformanceCoordinator::setSelectedSectionIndex(int index)
{
    // Indexes outside the range from processes to maintenance, such as -1, clear the selection
    // instead of forming an out-of-range enum value.
    if (index < int(PerformanceSection::processes) || index > int(PerformanceSection::maintenance))
        setSelectedSection(std::nullopt);
    else
        setSelectedSection(PerformanceSection(index));
}

void PerformanceCoordinator::setReadingHook(ReadingHook hook)
{
    std::lock_guard lock(scanners_->hookMutex);
    scanners_->hook = std::move(hook);
}

QString PerformanceCoordinator::progressStage() const
{
    const auto* progress = state_.progress();
    return progress ? progress->stage : QString();
}

double PerformanceCoordinator::progressFraction() const
{
    const auto* progress = state_.progress();
    return progress ? progress->fraction : 0.0;
}

QString PerformanceCoordinator::errorMessage() const
{
    const auto* message = state_.errorMessage();
    return message ? *message : QString();
}

void PerformanceCoordinator::setState(PerformanceState state)
{
    // Every state change goes through here: an error state is also logged, and stateChanged fires
    // even when the new state equals the old one.
    state_ = std::move(state);
    if (const QString* message = state_.errorMessage())
        qCWarning(systemLog).noquote() << *message;
    emit stateChanged();
}

// --- inspection ---

void PerformanceCoordinator::startScan()
{
    // A second call while an inspection runs is ignored; bumping inspectionEpoch_ makes mayWrite
    // refuse every refresh begun before this inspection.
    if (inspecting_)
        return;
    inspecting_ = true;
    ++inspectionEpoch_;
    setState(PerformanceState::scanning({.stage = QStringLiteral("Starting…"), .fraction = 0}));
    // The coroutine is not awaited: it runs up to its first suspension now and finishes later from
    // the event loop.
    runInspection();
}

QCoro::Task<> PerformanceCoordinator::runInspection()
{
    QPointer<PerformanceCoordinator> self(this);
    setState(PerformanceState::scanning({.stage = QStringLiteral("Reading memory…"), .fraction = 0.05}));

    const auto environment = environment_;
    const auto scanners = scanners_;
    // All six start before any is awaited, so the inspection lasts as long as the slowest.
    auto memory = startReading(scanners, "memory", [scanners, environment] { return scanners->memory.scan(environment); });
    auto cpu = startReading(scanners, "cpu", [scanners, environment] { return scanners->cpu.sample(environment); });
    auto disk = startReading(scanners, "disk", [scanners, environment] { return scanners->disk.scan(environment, environment.home); });
    auto processes = startReading(scanners, "processes", [scanners, environment] { return scanners->processes.scan(environment); });
    auto loginItems = startReading(scanners, "loginItems", [scanners, environment] { return scanners->loginItems.scan(environment); });
    auto launchAgents = startReading(scanners, "launchAgents", [scanners, environment] { return scanners->launchAgents.scan(environment); });

    // The snapshot always arrives from the event loop, never inside the call that started
    // the inspection, even when every reading is done before it is awaited.
    auto firstTurn = platform::nextEventLoopTurn();
    co_await firstTurn;
    // Awaiting in this order does not serialise the work; a reading that finished early is simply
    // collected when its turn comes.
    auto memoryResult = co_await memory;
    auto cpuResult = co_await cpu;
    auto diskResult = co_await disk;
    auto processesResult = co_await processes;
    auto loginItemsResult = co_await loginItems;
    auto launchAgentsResult = co_await launchAgents;
    // Nothing below may touch members once the coordinator is gone; the readings themselves
    // already kept Scanners alive.
    if (!self)
        co_return;

    // The error reported is that of the first failing reading in the order above.
    for (const QString* error : {&memoryResult.error, &cpuResult.error, &diskResult.error, &processesResult.error,
                                 &loginItemsResult.error, &launchAgentsResult.error}) {
        if (!error->isNull()) {
            // inspecting_ is cleared on both exits, so startScan can run again after a failed
            // inspection.
            inspecting_ = false;
            setState(PerformanceState::error(*error));
            co_return;
        }
    }

    // Every value is present here: an outcome without a value carried an error and returned above.
    PerformanceSnapshot snapshot{.memory = *memoryResult.value,
                                 .cpu = *cpuResult.value,
                                 .disk = *diskResult.value,
                                 .topProcesses = std::move(*processesResult.value),
                                 .loginItems = std::move(*loginItemsResult.value),
                                 .launchAgents = std::move(*launchAgentsResult.value),
                                 .capturedAt = environment_.now()};
    // The first history sample of an inspection comes from the same snapshot that is about to be
    // shown.
    appendHistory(memoryFraction(snapshot.memory), snapshot.cpu.usage, diskFraction(snapshot.disk));
    inspecting_ = false;
    setState(PerformanceState::ready(std::move(snapshot)));
}

void PerformanceCoordinator::appendHistory(double memory, double cpu, double disk)
{
    // A negative capacity counts as 0. Each history gains the sample, then loses its oldest
    // entries down to capacity: with capacity 3 and 4 entries one is erased from the front, and
    // with capacity 0 each sample is dropped at once.
    const std::size_t capacity = std::size_t(std::max(historyCapacity_, 0));
    for (auto [history, sample] : {std::pair{&memoryHistory_, memory}, {&cpuHistory_, cpu}, {&diskHistory_, disk}}) {
        history->push_back(sample);
        if (history->size() > capacity)
            history->erase(history->begin(), history->begin() + std::ptrdiff_t(history->size() - capacity));
    }
    emit historyChanged();
}

// --- refreshes ---

PerformanceCoordinator::RefreshTicket PerformanceCoordinator::beginRefresh(Field field)
{
    // The order grows with every ticket across all fields, so a refresh begun later always
    // outranks an earlier one of the same field.
    return RefreshTicket{.field = field, .epoch = inspectionEpoch_, .order = ++nextTicket_};
}

bool PerformanceCoordinator::mayWrite(const RefreshTicket& ticket) const
{
    // Refused when no snapshot is shown or an inspection began since the ticket. Otherwise allowed
    // unless a higher order of the same field was written: if a live refresh took order 4 for
    // processes and a later quit took 7, and 7 writes first, the list read under 4 is dropped.
    if (!state_.isReady() || ticket.epoch != inspectionEpoch_)
        return false;
    auto written = writtenOrder_.find(ticket.field);
    return written == writtenOrder_.end() || ticket.order > written->second;
}

void PerformanceCoordinator::markWritten(const RefreshTicket& ticket)
{
    writtenOrder_[ticket.field] = ticket.order;
}

QCoro::Task<> PerformanceCoordinator::refreshLiveStats()
{
    // Skipped unless a snapshot is shown: live figures are merged into one, never used to build
    // one.
    if (!state_.isReady())
        co_return;
    QPointer<PerformanceCoordinator> self(this);
    // Begun back to back, so the processes ticket outranks the live one by one, and a quit begun
    // after this call outranks both.
    const auto ticket = beginRefresh(Field::live);
    // The process list is read with the figures, so it stays current while it is shown: a
    // process that ended leaves it, a new heavy one enters it. It is written only when no
    // re-reading of the list that began later (after a quit) has written already.
    const auto processesTicket = beginRefresh(Field::processes);

    const auto environment = environment_;
    const auto scanners = scanners_;
    auto memory = startReading(scanners, "memory", [scanners, environment] { return scanners->memory.scan(environment); });
    auto cpu = startReading(scanners, "cpu", [scanners, environment] { return scanners->cpu.sample(environment); });
    auto disk = startReading(scanners, "disk", [scanners, environment] { return scanners->disk.scan(environment, environment.home); });
    auto processes = startReading(scanners, "processes", [scanners, environment] { return scanners->processes.scan(environment); });
    auto memoryResult = co_await memory;
    auto cpuResult = co_await cpu;
    auto diskResult = co_await disk;
    auto processesResult = co_await processes;
    // The live ticket gates the whole merge: a stale or overtaken live refresh writes nothing, not
    // even figures that were read fine.
    if (!self || !mayWrite(ticket))
        co_return;

    // Written into the snapshot shown now, so a list refresh that landed meanwhile stays.
    PerformanceSnapshot snapshot = *state_.snapshot();
    // A failed reading leaves its figure as it was; a live refresh never switches the screen to
    // the error state.
    if (memoryResult.value)
        snapshot.memory = *memoryResult.value;
    if (cpuResult.value)
        snapshot.cpu = *cpuResult.value;
    if (diskResult.value)
        snapshot.disk = *diskResult.value;
    if (processesResult.value && mayWrite(processesTicket)) {
        snapshot.topProcesses = std::move(*processesResult.value);
        markWritten(processesTicket);
    }
    markWritten(ticket);
    // One history sample per merged refresh, taken from the merged snapshot, so a failed reading
    // repeats the previous figure.
    appendHistory(memoryFraction(snapshot.memory), snapshot.cpu.usage, diskFraction(snapshot.disk));
    setState(PerformanceState::ready(std::move(snapshot)));
}

QCoro::Task<> PerformanceCoordinator::refreshList(Field field)
{
    if (!state_.isReady())
        co_return;
    QPointer<PerformanceCoordinator> self(this);
    const auto ticket = beginRefresh(field);

    using Apply = std::function<void(PerformanceSnapshot&)>;
    const auto environment = environment_;
    const auto scanners = scanners_;
    // Field::live has no list of its own; like launchAgents it names and reads the launch agents.
    const char* name = field == Field::processes ? "processes" : field == Field::loginItems ? "loginItems" : "launchAgents";
    // The worker returns a function that writes the list into a snapshot, so the coordinator's
    // thread applies it to whatever snapshot is current when the reading ends.
    auto reading = startReading(scanners, name, [scanners, environment, field]() -> Apply {
        switch (field) {
        case Field::processes:
            return [list = scanners->processes.scan(environment)](PerformanceSnapshot& s) { s.topProcesses = list; };
        case Field::loginItems:
            return [list = scanners->loginItems.scan(environment)](PerformanceSnapshot& s) { s.loginItems = list; };
        case Field::launchAgents:
        case Field::live:
            break;
        }
        return [list = scanners->launchAgents.scan(environment)](PerformanceSnapshot& s) { s.launchAgents = list; };
    });
    auto result = co_await reading;
    // A failed list reading is dropped without a message and the shown list stays.
    if (!self || !result.value || !mayWrite(ticket))
        co_return;

    PerformanceSnapshot snapshot = *state_.snapshot();
    (*result.value)(snapshot);
    markWritten(ticket);
    setState(PerformanceState::ready(std::move(snapshot)));
}

QCoro::Task<> PerformanceCoordinator::refreshLoginItemsAndLaunchAgents()
{
    QPointer<PerformanceCoordinator> self(this);
    // Run one after the other, the first list written before the second is read; switching a
    // launch agent can change both lists, since login items include agents that run at load.
    co_await refreshList(Field::loginItems);
    if (!self)
        co_return;
    co_await refreshList(Field::launchAgents);
}

// The null check here only avoids queueing on a destroyed object; the queued lambda checks again
// because the coordinator may go in between.
void PerformanceCoordinator::liveRefreshTick(QPointer<PerformanceCoordinator> coordinator)
{
    if (!coordinator)
        return;
    // Runs from the event loop, and only if the coordinator still exists by then.
    QMetaObject::invokeMethod(
        coordinator.data(), [coordinator] { if (coordinator) coordinator->refreshLiveStats(); }, Qt::QueuedConnection);
}

QCoro::Task<> PerformanceCoordinator::refreshLiveStatsAfterDelay(QPointer<PerformanceCoordinator> coordinator)
{
    if (!coordinator)
        co_return;
    // Read before sleeping, since the coordinator may be gone when the sleep ends; the pointer is
    // checked again after it.
    const auto delay = coordinator->reliefRefreshDelay_;
    co_await QCoro::sleepFor(delay);
    if (!coordinator)
        co_return;
    coordinator->refreshLiveStats();
}

// --- actions ---

QCoro::Task<std::optional<QString>> PerformanceCoordinator::quitProcess(pid_t pid, bool force)
{
    // The start time read with the list shown: an id whose process has ended may already
    // belong to another process, which must not get the signal.
    std::optional<std::uint64_t> listedStart;
    // If the pid is not in the shown list, listedStart stays empty and the start-time check is
    // skipped; a pid listed twice takes the last entry's start time.
    if (const auto* snapshot = state_.snapshot()) {
        for (const auto& process : snapshot->topProcesses) {
            if (process.id == pid)
                listedStart = process.startTime;
        }
    }
    // Example: the list showed pid 812 with start time 5000; if a different value is read now, no
    // signal is sent, the list is re-read and the not-found text is returned.
    if (listedStart && platform::readProcessStartTime(environment_, pid) != listedStart) {
        QString gone = QString::fromUtf8(ProcessTerminatorError::processNotFound().what());
        qCWarning(systemLog).noquote() << "Could not quit process" << pid << ":" << gone;
        co_await refreshList(Field::processes);
        co_return gone;
    }

    try {
        // force and signalSender_ pass straight to ProcessTerminator, whose exception carries the
        // text returned below.
        ProcessTerminator::terminate(pid, force, signalSender_);
    } catch (const std::exception& e) {
        // While a snapshot is shown the list stays as it was; the caller shows the failure.
        QString failure = QString::fromUtf8(e.what());
        qCWarning(systemLog).noquote() << "Could not quit process" << pid << ":" << failure;
        // Without a shown snapshot there is no list to keep, so the failure becomes the screen's
        // error state.
        if (!state_.isReady())
            setState(PerformanceState::error(failure));
        co_return failure;
    }
    // Awaited, so the caller gets its result only after the re-read list is written or dropped.
    co_await refreshList(Field::processes);
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> PerformanceCoordinator::toggleLaunchAgent(LaunchAgentItem item)
{
    std::optional<QString> failure;
    // File-based launchd items are switched on this thread; a systemd unit goes to a command
    // thread below, where its toggle works through systemctl_.
    if (!item.isSystemdUnit) {
        try {
            if (item.isDisabled)
                LaunchAgentToggler::enable(item.plistURL);
            else
                LaunchAgentToggler::disable(item.plistURL);
        } catch (const std::exception& e) {
            // The list is re-read all the same and shows the file as it is.
            failure = QString::fromUtf8(e.what());
            qCWarning(systemLog).noquote() << "Could not switch" << item.label << ":" << *failure;
        }
        // Started but not awaited: the failure is returned at once and the list is written when
        // its reading ends.
        refreshList(Field::launchAgents);
        co_return failure;
    }

    QPointer<PerformanceCoordinator> self(this);
    auto switched = QtConcurrent::run(&platform::commandThreads(),
                                      [systemctl = systemctl_, environment = environment_, item]() -> std::optional<QString> {
                                          try {
                                              SystemdUnitToggler::toggle(systemctl, environment, item);
                                              return std::nullopt;
                                          } catch (const std::exception& e) {
                                              return QString::fromUtf8(e.what());
                                          }
                                      });
    failure = co_await switched;
    if (failure)
        qCWarning(systemLog).noquote() << "Could not switch" << item.label << ":" << *failure;
    // The failure still reaches the caller when the coordinator has gone; only the re-read is
    // skipped.
    if (!self)
        co_return failure;
    // The list is re-read either way and shows the unit as its links say.
    auto refreshing = self->refreshList(Field::launchAgents);
    co_await refreshing;
    co_return failure;
}

bool PerformanceCoordinator::canToggleLoginItem(const LoginItem& item) const
{
    // The checks follow the same order as toggleLoginItem, so true here means that method has a
    // branch that acts on the item.
    const QString own = LoginItemsScanner::applicationIdentifier(scanners_->loginItems.application());
    if (item.kind == LoginItem::Kind::app && item.id == own)
        return true;
    if (item.isAutostartEntry)
        return item.source.has_value();
    switch (item.kind) {
    case LoginItem::Kind::app:
        return false;
    case LoginItem::Kind::launchAgent:
        return item.source.has_value();
    case LoginItem::Kind::helper:
    case LoginItem::Kind::daemon:
        break;
    }
    return false;
}

void PerformanceCoordinator::toggleLoginItem(const LoginItem& item)
{
    const QString own = LoginItemsScanner::applicationIdentifier(scanners_->loginItems.application());
    if (item.kind == LoginItem::Kind::app && item.id == own) {
        try {
            platform::MainAppLoginItem service(environment_, own.toStdString());
            // isEnabled is the state shown, so the call inverts it: enabled unregisters, disabled
            // registers the running executable under the item's name.
            if (item.isEnabled)
                service.unregisterItem();
            else
                service.registerItem(applicationExecutable_, item.name.toStdString());
        } catch (const std::exception& e) {
            // The list is re-read all the same and shows the registration as it is.
            qCWarning(systemLog).noquote() << "Could not switch launch at login:" << e.what();
        }
        refreshList(Field::loginItems);
        return;
    }
    if (item.isAutostartEntry) {
        if (!item.source)
            return;
        try {
            // The entry is set to the opposite of the state shown.
            platform::setAutostartEntryEnabled(environment_, *item.source, !item.isEnabled);
        } catch (const std::exception& e) {
            // The list is re-read all the same and shows the entry as it is.
            qCWarning(systemLog).noquote() << "Could not switch the login item" << item.name << ":" << e.what();
        }
        refreshList(Field::loginItems);
        return;
    }
    if (item.kind == LoginItem::Kind::launchAgent) {
        if (!item.source)
            return;
        try {
            if (item.isEnabled)
                LaunchAgentToggler::disable(*item.source);
            else
                LaunchAgentToggler::enable(*item.source);
        } catch (const std::exception& e) {
            qCWarning(systemLog).noquote() << "Could not switch the login item" << item.name << ":" << e.what();
        }
        // Both lists are re-read, since the agent also appears among the launch agents.
        refreshLoginItemsAndLaunchAgents();
    }
}

void PerformanceCoordinator::runMaintenance(MaintenanceTaskKind kind)
{
    // Marked running and announced before the work starts, so the screen shows the task as running
    // even if the runner fails at once.
    maintenanceStatus_[kind] = MaintenanceTaskStatus::running();
    emit maintenanceStatusChanged();
    performMaintenance(kind);
}

QCoro::Task<> PerformanceCoordinator::performMaintenance(MaintenanceTaskKind kind)
{
    QPointer<PerformanceCoordinator> self(this);
    // Copied so the coroutine keeps its runner even if maintenanceRunner_ is replaced or the
    // coordinator is destroyed while it waits.
    auto runner = maintenanceRunner_;
    std::optional<QString> message;
    // How the task's command ended, read from the typed failure; any other exception is a
    // failure of the task's own work.
    std::optional<MaintenanceTaskStatus> failure;
    try {
        // CommandFailure is caught first so its outcome, with the command's code, reaches the
        // status; any other exception gets code -1 through failure(QString).
        message = co_await runner(kind);
    } catch (const platform::CommandFailure& e) {
        failure = MaintenanceTaskStatus::failure(e.outcome());
    } catch (const std::exception& e) {
        failure = MaintenanceTaskStatus::failure(QString::fromUtf8(e.what()));
    } catch (...) {
        failure = MaintenanceTaskStatus::failure(QStringLiteral("The task failed."));
    }
    if (!self)
        co_return;
    // After the try exactly one of message and failure is set, so failure holds a status whenever
    // message is empty.
    if (!message)
        qCWarning(systemLog).noquote() << "Maintenance task" << QString::fromUtf8(rawValue(kind).data(), qsizetype(rawValue(kind).size())) << "failed:" << failure->message;
    maintenanceStatus_[kind] = message ? MaintenanceTaskStatus::success(*message) : *failure;
    emit maintenanceStatusChanged();

    // After freeing memory the figures are read again once reliefRefreshDelay_ has passed, so the
    // screen shows the memory returned; the pointer is rechecked after the sleep.
    if (message && kind == MaintenanceTaskKind::freeUpRAM) {
        co_await QCoro::sleepFor(reliefRefreshDelay_);
        if (!self)
            co_return;
        refreshLiveStats();
    }
}

}  // namespace ormelin::system
