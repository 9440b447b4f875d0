/*
 * Drives Quick Boost as a small state machine on the GUI thread. startScan sets the scanning state
 * and queues runScan, which starts both coordinators, polls them until both settle or the wait
 * limit passes, then builds the findings, stamps lastScanAt and becomes ready. careAll moves to
 * caring and queues performCareAll, which cleans through cleanEverything, releases memory,
 * rebuilds the findings and ends in cared. care() runs the care of a single finding without
 * changing the state. cleaning_, caringKinds_ and junkFailureSource_ are shared between these
 * paths. Every coroutine checks a QPointer to itself after each await, because the coordinator may
 * have been destroyed in the meantime.
 */
#include "system/quick_boost_coordinator.h"

#include <malloc.h>

#include <QMetaObject>
#include <qcoro/qcorotimer.h>

#include "platform/log_categories.h"

namespace ormelin::system {

namespace {

using cleanup::CleanupState;

// Ready, Cleaned and Error are the resting states of Deep Clean. Any other state keeps the wait
// going.
bool deepCleanSettled(const CleanupState& state)
{
    return state.is<CleanupState::Ready>() || state.is<CleanupState::Cleaned>() || state.is<CleanupState::Error>();
}

}  // namespace

QuickBoostCoordinator::QuickBoostCoordinator(cleanup::CleanupCoordinator* cleanup, PerformanceCoordinator* performance,
                                             QuickBoostFinding::FileByteCountText fileText, QObject* parent)
    : QObject(parent),
      cleanup_(cleanup),
      performance_(performance),
      fileText_(std::move(fileText)),
      memoryRelief_([] { ::malloc_trim(0); }),
      clock_([] { return Clock::now(); })
{
}

void QuickBoostCoordinator::setState(QuickBoostState state)
{
    // An error message also goes to the system log before stateChanged is emitted.
    state_ = std::move(state);
    if (state_.kind == QuickBoostState::Kind::error)
        qCWarning(systemLog).noquote() << state_.message;
    emit stateChanged();
}

void QuickBoostCoordinator::setFindings(std::vector<QuickBoostFinding> findings)
{
    findings_ = std::move(findings);
    emit findingsChanged();
}

void QuickBoostCoordinator::setCaring(QuickBoostFindingKind kind, bool caring)
{
    // insert and erase report whether the set changed, so caringChanged fires only on a real
    // change: setting the same kind to caring twice emits once.
    const bool changed = caring ? caringKinds_.insert(kind).second : caringKinds_.erase(kind) > 0;
    if (changed)
        emit caringChanged();
}

std::vector<QuickBoostFinding> QuickBoostCoordinator::buildFindings() const
{
    // junkFailureSource_ decides whether a Deep Clean error reads "Scan failed: …" or shows the
    // clean's own text.
    const auto source = junkFailureSource_;
    // A coordinator that is gone gives a default state, 0 bytes or no snapshot. With no snapshot,
    // the performance and hygiene findings read "Not inspected."
    const CleanupState cleanupState = cleanup_ ? cleanup_->state() : CleanupState{};
    const std::int64_t found = cleanup_ ? cleanup_->totalFoundBytes() : 0;
    const auto snapshot = performance_ ? performance_->snapshot() : std::nullopt;
    return {QuickBoostFinding::junk(cleanupState, found, fileText_, source), QuickBoostFinding::performance(snapshot),
            QuickBoostFinding::hygiene(snapshot)};
}

bool QuickBoostCoordinator::bothSettled() const
{
    // A side whose coordinator is gone counts as settled, so the wait never hangs on a deleted
    // object.
    const bool cleanupSettled = !cleanup_ || deepCleanSettled(cleanup_->state());
    const bool performanceSettled =
        !performance_ || performance_->state().isReady() || performance_->state().isError();
    return cleanupSettled && performanceSettled;
}

QString QuickBoostCoordinator::unsettledMessage() const
{
    const bool junk = cleanup_ && !deepCleanSettled(cleanup_->state());
    const bool performance = performance_ && !performance_->state().isReady() && !performance_->state().isError();
    // For example, when only Deep Clean is still busy, the message reads "The junk scan did not
    // finish in time. Try again, …".
    const QString which = junk && performance ? QStringLiteral("The junk scan and the performance inspection did")
                          : junk              ? QStringLiteral("The junk scan did")
                                              : QStringLiteral("The performance inspection did");
    return which + QStringLiteral(" not finish in time. Try again, or open Deep Clean or Tune Up to see it.");
}

// --- scan ---

void QuickBoostCoordinator::startScan()
{
    // A scan already running, or a care-all, makes a new request do nothing.
    if (state_.kind == QuickBoostState::Kind::scanning || state_.kind == QuickBoostState::Kind::caring)
        return;
    setState(QuickBoostState::scanning(QStringLiteral("Starting\u2026")));
    // The scan begins on the next turn of the event loop, as a task of its own.
    QMetaObject::invokeMethod(this, [this] { runScan(); }, Qt::QueuedConnection);
}

QCoro::Task<> QuickBoostCoordinator::runScan()
{
    QPointer<QuickBoostCoordinator> self(this);
    // This is reset to scan, so a Deep Clean error that follows reads as a scan failure.
    junkFailureSource_ = QuickBoostFinding::JunkSource::scan;
    // Each setState emits stateChanged; the stage line stays at "Scanning junk files…" for the
    // whole wait.
    setState(QuickBoostState::scanning(QStringLiteral("Inspecting performance\u2026")));
    if (performance_)
        performance_->startScan();
    setState(QuickBoostState::scanning(QStringLiteral("Scanning junk files\u2026")));
    if (cleanup_)
        cleanup_->startScan();

    // The wait has a limit: a side that never settles (a scan held up by the system) must
    // not leave Quick Boost scanning for ever.
    const auto deadline = std::chrono::steady_clock::now() + waitLimit_;
    // With the default 150 ms polls and a 10-minute limit, the loop runs at most about 4,000 times
    // before the error state is set.
    while (!bothSettled()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            setState(QuickBoostState::error(unsettledMessage()));
            co_return;
        }
        auto pause = QCoro::sleepFor(pollInterval_);
        co_await pause;
        // The sleep may outlive the coordinator; touching members after its destruction is not
        // allowed, so the coroutine stops here.
        if (!self)
            co_return;
    }

