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

DashboardRecording::Activity activityOf(Module module, QString title, QString detail)
{
    return {.module = moduleTitle(module), .title = std::move(title), .detail = std::move(detail),
            .symbol = moduleSymbol(module)};
}

}  // namespace

DashboardRecording::Activity DashboardRecording::deepCleanActivity(std::int64_t bytes, int items)
{
    return activityOf(Module::cleanup, QStringLiteral("Deep Clean"),
                      QStringLiteral("Cleaned ") + ui::formatByteCount(bytes) + QStringLiteral(" · ") +
                          platform::countedText(items, "item", "items"));
}

DashboardRecording::Activity DashboardRecording::quickBoostActivity(std::int64_t bytes, int items)
{
    return activityOf(Module::quickBoost, QStringLiteral("Quick Boost care"),
                      QStringLiteral("Reclaimed ") + ui::formatByteCount(bytes) + QStringLiteral(" · ") +
                          platform::countedText(items, "item", "items"));
}

DashboardRecording::Activity DashboardRecording::uninstallActivity(std::int64_t bytes, const QStringList& names)
{
    const QString title = names.size() == 1 ? QStringLiteral("Uninstalled ") + names.front()
                                            : QStringLiteral("Uninstalled %1 apps").arg(names.size());
    return activityOf(Module::applications, title, ui::formatByteCount(bytes) + QStringLiteral(" moved to the Trash"));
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

DashboardRecording::Activity DashboardRecording::toolActivity(system::ToolItem tool, const QString& message)
{
    const auto card = screens::overview::toolCard(tool);
    return {.module = moduleTitle(Module::toolkit), .title = card.title, .detail = message, .symbol = card.symbol};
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

void DashboardRecording::recordMove(std::int64_t bytes, const Activity& activity)
{
    const QString what = activity.title + QStringLiteral(" (") + activity.detail + QLatin1Char(')');
    const bool bytesSaved = recorder_->addFreedBytes(bytes);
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
        // The cleans of care-all and of the junk care are recorded once, as Quick Boost's.
        const bool quickBoostCleaning = sources_.quickBoost && sources_.quickBoost->isCleaning();
        if (before != Phase::cleaned && now == Phase::cleaned && !quickBoostCleaning) {
            const auto& report = cleanup->state().as<CleanupState::Cleaned>()->report;
            if (report.itemCount > 0 || report.reclaimedBytes > 0)
                recordMove(report.reclaimedBytes, deepCleanActivity(report.reclaimedBytes, report.itemCount));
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
    connect(quickBoost, &system::QuickBoostCoordinator::cleaned, this, [this](qint64 bytes, int items) {
        if (items > 0 || bytes > 0)
            recordMove(bytes, quickBoostActivity(bytes, items));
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
            [this](qint64 bytes, const QStringList& names) {
                if (!names.isEmpty())
                    recordMove(bytes, uninstallActivity(bytes, names));
            });
    connect(applications, &apps::ApplicationsCoordinator::orphansTrashed, this, [this](qint64 bytes, int count) {
        if (count > 0)
            recordMove(bytes, orphansActivity(bytes, count));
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
                recordMove(outcome.freedBytes, stashActivity(outcome.freedBytes, int(outcome.movedIDs.size())));
        });
    }
    if (auto* diskMap = sources_.diskMap) {
        watchPhase(diskMap, [diskMap] { return diskMap->phaseName(); }, countScans);
        connect(diskMap, &storage::DiskMapCoordinator::trashFinished, this, [this, diskMap] {
            const auto bytes = diskMap->lastTrashOutcome().freedBytes;
            const int count = diskMap->lastMovedCount();
            if (count > 0)
                recordMove(bytes, diskMapActivity(bytes, count));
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
            if (before == Kind::running && status.kind == Kind::success) {
                const auto activity = toolActivity(tool, status.message);
                noteSaved(recorder_->addActivity(activity), activity.title);
            }
        }
    });
}

}  // namespace ormelin::app
