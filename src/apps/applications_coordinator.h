#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

#include "apps/app_leftovers_scanner.h"
#include "apps/app_uninstaller.h"
#include "apps/app_update.h"
#include "apps/installed_app.h"
#include "apps/installed_app_list_model.h"
#include "apps/installed_apps_scanner.h"
#include "apps/orphan_leftover.h"
#include "apps/orphan_leftover_list_model.h"
#include "apps/removal_outcome.h"
#include "apps/removal_plan.h"
#include "platform/environment.h"

namespace ormelin::apps {

// The state of the Apps module: the two-stage scan (installed applications, then orphaned
// leftovers), the selections with their byte sums, the update list, uninstalling
// applications and moving orphaned leftovers to the Trash. Lives on the GUI thread.
class ApplicationsCoordinator : public QObject {
    Q_OBJECT

public:
    enum class StateKind { idle, scanning, ready, error };
    Q_ENUM(StateKind)
    enum class Tab { uninstaller, updater, leftovers };
    Q_ENUM(Tab)

    struct Idle {
        bool operator==(const Idle&) const = default;
    };
    struct Scanning {
        QString stage;
        bool operator==(const Scanning&) const = default;
    };
    struct Ready {
        bool operator==(const Ready&) const = default;
    };
    struct Error {
        QString message;
        bool operator==(const Error&) const = default;
    };
    using State = std::variant<Idle, Scanning, Ready, Error>;

    static inline const QString findingAppsStage = QStringLiteral("Finding installed apps…");
    static inline const QString searchingLeftoversStage = QStringLiteral("Searching for leftover files…");

    // Identifiers never listed as installed applications: Ormelin itself, the file manager
    // and the system settings.
    static std::set<std::string> ignoredBundleIDs();

    explicit ApplicationsCoordinator(platform::Environment environment = platform::Environment::fromProcess(),
                                     QObject* parent = nullptr);
    ~ApplicationsCoordinator() override;

    const State& state() const { return state_; }
    StateKind stateKind() const;
    QString stage() const;
    QString errorMessage() const;

    Tab tab() const { return tab_; }
    void setTab(Tab tab);
    static QString rawValue(Tab tab);  // "Uninstaller", "Updater", "Leftovers"
    static std::optional<Tab> tabFromRawValue(const QString& text);

    const std::vector<InstalledApp>& apps() const { return appsModel_->apps(); }
    const std::vector<OrphanLeftover>& orphans() const { return orphansModel_->orphans(); }
    const std::set<std::string>& selectedAppIDs() const { return selectedAppIDs_; }
    const std::set<std::string>& selectedOrphanIDs() const { return selectedOrphanIDs_; }
    void setSelectedAppIDs(std::set<std::string> ids);
    void setSelectedOrphanIDs(std::set<std::string> ids);
    // What the last bulk uninstall or move of leftovers took: moved to the Trash plus removed
    // for good; lastRemovedBytes is the part Flatpak or the package manager removed.
    std::int64_t lastFreedBytes() const { return lastFreedBytes_; }
    std::int64_t lastRemovedBytes() const { return lastRemovedBytes_; }
    bool isRemoving() const { return isRemoving_; }
    // What the last removal could not do, one sentence per application or item.
    QStringList lastFailures() const { return lastFailures_; }
    bool isScanRunning() const { return scanRunning_; }
    // The report of the last uninstall or move of leftovers: bytes freed, what moved and
    // what stayed with the reason. Kept through the rescan that follows an uninstall from a
    // card; cleared by reset and by dismissOutcome.
    const RemovalOutcome& lastOutcome() const { return lastOutcome_; }
    const platform::Environment& environment() const { return environment_; }

    InstalledAppListModel* appsModel() const { return appsModel_; }
    OrphanLeftoverListModel* orphansModel() const { return orphansModel_; }

    // One row per application with an update feed or a channel of its system, in list order.
    std::vector<AppUpdate> updates() const;
    // Why the last scan could not read the update channels of the system's packages
    // (apt-cache failed), in its words; empty when it could or there were none. Changes
    // with the applications (appsChanged).
    const QString& updateChannelsProblem() const { return updateChannelsProblem_; }

    void toggleApp(const std::string& id);
    void toggleOrphan(const std::string& id);
    std::vector<InstalledApp> selectedApps() const;
    std::int64_t selectedAppsBytes() const;
    std::int64_t selectedOrphansBytes() const;
    int selectedAppCount() const { return int(selectedApps().size()); }
    int selectedOrphanCount() const;

