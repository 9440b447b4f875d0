/*
 * Watches the screens' coordinators and turns what they finish into entries in the Dashboard's
 * record: scans counted, threats found, freed bytes, and one activity line per cleanup, uninstall,
 * trash move or tool run. The constructor connects to each source that is present. watchPhase()
 * keeps the last state of a coordinator, so each handler sees a before-and-after pair and acts
 * only on a transition. The static *Activity() functions build a line's module, title, plain-text
 * detail and symbol, and records() decides whether a result earns a line. Every save goes through
 * noteSaved(), which logs a failed write and raises recordNotSaved_ once.
 */
#include "app/dashboard_recording.h"

#include <utility>

#include "app/module.h"
#include "platform/counted_text.h"
#include "platform/file_system.h"
#include "platform/log_categories.h"
#include "screens/apps/removal_texts.h"
#include "screens/cleanup/hero_content.h"
#include "screens/overview/toolkit_presentation.h"
#include "ui/kit/removal_result.h"
#include "ui/kit/visible_text.h"

namespace ormelin::app {

namespace {

using cleanup::CleanupState;
using system::QuickBoostState;

// "3 items · 12 MB moved to the Trash": what went to the Trash, in the words the screens use.
QString movedDetail(std::int64_t bytes, int items)
{
    // Only the moved side is filled, so the text speaks of the Trash alone.
    return ui::RemovalResult{.movedCount = items, .movedBytes = bytes}.itemsText();
}

// "3 items · 12 MB moved to the Trash", "1 item · 5 MB freed", or both parts.
QString cleanDetail(const cleanup::CleanReport& report)
{
    return screens::cleanup::removalResult(report).itemsText();
}

// The record keeps the result's words as plain text, as it always has; the Dashboard keeps
// each figure with its unit when it shows them.
QString recorded(QString detail)
{
    // Every no-break space becomes an ordinary space. detail is taken by value, so the caller's
    // string is left unchanged.
    return detail.replace(QChar(0x00A0), QLatin1Char(' '));
}

DashboardRecording::Activity activityOf(Module module, QString title, QString detail)
{
    // The module's title and symbol come from the module, and the detail goes through recorded().
    return {.module = moduleTitle(module), .title = std::move(title), .detail = recorded(std::move(detail)),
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

DashboardRecording::Activity DashboardRecording::uninstallActivity(const ui::RemovalResult& result,
                                                                   const QStringList& names)
{
    // An uninstall that kept every app but moved or removed some of what goes with it reads as
    // its report does. A name is quoted, and so made visible, as it is kept: the Dashboard
    // shows the title as one of the program's sentences.
    const QString title = names.isEmpty()
                              ? screens::apps::reportTexts({.kind = apps::RemovalOutcome::Kind::uninstall}).title
                          : names.size() == 1 ? QStringLiteral("Uninstalled ") + ui::quotedVisibleName(names.front())
                                              : QStringLiteral("Uninstalled %1 apps").arg(names.size());
    // What Flatpak or the package manager removed cannot be put back from the Trash: freed.
    return activityOf(Module::applications, title, result.bytesText());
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
    return {.module = moduleTitle(Module::toolkit),
            .title = card.title,
            .detail = recorded(screens::overview::toolResultText(message, deletedBytes)),
            .symbol = card.symbol};
}

DashboardRecording::Activity DashboardRecording::toolActivity(system::ToolItem tool, const system::ToolStatus& status)
{
    // Takes the title and symbol from the tool's card, then replaces the empty detail with the
    // status's own words.
    auto activity = toolActivity(tool, QString(), 0);
    activity.detail = recorded(screens::overview::toolResultText(status));
    return activity;
}

bool DashboardRecording::records(const cleanup::CleanReport& report)
{
    // A clean that removed nothing adds no line.
    return !screens::cleanup::removalResult(report).isEmpty();
}

bool DashboardRecording::records(const ui::RemovalResult& uninstalled, const QStringList& names)
{
    // A name alone is enough, so an app whose removal freed nothing is still recorded.
    return !names.isEmpty() || !uninstalled.isEmpty();
}

DashboardRecording::DashboardRecording(Sources sources, std::shared_ptr<system::DashboardRecorder> recorder,
                                       QObject* parent)
    : QObject(parent), sources_(sources), recorder_(std::move(recorder))
{
    // Each connect step skips a null source: cleanup and performance through watchPhase's own
    // check, the others before anything is connected.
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
    // last starts with the value read at connection time. Each stateChanged reads the new value,
    // swaps it in and passes the pair, so an emission that left the phase unchanged gives before
    // == now.
    connect(coordinator, &Coordinator::stateChanged, this, [last = read(), read, changed]() mutable {
        const auto before = std::exchange(last, read());
        changed(before, last);
    });
}

bool DashboardRecording::quickBoostScanning() const
{
    // True only when Quick Boost exists and is scanning. Scans that end at such a moment are left
    // to connectQuickBoost(), which counts Quick Boost's own scan once it is ready.
    return sources_.quickBoost && sources_.quickBoost->state().kind == QuickBoostState::Kind::scanning;
}

void DashboardRecording::record(const Activity& activity, std::int64_t freedBytes)
{
    // The text is built first so that a failure can say what was lost.
    const QString what = activity.title + QStringLiteral(" (") + activity.detail + QLatin1Char(')');
    const bool bytesSaved = recorder_->addFreedBytes(freedBytes);
    // Both saves are tried even when the first fails, because both calls run before their results
    // are combined.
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
    // The flag is raised and the signal sent only on the first failure; later failures are only
    // logged.
    if (!std::exchange(recordNotSaved_, true))
        emit recordNotSavedChanged();
}

void DashboardRecording::connectCleanup()
{
    using Phase = CleanupState::Phase;
    auto* cleanup = sources_.cleanup;
    watchPhase(cleanup, [cleanup] { return cleanup->state().phase(); }, [this, cleanup](Phase before, Phase now) {
        // A scan counts on the step from scanning to ready, unless Quick Boost is scanning at that
        // moment.
        if (before == Phase::scanning && now == Phase::ready && !quickBoostScanning())
            noteSaved(recorder_->addScan(), QStringLiteral("a scan"));
        // Every clean is one report, whoever started it: the clean of care-all and of the
        // junk care is Quick Boost's.
        if (before != Phase::cleaned && now == Phase::cleaned) {
            const auto& report = cleanup->state().as<CleanupState::Cleaned>()->report;
            // A clean made while Quick Boost is cleaning is recorded as Quick Boost's, otherwise
            // as Deep Clean. Either way, the report's deleted bytes are added to what was freed.
            const bool quickBoostCleaning = sources_.quickBoost && sources_.quickBoost->isCleaning();
            if (records(report))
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
                   // Only the step from scanning to ready matters here; every other transition is
                   // ignored.
                   if (before != Kind::scanning || now != Kind::ready)
                       return;
                   if (!quickBoostScanning())
                       noteSaved(recorder_->addScan(), QStringLiteral("a scan"));
                   // Threats are saved only when a snapshot exists, counted as its suspicious
                   // launch agents.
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
    // Quick Boost counts its own scan, the one the other watchers leave out while it scans.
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
    // Only the removed bytes count as freed; what went to the Trash appears in the line but is not
    // added to the freed space.
    connect(applications, &apps::ApplicationsCoordinator::uninstallFinished, this,
            [this](qint64 trashed, qint64 removed, const QStringList& names, int trashedCount, int removedCount) {
                // Whatever the uninstall moved or removed is recorded, whether or not an app went.
                const ui::RemovalResult result{.movedCount = trashedCount, .movedBytes = trashed,
                                               .freedCount = removedCount, .freedBytes = removed};
                if (records(result, names))
                    record(uninstallActivity(result, names), removed);
            });
    connect(applications, &apps::ApplicationsCoordinator::orphansTrashed, this, [this](qint64 bytes, int count) {
        // Leftovers go to the Trash, so the line adds no freed bytes; a move of nothing adds no
        // line.
        if (count > 0)
            record(orphansActivity(bytes, count), 0);
    });
}

void DashboardRecording::connectStorage()
{
    // Stash and Disk Map report their phase by name, and the step from "scanning" to "ready"
    // counts one scan.
    const auto countScans = [this](const QString& before, const QString& now) {
        if (before == QLatin1String("scanning") && now == QLatin1String("ready"))
            noteSaved(recorder_->addScan(), QStringLiteral("a scan"));
    };
    if (auto* stash = sources_.stash) {
        watchPhase(stash, [stash] { return stash->phaseName(); }, countScans);
        connect(stash, &storage::StashCoordinator::trashFinished, this, [this, stash] {
            const auto& outcome = stash->lastTrashOutcome();
            // With no moved item there is no line. The bytes appear in the line but are not added
            // as freed, since they went to the Trash.
            if (!outcome.movedIDs.empty())
                record(stashActivity(outcome.freedBytes, int(outcome.movedIDs.size())), 0);
        });
    }
    if (auto* diskMap = sources_.diskMap) {
        watchPhase(diskMap, [diskMap] { return diskMap->phaseName(); }, countScans);
        connect(diskMap, &storage::DiskMapCoordinator::trashFinished, this, [this, diskMap] {
            const auto bytes = diskMap->lastTrashOutcome().freedBytes;
            // Disk Map gives its count apart from the outcome, and a count of zero adds no line.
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
        // Every status change walks all tools. toolKinds_ keeps each tool's last kind, and a tool
        // not seen before counts as idle, so only a tool that is leaving running is looked at.
        for (const auto& [tool, status] : toolkit->status()) {
            const auto before = toolKinds_.contains(tool) ? toolKinds_[tool] : Kind::idle;
            toolKinds_[tool] = status.kind;
            // Example: a tool last seen running that is now a failure with 0 bytes deleted adds no
            // line; one now a success that had something to do adds a line.
            if (before != Kind::running)
                continue;
            // A tool that failed part way may still have deleted something for good; one that
            // found nothing to do changed nothing, and adds no line.
            if ((status.kind == Kind::success && !status.nothingToDo) ||
                (status.kind == Kind::failure && status.deletedBytes > 0))
                record(toolActivity(tool, status), status.deletedBytes);
        }
    });
}

}  // namespace ormelin::app
