#pragma once

#include <QFuture>
#include <QObject>
#include <QString>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "cleanup/engine/cleanup_category.h"
#include "cleanup/engine/cleanup_state.h"
#include "cleanup/engine/junk_node.h"
#include "cleanup/engine/scan_engine.h"
#include "platform/environment.h"

namespace ormelin::cleanup {

// The Deep Clean state holder, on the GUI thread: scans for junk, applies the default
// selection, keeps the result while the user reviews it, changes the selection, cleans one
// category or several at once (selected items to the Trash; selected Trash folders emptied)
// with one report, prunes what was cleaned and, after a pause, shows the remaining result
// again, with the Trash measured again when the clean moved anything there. Deep Clean's cards, review and "Clean All" and Quick Boost's care all clean
// through it, and the Dashboard records its report.
class CleanupCoordinator : public QObject {
    Q_OBJECT
public:
    // The shared engine over the process environment.
    explicit CleanupCoordinator(QObject* parent = nullptr);
    // Any engine; cleans move to the Trash of the given environment.
    CleanupCoordinator(std::shared_ptr<ScanEngine> engine, platform::Environment environment,
                       QObject* parent = nullptr);
    // A scan still running is asked to stop; its scanners end at their next entry.
    ~CleanupCoordinator() override;

    const CleanupState& state() const { return state_; }
    // The kept results while the state is ready, else null.
    const ScanResult* results() const;
    bool isScanRunning() const { return scanRunning_; }

    // The category the review screen shows; written by the screens only.
    std::optional<CleanupCategory> reviewCategory() const { return reviewCategory_; }
    void setReviewCategory(std::optional<CleanupCategory> category);

    // Starts a scan unless one is running or a clean is moving items. Returns at once.
    void startScan();

    // Sums over every top-level node of every category while ready; 0 in any other state.
    std::int64_t totalFoundBytes() const;
    std::int64_t totalSelectedBytes() const;

    // "All" (true) re-applies the category's default selection; "None" (false)
    // deselects it and lifts its exclusions. Nothing happens unless ready with the category.
    void setAllSelected(bool selected, CleanupCategory category);
    // Selects or deselects the node with the id and its subtree, lifting exclusions.
    void toggle(bool selected, const QUuid& id, CleanupCategory category);

    // Cleans the selections of the categories (those of the results that hold one) as one
    // clean: one cleaning state, one report over all of them, one pause. An item that cannot
    // be taken stays, and the report names it with its reason; the clean goes on with the
    // rest. Returns once the clean has fully ended, with its report: at once and with none
    // when there is nothing to do (not ready, no category of the results with a selection),
    // otherwise after the pause and the return to the pruned results.
    QCoro::Task<std::optional<CleanReport>> clean(std::vector<CleanupCategory> categories);
    // The same for one category.
    QCoro::Task<std::optional<CleanReport>> clean(CleanupCategory category);

    // Every item the cleans since the last scan left where it is, in the order they met
    // them. An item a later clean took up again is no longer named by an earlier clean:
    // only the later one says whether it stayed. A new scan starts it afresh.
    const std::vector<LeftItem>& leftSinceScan() const { return leftSinceScan_; }

    // The engine later scans run on (a scan running now keeps its own); tests hand in one
    // whose scanners fail or wait.
    void setEngine(std::shared_ptr<ScanEngine> engine) { engine_ = std::move(engine); }

    // How long the report is shown before the results return (4 s).
    std::chrono::milliseconds cleanedPause() const { return cleanedPause_; }
    void setCleanedPause(std::chrono::milliseconds pause) { cleanedPause_ = pause; }

    // The shortest time between two publications of a scan's progress (34 ms: at most 30 a
    // second); each publication shows the newest record the scanners gave.
    std::chrono::milliseconds progressInterval() const { return progressInterval_; }
    void setProgressInterval(std::chrono::milliseconds interval) { progressInterval_ = interval; }

    // --- the state as text ---
    QString phaseText() const;     // the phase's name ("ready", ...)
    QString errorMessage() const;  // in the error state; empty otherwise
    QString currentPath() const;   // the location a running scan reports; empty otherwise

    // The category's default selection (CategoryDescriptor::defaultSelection) applied to the
    // node's leaves: every leaf not excluded by a rule selected, every excluded leaf not.
    static JunkNode applyDefaultSelection(JunkNode node, CleanupCategory category);
    // Drops the selected, unexcluded leaves and the inner nodes left without children.
    static std::optional<JunkNode> prune(JunkNode node);
    // The same after a clean that left the leaves `stayed`: those stay listed, deselected,
    // so the results show what is still there and the next clean does not take them up
    // again unless the user selects them.
    static std::optional<JunkNode> prune(JunkNode node, const std::set<QUuid>& stayed);
    // Puts the Trash folders measured after a clean in place of the category's nodes (the
    // category leaves the results when every Trash is empty): a folder listed before keeps
    // whether it was selected, one listed anew gets the category's default selection.
    static void replaceTrash(ScanResult& results, std::vector<JunkNode> measured);

signals:
    void stateChanged();
    void reviewCategoryChanged();

private:
    void setState(CleanupState state);
    QCoro::Task<> runScan(std::uint64_t scanNumber);
    void applyProgress(std::uint64_t scanNumber, const ScanProgress& progress);
    // The results while ready and holding the category, else null.
    const ScanResult* resultsWith(CleanupCategory category) const;
    // The Trash folders measured by the engine's Trash scanner on the thread pool; nothing
    // when the engine has none or the measuring failed.
    QFuture<std::optional<std::vector<JunkNode>>> measureTrashAgain() const;

    std::shared_ptr<ScanEngine> engine_;
    platform::Environment environment_;
    CleanupState state_;
    std::optional<CleanupCategory> reviewCategory_;
    bool scanRunning_ = false;
    std::stop_source scanStop_;  // of the running scan
    std::stop_source lifetimeStop_;  // asked to stop when the coordinator goes away
    std::uint64_t scanNumber_ = 0;
    std::uint64_t cleanNumber_ = 0;
    std::uint64_t cleanedBy_ = 0;  // the clean whose report the cleaned state shows
    std::vector<LeftItem> leftSinceScan_;
    std::chrono::milliseconds cleanedPause_{4000};
    std::chrono::milliseconds progressInterval_{34};
};

}  // namespace ormelin::cleanup