    // The findings are built only once both sides have settled. The time comes from the clock_
    // seam.
    setFindings(buildFindings());
    lastScanAt_ = clock_();
    emit lastScanAtChanged();
    setState(QuickBoostState::ready());
}

// --- care ---

QCoro::Task<cleanup::CleanReport> QuickBoostCoordinator::cleanEverything()
{
    QPointer<QuickBoostCoordinator> self(this);
    cleanup::CleanReport report;
    if (!cleanup_)
        co_return report;
    // Only a Ready state has results to clean. In any other state an empty report comes back and
    // cleaned is not emitted.
    const auto* ready = cleanup_->state().as<CleanupState::Ready>();
    if (!ready)
        co_return report;
    std::vector<cleanup::CleanupCategory> categories;
    for (const auto& entry : ready->results)
        categories.push_back(entry.first);

    // cleaning_ stays true across the await, so careAll and the junk care refuse to start a second
    // clean of the same categories.
    cleaning_ = true;
    // One clean of every category: its report is what the care did, the bytes of an emptied
    // Trash being what was really removed.
    QPointer<cleanup::CleanupCoordinator> deepClean = cleanup_;
    auto clean = deepClean->clean(std::move(categories));
    const auto cleaned = co_await clean;
    if (!self)
        co_return report;
    // A clean that leaves Deep Clean in Error switches the source to clean, so the junk finding
    // shows the clean's message without the "Scan failed: " prefix.
    if (deepClean && deepClean->state().is<CleanupState::Error>())
        junkFailureSource_ = QuickBoostFinding::JunkSource::clean;
    // When the clean yields no report, the empty report (0 bytes, 0 items) is emitted and
    // returned.
    if (cleaned)
        report = *cleaned;
    cleaning_ = false;
    emit this->cleaned(report.reclaimedBytes, report.itemCount);
    co_return report;
}

