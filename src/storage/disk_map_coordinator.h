#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoroTask>

#include "platform/environment.h"
#include "platform/trash.h"
#include "storage/disk_map_progress.h"
#include "storage/disk_map_scanner.h"
#include "storage/disk_map_tree.h"
#include "storage/fs_entity.h"
#include "storage/trash_arrivals.h"
#include "storage/trash_batch.h"

namespace ormelin::storage {

// The Disk Map module: scans a chosen folder into a tree, keeps the folder in focus with
// its drill-down path and the selection among its children, and moves selected items to
// the Trash keeping the totals right. Lives on the GUI thread; the walk runs on the thread
// pool. Nodes are remembered by id, so nothing kept here or by the screens can dangle.
class DiskMapCoordinator : public QObject {
    Q_OBJECT
    // Read by the folder picker the screen opens on folderPickRequested.
    Q_PROPERTY(QString pickerMessage READ pickerMessage CONSTANT)
    Q_PROPERTY(QString pickerConfirmLabel READ pickerConfirmLabel CONSTANT)
    Q_PROPERTY(QUrl pickerStartFolder READ pickerStartFolder CONSTANT)

public:
    struct Idle {};
    struct Picking {};
    struct Scanning {
        DiskMapProgress progress;
    };
    struct Ready {
        std::shared_ptr<DiskMapTree> tree;
        FSEntity root() const { return tree ? tree->root() : FSEntity(); }
    };
    struct Error {
        QString message;
    };
    using State = std::variant<Idle, Picking, Scanning, Ready, Error>;

    // One selected item the Trash refused, with the reason.
    struct TrashFailure {
        FSEntityId id;
        std::filesystem::path url;
        std::string reason;
    };

    // What one move to the Trash did: the ids moved (in the order they were taken), the
    // bytes they took and the items that stayed, each with the reason.
    struct TrashOutcome {
        std::vector<FSEntityId> movedIDs;
        std::int64_t freedBytes = 0;  // measured as they moved (TrashBatch::Result)
        std::vector<TrashFailure> failures;
    };
    // How far the running move is: items done (moved or failed) of all it takes.
    using TrashProgress = TrashBatch::Progress;

    // Moves one item to the Trash; TrashBatch::toTrash by default. Called on a worker thread,
    // one item at a time.
    using TrashMover = TrashBatch::Mover;

    static constexpr const char* pickerMessageText = "Pick a folder or volume to visualise";
    static constexpr const char* pickerConfirmText = "Scan";

    explicit DiskMapCoordinator(platform::Environment environment, QObject* parent = nullptr);
    ~DiskMapCoordinator() override;

    // Settings of the scanners this coordinator creates (tests shorten or pin them).
    std::chrono::nanoseconds progressInterval = std::chrono::milliseconds(33);
    int scanThreads = 0;
    std::uint32_t scanNodeLimit = DiskMapTree::none;
    void setTrashMover(TrashMover mover) { moveToTrash_ = std::move(mover); }
    // Shortest time between two progress reports of a running move.
    std::chrono::milliseconds trashReportInterval{50};

    const platform::Environment& environment() const { return environment_; }
    const State& state() const { return state_; }
    // The screen writes the state too (its Cancel button shows idle).
    void setState(State state);
    FSEntity focused() const;
    const std::vector<FSEntityId>& history() const { return history_; }
    const std::set<FSEntityId>& selectedIDs() const { return selectedIDs_; }
    void setSelectedIDs(std::set<FSEntityId> ids);
    std::int64_t lastFreedBytes() const { return lastFreedBytes_; }
    const std::vector<TrashFailure>& trashFailures() const { return trashFailures_; }
    bool isTrashing() const { return trashing_; }
    const TrashProgress& trashProgress() const { return trashProgress_; }
    // The outcome of the last move that ended (empty before the first).
    const TrashOutcome& lastTrashOutcome() const { return lastTrashOutcome_; }
    // Where each item that move took was, and is now; in the order of its movedIDs.
    const std::vector<TrashBatch::Moved>& lastMoves() const { return lastMoves_; }
    const std::shared_ptr<DiskMapScanner>& scanner() const { return scanner_; }
    bool isScanRunning() const { return scanRunning_; }
    // A node of the tree on show; null when there is none with that id any more.
    FSEntity entity(FSEntityId id) const;

