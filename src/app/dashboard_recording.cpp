#include "app/dashboard_recording.h"

#include <utility>

#include "app/module.h"
#include "platform/counted_text.h"
#include "platform/file_system.h"
#include "platform/log_categories.h"
#include "screens/overview/toolkit_presentation.h"
#include "ui/kit/byte_count_formatter.h"

namespace ormelin::app {

namespace {

using cleanup::CleanupState;
using system::QuickBoostState;

QString movedDetail(std::int64_t bytes, int items)
{
    return platform::countedText(items, "item", "items") + QStringLiteral(" · ") + ui::formatByteCount(bytes) +
           QStringLiteral(" moved to the Trash");
}

QString deletedText(std::int64_t bytes)
{
    return ui::formatByteCount(bytes) + QStringLiteral(" deleted for good");
}

// "3 items · 12 MB moved to the Trash", "1 item · 5 MB deleted for good", or both parts.
QString cleanDetail(const cleanup::CleanReport& report)
{
    QStringList parts{platform::countedText(report.itemCount, "item", "items")};
    if (report.trashedCount() > 0 || report.deletedCount == 0)
        parts << ui::formatByteCount(report.trashedBytes()) + QStringLiteral(" moved to the Trash");
    if (report.deletedCount > 0)
        parts << deletedText(report.deletedBytes);
    return parts.join(QStringLiteral(" · "));
}

DashboardRecording::Activity activityOf(Module module, QString title, QString detail)
{
    return {.module = moduleTitle(module), .title = std::move(title), .detail = std::move(detail),
            .symbol = moduleSymbol(module)};
}

}  // namespace

DashboardRecording::Activity DashboardRecording::deepCleanActivity(const cleanup::CleanReport& report)
{
    return activityOf(Module::cleanup, QStringLiteral("Deep Clean"), cleanDetail(report));
}

DashboardRecording::Activity DashboardRecording::quickBoostActivity(const cleanup::CleanReport& report)
{
    return activityOf(Module::quickBoost, QStringLiteral("Quick Boost care"), cleanDetail(report));
}

DashboardRecording::Activity DashboardRecording::uninstallActivity(std::int64_t trashedBytes, std::int64_t removedBytes,
                                                                   const QStringList& names)
{
    const QString title = names.size() == 1 ? QStringLiteral("Uninstalled ") + names.front()
                                            : QStringLiteral("Uninstalled %1 apps").arg(names.size());
    // What Flatpak or the package manager removed cannot be put back from the Trash.
    QStringList parts;
    if (removedBytes > 0)
        parts << ui::formatByteCount(removedBytes) + QStringLiteral(" removed for good");
    if (trashedBytes > 0 || removedBytes <= 0)
        parts << ui::formatByteCount(trashedBytes) + QStringLiteral(" moved to the Trash");
    return activityOf(Module::applications, title, parts.join(QStringLiteral(" · ")));
}

DashboardRecording::Activity DashboardRecording::orphansActivity(std::int64_t bytes, int items)
{
    return activityOf(Module::applications, QStringLiteral("Removed leftovers"), movedDetail(bytes, items));
}

DashboardRecording::Activity DashboardRecording::stashActivity(std::int64_t bytes, int items)
{
    return activityOf(Module::stash, QStringLiteral("Stash cleanup"), movedDetail(bytes, items));
}

DashboardRecording::Activity DashboardRecording::diskMapActivity(std::int64_t bytes, int items)
{
    return activityOf(Module::diskMap, QStringLiteral("Disk Map cleanup"), movedDetail(bytes, items));
}

DashboardRecording::Activity DashboardRecording::toolActivity(system::ToolItem tool, const QString& message,
                                                              std::int64_t deletedBytes)
{
    const auto card = screens::overview::toolCard(tool);
    const QString detail = deletedBytes > 0 ? deletedText(deletedBytes) + QStringLiteral(" · ") + message : message;
    return {.module = moduleTitle(Module::toolkit), .title = card.title, .detail = detail, .symbol = card.symbol};
}

DashboardRecording::DashboardRecording(Sources sources, std::shared_ptr<system::DashboardRecorder> recorder,
                                       QObject* parent)
    : QObject(parent), sources_(sources), recorder_(std::move(recorder))
{
    connectCleanup();
    connectPerformance();
    connectQuickBoost();
    connectApplications();
    connectStorage();
    connectToolkit();
}

template <typename Coordinator, typename Read, typename Changed>
void DashboardRecording::watchPhase(Coordinator* coordinator, Read read, Changed changed)
{
    if (!coordinator)
        return;
    connect(coordinator, &Coordinator::stateChanged, this, [last = read(), read, changed]() mutable {
        const auto before = std::exchange(last, read());
        changed(before, last);
    });
}

bool DashboardRecording::quickBoostScanning() const
{
    return sources_.quickBoost && sources_.quickBoost->state().kind == QuickBoostState::Kind::scanning;
}

void DashboardRecording::record(const Activity& activity, std::int64_t freedBytes)
{
    const QString what = activity.title + QStringLiteral(" (") + activity.detail + QLatin1Char(')');
    const bool bytesSaved = recorder_->addFreedBytes(freedBytes);
    const bool activitySaved = recorder_->addActivity(activity);
    noteSaved(bytesSaved && activitySaved, what);
}

void DashboardRecording::noteSaved(bool saved, const QString& what)
{
    if (saved)
        return;
    qCWarning(systemLog).noquote() << "Could not save the Dashboard's record in"
                                   << QString::fromStdString(platform::displayName(recorder_->filePath())) << "- lost:"
                                   << what;
    if (!std::exchange(recordNotSaved_, true))
        emit recordNotSavedChanged();
}

void DashboardRecording::connectCleanup()
{
    using Phase = CleanupState::Phase;
    auto* cleanup = sources_.cleanup;
    watchPhase(cleanup, [cleanup] { return cleanup->state().phase(); }, [this, cleanup](Phase before, Phase now) {
        if (before == Phase::scanning && now == Phase::ready && !quickBoostScanning())
            noteSaved(recorder_->addScan(), QStringLiteral("a scan"));
        // Every clean is one report, whoever started it: the clean of care-all and of the
        // junk care is Quick Boost's.
        if (before != Phase::cleaned && now == Phase::cleaned) {
            const auto& report = cleanup->state().as<CleanupState::Cleaned>()->report;
            const bool quickBoostCleaning = sources_.quickBoost && sources_.quickBoost->isCleaning();
            if (report.itemCount > 0 || report.reclaimedBytes > 0)
                record(quickBoostCleaning ? quickBoostActivity(report) : deepCleanActivity(report),
                       report.deletedBytes);
        }
    });
}

void DashboardRecording::connectPerformance()
{
    using Kind = system::PerformanceState::Kind;
    auto* performance = sources_.performance;
    watchPhase(performance, [performance] { return performance->state().kind(); },
               [this, performance](Kind before, Kind now) {
                   if (before != Kind::scanning || now != Kind::ready)
                       return;
                   if (!quickBoostScanning())
                       noteSaved(recorder_->addScan(), QStringLiteral("a scan"));
                   if (const auto* snapshot = performance->state().snapshot())
                       noteSaved(recorder_->addThreats(snapshot->suspiciousLaunchAgentCount()),
                                 QStringLiteral("the threats found"));
               });
}

void DashboardRecording::connectQuickBoost()
{
    using Kind = QuickBoostState::Kind;
    auto* quickBoost = sources_.quickBoost;
    if (!quickBoost)
        return;
    watchPhase(quickBoost, [quickBoost] { return quickBoost->state().kind; }, [this](Kind before, Kind now) {
        if (before == Kind::scanning && now == Kind::ready)
            noteSaved(recorder_->addScan(), QStringLiteral("a scan"));
    });
}

void DashboardRecording::connectApplications()
{
    using Kind = apps::ApplicationsCoordinator::StateKind;
    auto* applications = sources_.applications;
    if (!applications)
        return;
    watchPhase(applications, [applications] { return applications->stateKind(); }, [this](Kind before, Kind now) {
        if (before == Kind::scanning && now == Kind::ready)
            noteSaved(recorder_->addScan(), QStringLiteral("a scan"));
    });
    connect(applications, &apps::ApplicationsCoordinator::uninstallFinished, this,
            [this](qint64 trashed, qint64 removed, const QStringList& names) {
                if (!names.isEmpty())
                    record(uninstallActivity(trashed, removed, names), removed);
            });
    connect(applications, &apps::ApplicationsCoordinator::orphansTrashed, this, [this](qint64 bytes, int count) {
        if (count > 0)
            record(orphansActivity(bytes, count), 0);
    });
}

void DashboardRecording::connectStorage()
{
    const auto countScans = [this](const QString& before, const QString& now) {
        if (before == QLatin1String("scanning") && now == QLatin1String("ready"))
            noteSaved(recorder_->addScan(), QStringLiteral("a scan"));
    };
    if (auto* stash = sources_.stash) {
        watchPhase(stash, [stash] { return stash->phaseName(); }, countScans);
        connect(stash, &storage::StashCoordinator::trashFinished, this, [this, stash] {
            const auto& outcome = stash->lastTrashOutcome();
            if (!outcome.movedIDs.empty())
                record(stashActivity(outcome.freedBytes, int(outcome.movedIDs.size())), 0);
        });
    }
    if (auto* diskMap = sources_.diskMap) {
        watchPhase(diskMap, [diskMap] { return diskMap->phaseName(); }, countScans);
        connect(diskMap, &storage::DiskMapCoordinator::trashFinished, this, [this, diskMap] {
            const auto bytes = diskMap->lastTrashOutcome().freedBytes;
            const int count = diskMap->lastMovedCount();
            if (count > 0)
                record(diskMapActivity(bytes, count), 0);
        });
    }
}

void DashboardRecording::connectToolkit()
{
    auto* toolkit = sources_.toolkit;
    if (!toolkit)
        return;
    using Kind = system::ToolStatus::Kind;
    connect(toolkit, &system::ToolkitCoordinator::statusChanged, this, [this, toolkit] {
        for (const auto& [tool, status] : toolkit->status()) {
            const auto before = toolKinds_.contains(tool) ? toolKinds_[tool] : Kind::idle;
            toolKinds_[tool] = status.kind;
            if (before != Kind::running)
                continue;
            // A tool that failed part way may still have deleted something for good.
            if (status.kind == Kind::success || (status.kind == Kind::failure && status.deletedBytes > 0))
                record(toolActivity(tool, status.message, status.deletedBytes), status.deletedBytes);
        }
    });
}

}  // namespace ormelin::app