    // Uninstalls one application (does not touch the coordinator's lists).
    QCoro::Task<UninstallResult> uninstall(const InstalledApp& app, bool includeLeftovers,
                                           std::optional<RemovalPlan> confirmed = std::nullopt) const;
    // How each application would be removed, one plan per application in order, worked out
    // on the worker pool (a package's plan runs the package manager's simulation).
    QCoro::Task<std::vector<RemovalPlan>> planRemovals(std::vector<InstalledApp> apps) const;
    // Uninstalls the selected applications with their leftovers, one after another; a
    // package goes only as its plan in `confirmed` says (see AppUninstaller).
    // Applications that were removed leave the list; those that could not be removed stay
    // listed and selected, without the leftovers that did go to the Trash, and lastFailures
    // says why. Then the leftovers are searched again, unless reset ran meanwhile.
    QCoro::Task<> uninstallSelected(ConfirmedPlans confirmed = {});
    // Uninstalls one application with its leftovers, then scans again from the start.
    QCoro::Task<> uninstallAndRescan(const std::string& id, ConfirmedPlans confirmed = {});
    // Moves the selected orphans to the Trash on the thread pool. Those moved leave the
    // list; those that could not be moved stay listed and selected. Does nothing while a
    // removal runs.
    QCoro::Task<> trashSelectedOrphans();

    // Shows the error state with a message: a scan whose walk could not read a folder (out
    // of descriptors) ends so, and the screens are shown in that state through this.
    void showScanError(const QString& message) { setState(Error{message}); }

    // The thread pool the scans and the moves of leftovers run on: the application's global
    // pool unless one is set. The screens' tests give a pool of their own and keep it busy to
    // show a scan at a chosen stage.
    void setWorkerPool(QThreadPool* pool) { workerPool_ = pool; }

    // The pause between looks at an application asked to quit, and how long to wait.
    void setQuitTiming(AppUninstaller::Timing timing) { uninstaller_.timing = timing; }
    // Where the package tools (apt-cache for the update channels; apt-get, flatpak and
    // pkexec for removals) are looked up: the system's program folders unless set. Tests put
    // fakes there.
    void setProgramSearchPath(std::vector<std::filesystem::path> searchPath)
    {
        appsScanner_ = std::make_shared<const InstalledAppsScanner>(ignoredBundleIDs(), searchPath);
        uninstaller_.tools = platform::PackageTools(std::move(searchPath));
    }

    // Starts the two-stage scan; ignored while one runs.
    void scan();
    // Stops following a running scan and returns to idle with empty lists, no selections,
    // no freed bytes, failures or report.
    void reset();
    // Toggles an application by the models' key role.
    void toggleApp(const QString& key) { toggleApp(recordIdOf(key)); }
    // Clears the report of the last removal.
    void dismissOutcome() { setLastOutcome({}); }

signals:
    void stateChanged();
    void tabChanged();
    void appsChanged();
    void orphansChanged();
    void selectedAppIDsChanged();
    void selectedOrphanIDsChanged();
    void appSelectionChanged();     // the selected applications or their sums may differ
    void orphanSelectionChanged();  // the selected orphans or their sums may differ
    void lastFreedBytesChanged();
    void isRemovingChanged();
    void lastOutcomeChanged();
    // An uninstall ended: the bytes it moved to the Trash, the bytes Flatpak or the package
    // manager removed for good, the names of the applications it removed (empty when none
    // could be removed), the number of items it moved to the Trash and the number of
    // applications Flatpak or the package manager removed.
    void uninstallFinished(qint64 trashedBytes, qint64 removedBytes, const QStringList& removedNames,
                           int trashedCount, int removedCount);
    // A move of orphaned leftovers ended: the bytes and the number of items moved.
    void orphansTrashed(qint64 freedBytes, int movedCount);

private:
    static std::string recordIdOf(const QString& key);
    QCoro::Task<> runScan(quint64 generation, std::stop_token stop);
    QCoro::Task<> rescanLeftovers(quint64 resetCount);
    std::set<std::string> knownBundleIDs() const;

    void setState(State state);
    void setApps(std::vector<InstalledApp> apps);
    void setOrphans(std::vector<OrphanLeftover> orphans);
    void setLastFreedBytes(std::int64_t bytes, std::int64_t removedBytes = 0);
    void setRemoving(bool removing);
    void setLastFailures(QStringList failures);
    void setLastOutcome(RemovalOutcome outcome);

    platform::Environment environment_;
    std::shared_ptr<const InstalledAppsScanner> appsScanner_;
    std::shared_ptr<const AppLeftoversScanner> leftoversScanner_;
    AppUninstaller uninstaller_;

    State state_ = Idle{};
    Tab tab_ = Tab::uninstaller;
    std::set<std::string> selectedAppIDs_;
    std::set<std::string> selectedOrphanIDs_;
    std::int64_t lastFreedBytes_ = 0;
    std::int64_t lastRemovedBytes_ = 0;
    bool isRemoving_ = false;
    QStringList lastFailures_;
    RemovalOutcome lastOutcome_;
    QString updateChannelsProblem_;

    bool scanRunning_ = false;
    quint64 scanGeneration_ = 0;  // a scan whose generation is no longer current is dropped
    quint64 resetCount_ = 0;
    bool inventoryLoaded_ = false;  // apps holds the inventory of a scan (none after reset)
    std::stop_source scanStop_;
    QThreadPool* workerPool_ = nullptr;
    QThreadPool* workerPool() const;
    std::stop_source lifetimeStop_;  // stops the leftover rescans when the coordinator goes

    InstalledAppListModel* appsModel_;
    OrphanLeftoverListModel* orphansModel_;
};

}  // namespace ormelin::apps
