#include "app/dashboard_recording.h"

#include "app/module.h"
#include "screens/overview/toolkit_presentation.h"
#include "ui/kit/byte_count_formatter.h"

namespace ormelin::app {

namespace {

using cleanup::CleanupState;
using system::QuickBoostState;

QString movedDetail(std::int64_t bytes, int items)
{
    return itemCount(items) + QStringLiteral(" · ") + ui::formatByteCount(bytes) +
           QStringLiteral(" moved to the Trash");
}

DashboardRecording::Activity activityOf(Module module, QString title, QString detail)
{
    return {.module = moduleTitle(module), .title = std::move(title), .detail = std::move(detail),
            .symbol = moduleSymbol(module)};
}

}  // namespace

QString itemCount(std::int64_t count)
{
    return count == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 items").arg(count);
}

DashboardRecording::Activity DashboardRecording::deepCleanActivity(std::int64_t bytes, int items)
{
    return activityOf(Module::cleanup, QStringLiteral("Deep Clean"),
                      QStringLiteral("Cleaned ") + ui::formatByteCount(bytes) + QStringLiteral(" · ") + itemCount(items));
}

DashboardRecording::Activity DashboardRecording::quickBoostActivity(std::int64_t bytes, int items)
{
    return activityOf(Module::quickBoost, QStringLiteral("Quick Boost care"),
                      QStringLiteral("Reclaimed ") + ui::formatByteCount(bytes) + QStringLiteral(" · ") + itemCount(items));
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
    : QObject(parent),
      sources_(sources),
      recorder_(std::move(recorder)),
      cleanupPhase_(sources.cleanup ? sources.cleanup->state().phase() : CleanupState::Phase::idle),
      performanceKind_(sources.performance ? sources.performance->state().kind() : system::PerformanceState::Kind::idle),
      quickBoostKind_(sources.quickBoost ? sources.quickBoost->state().kind : QuickBoostState::Kind::idle),
      applicationsKind_(sources.applications ? sources.applications->stateKind()
                                             : apps::ApplicationsCoordinator::StateKind::idle),
      stashPhase_(sources.stash ? sources.stash->phaseName() : QString()),
      diskMapPhase_(sources.diskMap ? sources.diskMap->phaseName() : QString())
{
    connectCleanup();
    connectPerformance();
    connectQuickBoost();
    connectApplications();
    connectStorage();
    connectToolkit();
}

bool DashboardRecording::quickBoostScanning() const
{
    return sources_.quickBoost && sources_.quickBoost->state().kind == QuickBoostState::Kind::scanning;
}

void DashboardRecording::recordMove(std::int64_t bytes, const Activity& activity)
{
    recorder_->addFreedBytes(bytes);
    recorder_->addActivity(activity);
}

void DashboardRecording::connectCleanup()
{
    auto* cleanup = sources_.cleanup;
    if (!cleanup)
        return;
    connect(cleanup, &cleanup::CleanupCoordinator::stateChanged, this, [this, cleanup] {
        const auto before = cleanupPhase_;
        const auto now = cleanup->state().phase();
        cleanupPhase_ = now;
        if (before == CleanupState::Phase::scanning && now == CleanupState::Phase::ready && !quickBoostScanning())
            recorder_->addScan();
        // The cleans of care-all and of the junk care are recorded once, as Quick Boost's.
        const bool quickBoostCleaning = sources_.quickBoost && sources_.quickBoost->isCleaning();
        if (before != CleanupState::Phase::cleaned && now == CleanupState::Phase::cleaned && !quickBoostCleaning) {
            const auto& report = cleanup->state().as<CleanupState::Cleaned>()->report;
            if (report.itemCount > 0 || report.reclaimedBytes > 0)
                recordMove(report.reclaimedBytes, deepCleanActivity(report.reclaimedBytes, report.itemCount));
        }
    });
}

void DashboardRecording::connectPerformance()
{
    auto* performance = sources_.performance;
    if (!performance)
        return;
    connect(performance, &system::PerformanceCoordinator::stateChanged, this, [this, performance] {
        const auto before = performanceKind_;
        const auto now = performance->state().kind();
        performanceKind_ = now;
        if (before != system::PerformanceState::Kind::scanning || now != system::PerformanceState::Kind::ready)
            return;
        if (!quickBoostScanning())
            recorder_->addScan();
        if (const auto* snapshot = performance->state().snapshot())
            recorder_->addThreats(snapshot->suspiciousLaunchAgentCount());
    });
}

void DashboardRecording::connectQuickBoost()
{
    auto* quickBoost = sources_.quickBoost;
    if (!quickBoost)
        return;
    connect(quickBoost, &system::QuickBoostCoordinator::stateChanged, this, [this, quickBoost] {
        const auto before = quickBoostKind_;
        quickBoostKind_ = quickBoost->state().kind;
        if (before == QuickBoostState::Kind::scanning && quickBoostKind_ == QuickBoostState::Kind::ready)
            recorder_->addScan();
    });
    connect(quickBoost, &system::QuickBoostCoordinator::cleaned, this, [this](qint64 bytes, int items) {
        if (items > 0 || bytes > 0)
            recordMove(bytes, quickBoostActivity(bytes, items));
    });
}

void DashboardRecording::connectApplications()
{
    auto* applications = sources_.applications;
    if (!applications)
        return;
    using Kind = apps::ApplicationsCoordinator::StateKind;
    connect(applications, &apps::ApplicationsCoordinator::stateChanged, this, [this, applications] {
        const auto before = applicationsKind_;
        applicationsKind_ = applications->stateKind();
        if (before == Kind::scanning && applicationsKind_ == Kind::ready)
            recorder_->addScan();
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
    const QString scanning = QStringLiteral("scanning");
    const QString ready = QStringLiteral("ready");
    if (auto* stash = sources_.stash) {
        connect(stash, &storage::StashCoordinator::stateChanged, this, [this, stash, scanning, ready] {
            const QString before = stashPhase_;
            stashPhase_ = stash->phaseName();
            if (before == scanning && stashPhase_ == ready)
                recorder_->addScan();
        });
        connect(stash, &storage::StashCoordinator::trashFinished, this, [this, stash] {
            const auto& outcome = stash->lastTrashOutcome();
            if (!outcome.movedIDs.empty())
                recordMove(outcome.freedBytes, stashActivity(outcome.freedBytes, int(outcome.movedIDs.size())));
        });
    }
    if (auto* diskMap = sources_.diskMap) {
        connect(diskMap, &storage::DiskMapCoordinator::stateChanged, this, [this, diskMap, scanning, ready] {
            const QString before = diskMapPhase_;
            diskMapPhase_ = diskMap->phaseName();
            if (before == scanning && diskMapPhase_ == ready)
                recorder_->addScan();
        });
        connect(diskMap, &storage::DiskMapCoordinator::trashFinished, this, [this](qint64 bytes, int count) {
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
            if (before == Kind::running && status.kind == Kind::success)
                recorder_->addActivity(toolActivity(tool, status.message));
        }
    });
}

}  // namespace ormelin::app