void QuickBoostCoordinator::careAll()
{
    // A junk care that is cleaning would clean the same categories at the same time.
    if (state_.kind != QuickBoostState::Kind::ready || cleaning_)
        return;
    // The caring state is set before the work is queued, so startScan and careAll reject repeats
    // until it ends.
    setState(QuickBoostState::caring());
    QMetaObject::invokeMethod(this, [this] { performCareAll(); }, Qt::QueuedConnection);
}

void QuickBoostCoordinator::relieveMemoryAndRefresh()
{
    // setMemoryRelief can install an empty function, so it is checked before the call.
    if (memoryRelief_)
        memoryRelief_();
    if (performance_)
        PerformanceCoordinator::refreshLiveStatsAfterDelay(performance_);
}

QCoro::Task<> QuickBoostCoordinator::performCareAll()
{
    QPointer<QuickBoostCoordinator> self(this);
    auto cleaning = cleanEverything();
    cleanup::CleanReport report = co_await cleaning;
    if (!self)
        co_return;
    // Memory is released after the clean. The findings are then rebuilt from the coordinators'
    // current states, and the cared state carries the clean's report.
    relieveMemoryAndRefresh();
    // Fixed items are the items the clean took; launch agents are never touched.
    setFindings(buildFindings());
    setState(QuickBoostState::cared(std::move(report)));
}

void QuickBoostCoordinator::care(QuickBoostFindingKind kind)
{
    switch (kind) {
    case QuickBoostFindingKind::junk:
        // The junk care is refused while another clean or care-all runs, so two cleans never
        // overlap.
        if (cleaning_ || state_.kind == QuickBoostState::Kind::caring)
            return;
        careForJunk();
        break;
    case QuickBoostFindingKind::performance:
        // The performance care releases memory now and rebuilds the findings only after
        // findingsRebuildDelay_ (400 ms by default).
        relieveMemoryAndRefresh();
        rebuildFindingsLater();
        break;
    case QuickBoostFindingKind::hygiene:
        // The hygiene finding has no care action here.
        break;
    }
}

QCoro::Task<> QuickBoostCoordinator::careForJunk()
{
    QPointer<QuickBoostCoordinator> self(this);
    setCaring(QuickBoostFindingKind::junk, true);
    // This is cleared at the start, so lastJunkCare_ only ever holds the report of a finished
    // care.
    lastJunkCare_.reset();
    auto cleaning = cleanEverything();
    cleanup::CleanReport report = co_await cleaning;
    if (!self)
        co_return;
    lastJunkCare_ = std::move(report);
    setFindings(buildFindings());
    setCaring(QuickBoostFindingKind::junk, false);
}

QCoro::Task<> QuickBoostCoordinator::rebuildFindingsLater()
{
    QPointer<QuickBoostCoordinator> self(this);
    setCaring(QuickBoostFindingKind::performance, true);
    // Performance stays in caringKinds_ for the whole delay, so isCaring reports it until the
    // rebuild.
    co_await QCoro::sleepFor(findingsRebuildDelay_);
    if (!self)
        co_return;
    setFindings(buildFindings());
    setCaring(QuickBoostFindingKind::performance, false);
}

void QuickBoostCoordinator::reset()
{
    // cleaning_, caringKinds_ and lastScanAt_ are left as they are. A scan still waiting sets its
    // own state again once it ends.
    setState(QuickBoostState::idle());
    setFindings({});
}

}  // namespace ormelin::system
