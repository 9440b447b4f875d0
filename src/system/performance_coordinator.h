#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "platform/environment.h"
#include "platform/systemctl.h"
#include "system/launch_agent_item.h"
#include "system/login_item.h"
#include "system/maintenance_task_kind.h"
#include "system/maintenance_task_status.h"
#include "system/performance_snapshot.h"
#include "system/performance_state.h"
#include "system/process_terminator.h"

namespace ormelin::system {

class CPUStatsScanner;
class DiskStatsScanner;
class LaunchAgentsScanner;
class LoginItemsScanner;
class MemoryStatsScanner;
class ProcessScanner;

// The state holder of the Tune Up module, on the GUI thread. It inspects the machine (six
// readings run together on worker threads), keeps the result fresh with live refreshes of
// memory, CPU, disk and the process list while a snapshot is shown, records the last samples of those three
// for sparklines, quits processes, switches launch agents and login items, and runs the
// maintenance tasks with a status per task.
//
// A refresh that lands after an inspection started, or after a newer refresh of the same
// figures, is dropped instead of writing its older copy over the newer state.
class PerformanceCoordinator : public QObject {
    Q_OBJECT

public:
    // The Tune Up section on screen; none means the overview.
    enum class PerformanceSection { processes, loginItems, launchAgents, maintenance };
    Q_ENUM(PerformanceSection)

    // Carries out one maintenance task and returns the text to show; throws a
    // std::exception whose what() is the failure's description.
    using MaintenanceRunner = std::function<QCoro::Task<QString>(MaintenanceTaskKind)>;
    // Called on the worker thread right before each reading starts, with the reading's name
    // ("memory", "cpu", "disk", "processes", "loginItems", "launchAgents"). A test seam:
    // tests block here to hold a reading back.
    using ReadingHook = std::function<void(std::string_view reading)>;

    explicit PerformanceCoordinator(platform::Environment environment, QObject* parent = nullptr);
    ~PerformanceCoordinator() override;

    // --- observable state ---
    const PerformanceState& state() const { return state_; }
    // The snapshot of a ready state; none in every other state.
    std::optional<PerformanceSnapshot> snapshot() const;
    std::optional<PerformanceSection> selectedSection() const { return selectedSection_; }
    void setSelectedSection(std::optional<PerformanceSection> section);
    // The result of the last run of each task; a kind without an entry has not been run.
    const std::map<MaintenanceTaskKind, MaintenanceTaskStatus>& maintenanceStatus() const { return maintenanceStatus_; }
    // Oldest first, at most historyCapacity() samples each, always of equal length.
    const std::vector<double>& memoryHistory() const { return memoryHistory_; }
    const std::vector<double>& cpuHistory() const { return cpuHistory_; }
    const std::vector<double>& diskHistory() const { return diskHistory_; }
    int historyCapacity() const { return historyCapacity_; }
    // True exactly while an inspection runs.
    bool isInspecting() const { return inspecting_; }

    // --- operations ---
    // Starts an inspection unless one runs; returns at once.
    void startScan();
    // Asks a process to quit (force: kill it). A process of the list shown is first checked
    // to be still the one listed (same start time); when it is not, nothing is signalled and
    // the list is re-read. On success the process list is re-read; a failure leaves the state
    // as it is while a snapshot is shown and becomes the error state otherwise. Gives the
    // failure's description, or nothing on success.
    QCoro::Task<std::optional<QString>> quitProcess(pid_t pid, bool force);
    // A property list: renames it to its other name now. A systemd unit: enables or
    // disables it with systemctl on a thread of its own (an administrator prompt may wait)
    // and reads its state back. Then re-reads the agents. Gives the failure's description,
    // or nothing when the switch happened.
    QCoro::Task<std::optional<QString>> toggleLaunchAgent(LaunchAgentItem item);
    // This application's own item: registers or unregisters it; an autostart entry: switches
    // it with Hidden=true in the user's entry; a launch-agent item: renames its property
    // list. Then re-reads the lists. Other items are left alone.
    void toggleLoginItem(const LoginItem& item);
    // Whether toggleLoginItem changes anything for this item: this application's own item,
    // autostart entries and launch agents with a file; not helpers, daemons or other
    // applications.
    bool canToggleLoginItem(const LoginItem& item) const;
    // Marks the task running and runs it; returns at once.
    void runMaintenance(MaintenanceTaskKind kind);
    // The live-refresh timer's action: re-reads memory, CPU and disk, and the process list,
    // when a snapshot is shown.
    static void liveRefreshTick(QPointer<PerformanceCoordinator> coordinator);
    // After a memory relief: waits reliefRefreshDelay, then starts a live refresh.
    static QCoro::Task<> refreshLiveStatsAfterDelay(QPointer<PerformanceCoordinator> coordinator);

