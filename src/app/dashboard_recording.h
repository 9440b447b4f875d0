#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>

#include "apps/applications_coordinator.h"
#include "cleanup/engine/cleanup_coordinator.h"
#include "storage/disk_map_coordinator.h"
#include "storage/stash_coordinator.h"
#include "system/dashboard_recorder.h"
#include "system/performance_coordinator.h"
#include "system/quick_boost_coordinator.h"
#include "system/toolkit_coordinator.h"
#include "ui/kit/removal_result.h"

namespace ormelin::app {

// Writes into the Dashboard's record what the modules complete, by listening to their
// coordinators: an activity entry for every Deep Clean and Quick Boost clean (from the Deep
// Clean state holder's report), uninstall, move of orphaned leftovers and Stash or Disk Map
// move to the Trash, and for every Toolkit tool that succeeded; one scan for every scan that
// finishes (a Quick Scan counts once, not with the Deep Clean scan and the inspection it
// runs); and the suspicious launch agents every inspection finds. An entry says what went to
// the Trash, from where it can be put back, apart from what was freed (removed for good), in
// the words of ui::RemovalResult, as the module's own screen says it.
//
// The week's freed bytes count each byte once, when it leaves the disk: what a clean or a
// tool deleted from the Trash, and what Flatpak or the package manager removed. A move to
// the Trash frees nothing yet (its bytes are still on the disk and can be put back); they
// count when the Trash is emptied here. The coordinators know nothing of it. A write that
// fails (a full disk) is logged, and from then on `recordNotSaved` is true for the
// Dashboard to say so: what it would have added is lost.
class DashboardRecording : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool recordNotSaved READ recordNotSaved NOTIFY recordNotSavedChanged)

public:
    struct Sources {
        cleanup::CleanupCoordinator* cleanup = nullptr;
        system::PerformanceCoordinator* performance = nullptr;
        system::QuickBoostCoordinator* quickBoost = nullptr;
        apps::ApplicationsCoordinator* applications = nullptr;
        storage::StashCoordinator* stash = nullptr;
        storage::DiskMapCoordinator* diskMap = nullptr;
        system::ToolkitCoordinator* toolkit = nullptr;
    };
    using Activity = system::DashboardRecorder::Activity;

    DashboardRecording(Sources sources, std::shared_ptr<system::DashboardRecorder> recorder,
                       QObject* parent = nullptr);

    // The entries written, by what was done.
    static Activity deepCleanActivity(const cleanup::CleanReport& report);
    static Activity quickBoostActivity(const cleanup::CleanReport& report);
    // result: the app bundles and leftovers moved to the Trash, and what Flatpak and the
    // package manager removed for good (freed); names: the apps uninstalled, as they are
    // ("Uninstalled “Paint”" for one, quoted as every name in a sentence), none when every app
    // stayed but some of what goes with it moved ("Nothing was uninstalled", as the report says).
    static Activity uninstallActivity(const ui::RemovalResult& result, const QStringList& names);
    static Activity orphansActivity(std::int64_t bytes, int items);
    static Activity stashActivity(std::int64_t bytes, int items);
    static Activity diskMapActivity(std::int64_t bytes, int items);
    // deletedBytes: what the tool deleted for good (emptying the Trash).
    static Activity toolActivity(system::ToolItem tool, const QString& message, std::int64_t deletedBytes = 0);
    // A finished tool's entry in the words its card shows.
    static Activity toolActivity(system::ToolItem tool, const system::ToolStatus& status);

    // Whether the action gets an entry: a clean or an uninstall that moved or freed
    // anything, or that uninstalled an app.
    static bool records(const cleanup::CleanReport& report);
    static bool records(const ui::RemovalResult& uninstalled, const QStringList& names);

    // True once a change of the record could not be written.
    bool recordNotSaved() const { return recordNotSaved_; }

signals:
    void recordNotSavedChanged();

private:
    // Calls `changed` with the phase before and after every state change of the coordinator.
    template <typename Coordinator, typename Read, typename Changed>
    void watchPhase(Coordinator* coordinator, Read read, Changed changed);
    void connectCleanup();
    void connectPerformance();
    void connectQuickBoost();
    void connectApplications();
    void connectStorage();
    void connectToolkit();
    // A scan of Deep Clean or Tune Up that a Quick Scan runs is counted with the Quick Scan.
    bool quickBoostScanning() const;
    // Adds the entry, and the bytes it removed from the disk for good to the week's.
    void record(const Activity& activity, std::int64_t freedBytes);
    // Takes what a write of the record gave; `what` names what was to be added, for the log.
    void noteSaved(bool saved, const QString& what);

    Sources sources_;
    std::shared_ptr<system::DashboardRecorder> recorder_;
    std::map<system::ToolItem, system::ToolStatus::Kind> toolKinds_;
    bool recordNotSaved_ = false;
};

}  // namespace ormelin::app