    // Asks the screen for a folder (folderPickRequested); its answer comes to folderPicked.
    void pickFolder();
    // The picker's answer: a local folder starts a scan, anything else changes nothing.
    Q_INVOKABLE void folderPicked(const QUrl& folder);
    // Starts a scan of `url`, abandoning a running one. A path that does not exist (a
    // picked name the picker could not pass on as it is, a folder gone meanwhile) gives the
    // error state with missingFolderMessage instead. A scan whose tree ran out of room ends
    // in the error state with truncatedTreeMessage, never as a map of part of the folder,
    // and so does one whose walk could not read a folder (out of descriptors), with the
    // walk's message.
    void startScan(const std::filesystem::path& url);
    // Stops following the running scan and stops its walk; the state stays as it is.
    void cancel();
    // For the screen's Cancel button: cancel, then show idle.
    void cancelToIdle();
    // Cancel, then idle with no tree, no path, no selection and no freed bytes.
    void reset();
    // Focuses a folder that has children; anything else changes nothing.
    void drill(FSEntityId id);
    void back();
    void jump(int index);
    void toggle(FSEntityId id);
    // What a move takes and the selection bar counts: every marked entity below the focused
    // folder, on any ring, in depth-first children order, leaving out one whose folder
    // (below the focused one) is marked too, since it goes with that folder. Marks of
    // entities that are gone or lie elsewhere are not counted.
    std::vector<FSEntity> selectedEntities() const;
    // Moves the selected entities (selectedEntities) that are not protected to the Trash,
    // one at a time on the thread pool, and returns at once; nothing happens while a move
    // runs. While it runs, isTrashing is true and trashDoneCount of trashTotalCount items
    // are done. When it ends the tree shows what a new scan of the folders the move touched
    // would (TrashArrivals): the moved entities leave their folders and, when the Trash lies
    // in the tree, come back under its files/ folder with their information files in info/,
    // every folder above them following in sizes and counts. The marks are emptied,
    // lastFreedBytes is what the moved entities take (now in the Trash), measured as they
    // moved, and trashFailures holds one entry per selected item that stayed, with the
    // reason: system items (protectionReason) and failed moves; trashFinished() is emitted.
    // When only system items are selected nothing moves, the marks stay and only
    // trashFailures changes.
    void trashSelected();
    // The same move as a task that ends with its outcome (an empty outcome when nothing was
    // started). The coordinator's state is updated before the task ends.
    QCoro::Task<TrashOutcome> moveSelectedToTrash();

    // Items that another part of the program moved to the Trash (the Stash's moves): the
    // tree follows as after a move of its own, and marks and drill-down folders that were
    // among them or inside them go. No outcome, no trashFinished.
    void itemsMovedElsewhere(const std::vector<TrashBatch::Moved>& moves);

    QString phaseName() const;  // idle, picking, scanning, ready, error
    qulonglong scannedBytes() const;
    QString activePathText() const;
    QString errorMessage() const;
    QString focusedIdText() const;
    QStringList historyNames() const;
    QStringList trashFailuresForDisplay() const;
    int lastMovedCount() const { return int(lastTrashOutcome_.movedIDs.size()); }
    int trashDoneCount() const { return trashProgress_.done; }
    int trashTotalCount() const { return trashProgress_.total; }
    int treeRevision() const { return treeRevision_; }
    QString pickerMessage() const { return QString::fromUtf8(pickerMessageText); }
    QString pickerConfirmLabel() const { return QString::fromUtf8(pickerConfirmText); }
    QUrl pickerStartFolder() const;

    static QString missingFolderMessage(const std::filesystem::path& url);
    static QString truncatedTreeMessage(const std::filesystem::path& url);
    // Why an item is never moved to the Trash: the system folder it is or lies in.
    std::string protectionReason(const std::filesystem::path& url) const;

signals:
    void stateChanged();
    void focusChanged();
    void selectionChanged();
    void lastFreedBytesChanged();
    void trashFailuresChanged();
    // The tree was edited (items moved to the Trash): redraw from it.
    void treeChanged();
    void folderPickRequested();
    void trashingChanged();
    void trashProgressChanged();
    // A move to the Trash ended; lastTrashOutcome tells what it did.
    void trashFinished();

private:
    QCoro::Task<> runScan(std::shared_ptr<DiskMapScanner> scanner, std::filesystem::path url, std::uint64_t generation);
    void applyProgress(std::uint64_t generation, const DiskMapProgress& progress);
    void setFocus(std::vector<FSEntityId> history);
    void setLastFreedBytes(std::int64_t bytes);
    void setTrashProgress(TrashProgress progress);
    // Takes the moved entities out of the tree on show, puts them where they landed when
    // that is in the tree, and re-totals (TrashArrivals). moves[i] says where moved[i] went.
    void removeFromTree(const std::vector<FSEntityId>& moved, const std::vector<TrashBatch::Moved>& moves);
    const DiskMapTree* tree() const;

    platform::Environment environment_;
    TrashMover moveToTrash_;
    State state_ = Idle{};
    std::vector<FSEntityId> history_;  // the root first; the last entry is focused
    std::set<FSEntityId> selectedIDs_;
    std::int64_t lastFreedBytes_ = 0;
    std::vector<TrashFailure> trashFailures_;
    std::shared_ptr<DiskMapTree> tree_;  // the tree of the last completed scan
    std::shared_ptr<DiskMapScanner> scanner_;
    bool scanRunning_ = false;
    std::uint64_t generation_ = 0;  // a scan's reports and result count only while this is its number
    int treeRevision_ = 0;

    bool trashing_ = false;
    TrashProgress trashProgress_;
    TrashOutcome lastTrashOutcome_;
    std::vector<TrashBatch::Moved> lastMoves_;
    std::stop_source trashStop_;  // asked to stop when the coordinator goes away
};

}  // namespace ormelin::storage