    // The live-refresh timer, parked here by the Tune Up screen while it is shown. The
    // coordinator never creates, starts or stops it.
    QPointer<QTimer> memoryTimer() const { return memoryTimer_; }
    void setMemoryTimer(QTimer* timer) { memoryTimer_ = timer; }

    // --- intervals and seams ---
    // How often the Tune Up screen's timer should call liveRefreshTick while it is shown.
    static constexpr std::chrono::milliseconds liveRefreshInterval{2000};
    std::chrono::milliseconds reliefRefreshDelay() const { return reliefRefreshDelay_; }
    void setReliefRefreshDelay(std::chrono::milliseconds delay) { reliefRefreshDelay_ = delay; }
    void setMaintenanceRunner(MaintenanceRunner runner) { maintenanceRunner_ = std::move(runner); }
    void setReadingHook(ReadingHook hook);
    // The executable registered when the user switches this application's login item on.
    void setApplicationExecutable(std::filesystem::path executable) { applicationExecutable_ = std::move(executable); }
    // How quitProcess sends its signal (kill(2) by default); tests give one that fails.
    void setSignalSender(ProcessTerminator::SignalSender sender) { signalSender_ = sender; }
    // How units are switched (systemctl from the system's program folders by default).
    void setSystemctl(platform::Systemctl systemctl) { systemctl_ = std::move(systemctl); }

    // --- the state as the screens show it ---
    // The stage and fraction of a running inspection; empty and 0 in every other state.
    QString progressStage() const;
    double progressFraction() const;
    // The message of the error state; empty in every other state.
    QString errorMessage() const;
    // The selected section as its index in PerformanceSection; -1 for the overview. Writing
    // an index outside the sections selects the overview.
    int selectedSectionIndex() const { return selectedSection_ ? int(*selectedSection_) : -1; }
    void setSelectedSectionIndex(int index);

signals:
    void stateChanged();
    void selectedSectionChanged();
    void maintenanceStatusChanged();
    void historyChanged();

private:
    struct Scanners;
    enum class Field { live, processes, loginItems, launchAgents };
    struct RefreshTicket {
        Field field;
        std::uint64_t epoch;  // the inspection count when the refresh started
        std::uint64_t order;  // the refresh's place among all refreshes started
    };

    QCoro::Task<> runInspection();
    QCoro::Task<> refreshLiveStats();
    // Re-reads one list (processes, login items or launch agents) into the snapshot.
    QCoro::Task<> refreshList(Field field);
    QCoro::Task<> refreshLoginItemsAndLaunchAgents();
    QCoro::Task<> performMaintenance(MaintenanceTaskKind kind);
    void appendHistory(double memory, double cpu, double disk);
    void setState(PerformanceState state);
    // A refresh may write only while a snapshot is shown, no inspection has started since
    // it began, and no refresh of the same figures that began later has written.
    RefreshTicket beginRefresh(Field field);
    bool mayWrite(const RefreshTicket& ticket) const;
    void markWritten(const RefreshTicket& ticket);
    PerformanceSnapshot* currentSnapshot();

    platform::Environment environment_;
    std::shared_ptr<Scanners> scanners_;
    PerformanceState state_;
    std::optional<PerformanceSection> selectedSection_;
    std::map<MaintenanceTaskKind, MaintenanceTaskStatus> maintenanceStatus_;
    std::vector<double> memoryHistory_;
    std::vector<double> cpuHistory_;
    std::vector<double> diskHistory_;
    int historyCapacity_ = 30;
    bool inspecting_ = false;
    QPointer<QTimer> memoryTimer_;
    std::chrono::milliseconds reliefRefreshDelay_{300};
    MaintenanceRunner maintenanceRunner_;
    std::filesystem::path applicationExecutable_;
    ProcessTerminator::SignalSender signalSender_ = nullptr;
    platform::Systemctl systemctl_;

    std::uint64_t inspectionEpoch_ = 0;  // counts started inspections
    std::uint64_t nextTicket_ = 0;       // orders refreshes by their start
    std::map<Field, std::uint64_t> writtenOrder_;  // per field: the order of the last write
};

}  // namespace ormelin::system
