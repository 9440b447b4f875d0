#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include "cleanup/engine/cleanup_coordinator.h"
#include "system/performance_coordinator.h"
#include "system/quick_boost_finding.h"
#include "system/quick_boost_state.h"

namespace ormelin::system {

// The state holder of Quick Boost, on the GUI thread. It starts the Deep Clean scan and the
// Tune Up inspection together, waits (polling their states) until both have come to rest,
// condenses them into the junk, performance and hygiene findings, and offers care: clean
// every category's selection, release memory, and report what was done. It holds the two
// coordinators without owning them.
class QuickBoostCoordinator : public QObject {
    Q_OBJECT

public:
    using Clock = std::chrono::system_clock;

    QuickBoostCoordinator(cleanup::CleanupCoordinator* cleanup, PerformanceCoordinator* performance,
                          QuickBoostFinding::FileByteCountText fileText, QObject* parent = nullptr);

    const QuickBoostState& state() const { return state_; }
    // The two coordinators it holds (none once they are gone).
    cleanup::CleanupCoordinator* cleanup() const { return cleanup_; }
    PerformanceCoordinator* performance() const { return performance_; }
    const std::vector<QuickBoostFinding>& findings() const { return findings_; }
    std::optional<Clock::time_point> lastScanAt() const { return lastScanAt_; }

    // Starts a scan unless one runs or care-all runs; returns at once.
    void startScan();
    // Starts care-all when the findings are ready and no finding's care is cleaning; returns
    // at once.
    void careAll();
    // Back to idle without findings; running work is not stopped. lastScanAt stays.
    void reset();
    // The care action of one finding; the state does not change. The junk care is ignored
    // while care-all or another junk care is cleaning.
    void care(QuickBoostFindingKind kind);
    // Whether the care of a finding runs now: the junk care until its cleans end, the
    // performance care until the findings are rebuilt after it.
    bool isCaring(QuickBoostFindingKind kind) const { return caringKinds_.contains(kind); }
    // True while care-all or the junk care cleans the Deep Clean categories.
    bool isCleaning() const { return cleaning_; }
    // What the last junk care did, once it ended: its finding's row shows the junk as it is
    // after it, not what it took.
    const std::optional<cleanup::CleanReport>& lastJunkCare() const { return lastJunkCare_; }

    // The three findings from the two coordinators as they are now.
    std::vector<QuickBoostFinding> buildFindings() const;

    // --- intervals and seams ---
    std::chrono::milliseconds pollInterval() const { return pollInterval_; }
    void setPollInterval(std::chrono::milliseconds interval) { pollInterval_ = interval; }
    // How long a scan waits for Deep Clean and Tune Up to settle (10 minutes). Past it the
    // scan ends in the error state, naming the side that did not finish; that side's own
    // scan goes on.
    std::chrono::milliseconds waitLimit() const { return waitLimit_; }
    void setWaitLimit(std::chrono::milliseconds limit) { waitLimit_ = limit; }
    std::chrono::milliseconds findingsRebuildDelay() const { return findingsRebuildDelay_; }
    void setFindingsRebuildDelay(std::chrono::milliseconds delay) { findingsRebuildDelay_ = delay; }
    // Asks the allocator to give free memory back (malloc_trim by default).
    void setMemoryRelief(std::function<void()> relief) { memoryRelief_ = std::move(relief); }
    void setClock(std::function<Clock::time_point()> clock) { clock_ = std::move(clock); }

signals:
    void stateChanged();
    void findingsChanged();
    void lastScanAtChanged();
    void caringChanged();
    // Care-all or the junk care has finished cleaning the categories of a ready Deep Clean
    // result: the bytes the cleans reclaimed and the items they moved (0 and 0 when nothing
    // was selected).
    void cleaned(qint64 reclaimedBytes, int itemCount);

private:
    QCoro::Task<> runScan();
    QCoro::Task<> performCareAll();
    QCoro::Task<> careForJunk();
    QCoro::Task<> rebuildFindingsLater();
    // Cleans every category of a ready Deep Clean result in one clean, and says what it did;
    // an item left in one category does not stop the others.
    QCoro::Task<cleanup::CleanReport> cleanEverything();
    bool bothSettled() const;
    // Why a scan stopped waiting: the sides that have not settled.
    QString unsettledMessage() const;
    void relieveMemoryAndRefresh();
    void setState(QuickBoostState state);
    void setFindings(std::vector<QuickBoostFinding> findings);
    void setCaring(QuickBoostFindingKind kind, bool caring);

    QPointer<cleanup::CleanupCoordinator> cleanup_;
    QPointer<PerformanceCoordinator> performance_;
    QuickBoostFinding::FileByteCountText fileText_;
    QuickBoostState state_;
    std::vector<QuickBoostFinding> findings_;
    std::optional<Clock::time_point> lastScanAt_;
    std::set<QuickBoostFindingKind> caringKinds_;
    bool cleaning_ = false;
    std::optional<cleanup::CleanReport> lastJunkCare_;
    // What a Deep Clean error came from: the last scan, or a clean this coordinator awaited.
    QuickBoostFinding::JunkSource junkFailureSource_ = QuickBoostFinding::JunkSource::scan;

    std::chrono::milliseconds pollInterval_{150};
    std::chrono::milliseconds waitLimit_{std::chrono::minutes(10)};
    std::chrono::milliseconds findingsRebuildDelay_{400};
    std::function<void()> memoryRelief_;
    std::function<Clock::time_point()> clock_;
};

}  // namespace ormelin::system
