#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include "platform/environment.h"
#include "platform/trash.h"
#include "storage/clutter_item.h"
#include "storage/downloads_folder_scanner.h"
#include "storage/duplicates_scanner.h"
#include "storage/large_files_scanner.h"
#include "storage/similar_images_scanner.h"
#include "storage/stash_item_list_model.h"
#include "storage/trash_batch.h"

namespace ormelin::storage {

// The Stash module: runs the four finders one after another as one scan, keeps what each
// found, the user's selection and the size of the last move to the Trash. Lives on the GUI
// thread; the finders and the moves to the Trash run on the thread pool.
//
// For the screen: currentItemsModel lists the tab on screen (it changes row by row, so
// selecting and moving thousands of items keeps the window responsive); selectedCount and
// selectedBytes describe the selection in that tab. trashSelected() starts a move and
// returns at once; while it runs, isTrashing is true and trashDoneCount of trashTotalCount
// items are done. When it ends, trashFinished() is emitted and lastMovedCount,
// lastFreedBytes (what the moved items take, now in the Trash: "<bytes> moved to the Trash")
// and trashFailures ("k items couldn't be moved", one line per item with the reason)
// describe it.
class StashCoordinator : public QObject {
    Q_OBJECT

public:
    struct Idle {
        bool operator==(const Idle&) const = default;
    };
    struct Scanning {
        std::string stage;
        bool operator==(const Scanning&) const = default;
    };
    struct Ready {
        bool operator==(const Ready&) const = default;
    };
    struct Error {
        std::string message;
        bool operator==(const Error&) const = default;
    };
    using State = std::variant<Idle, Scanning, Ready, Error>;

    // One item the Trash refused, with the reason.
    struct TrashFailure {
        std::string id;
        std::string reason;
        bool operator==(const TrashFailure&) const = default;
    };

    // What one move to the Trash did: the ids moved (in list order), the bytes they take
    // (measured as they moved: TrashBatch::Result) and the items that stayed, each with the
    // reason.
    struct TrashOutcome {
        std::vector<std::string> movedIDs;
        std::int64_t freedBytes = 0;
        std::vector<TrashFailure> failures;
        bool operator==(const TrashOutcome&) const = default;
    };

    // How far the running move is: items done (moved or failed) of all it takes.
    using TrashProgress = TrashBatch::Progress;

    // Moves one item to the Trash; TrashBatch::toTrash by default. Called on a worker
    // thread, one item at a time.
    using TrashMover = TrashBatch::Mover;

    static constexpr const char* largeFilesStage = "Looking for large files\u2026";
    static constexpr const char* duplicatesStage = "Hashing for duplicates\u2026";
    static constexpr const char* similarImagesStage = "Grouping similar images\u2026";
    static constexpr const char* downloadsStage = "Reading Downloads\u2026";

    explicit StashCoordinator(platform::Environment environment, QObject* parent = nullptr);
    ~StashCoordinator() override;

    const platform::Environment& environment() const { return environment_; }

    // The finders, created once and used by every scan.
    LargeFilesScanner largeFiles;
    DuplicatesScanner duplicates;
    SimilarImagesScanner similarImages;
    DownloadsFolderScanner downloads;

    void setTrashMover(TrashMover mover) { moveToTrash_ = std::move(mover); }
    // Shortest time between two progress reports of a running move.
    std::chrono::milliseconds trashReportInterval{50};

    const State& state() const { return state_; }
    // For tests of the screens: puts the coordinator in a state its own work never reaches
    // (error); the scan and the moves set the state themselves.
    void setState(State state);
    ClutterCategory tab() const { return tab_; }
    void setTab(ClutterCategory tab);
    const std::map<ClutterCategory, std::vector<ClutterItem>>& items() const { return items_; }
    const std::set<std::string>& selectedIDs() const { return selectedIDs_; }
    std::int64_t lastFreedBytes() const { return lastFreedBytes_; }
    const std::vector<TrashFailure>& trashFailures() const { return trashFailures_; }
    bool isScanning() const { return scanRunning_; }
    bool isTrashing() const { return trashing_; }
    const TrashProgress& trashProgress() const { return trashProgress_; }
    // The outcome of the last move that ended (empty before the first).
    const TrashOutcome& lastTrashOutcome() const { return lastTrashOutcome_; }
    // Where each item that move took was, and is now; in the order of its movedIDs.
    const std::vector<TrashBatch::Moved>& lastMoves() const { return *lastMoves_; }
    StashItemListModel* currentItemsModel() const { return currentModel_; }

    // The list of the tab on screen (empty before its finder has returned).
    std::vector<ClutterItem> currentItems() const;
    std::int64_t totalBytes(ClutterCategory category) const;
    // The items of the tab on screen whose id is selected, in list order.
    std::vector<ClutterItem> selectedItems() const;

    // Starts a scan of all four categories; ignored while one runs. A finder that fails (a
    // folder its walk cannot read, as out of descriptors) ends the scan in Error with its
    // message; the categories found before it stay.
    void scan();
    // Stops following the running scan (its finders are asked to stop, their results are
    // dropped) and returns to idle with no results.
    void reset();
    void toggle(const std::string& id);
    // The screens write the selection directly (choosing another category empties it).
    void setSelectedIDs(std::set<std::string> ids) { setSelection(std::move(ids)); }
    void clearSelection() { setSelection({}); }
    // In the duplicates and similar-images tabs: keeps the newest member of every group and
    // selects the others, replacing the selection.
    void smartSelect();
    // Moves the selected items of the tab on screen to the Trash, one at a time on the thread
    // pool; returns at once. Nothing happens while a move runs or when nothing in the tab is
    // selected. What moved leaves every category (with anything listed inside a moved
    // folder); the other members of its group stay listed while they are two or more, and a
    // lone one leaves the group's category. A listed folder that held a moved item shows what
    // it takes now, measured again before the move ends. What failed stays listed and
    // selected. See the class comment for what the screen reads meanwhile and afterwards.
    void trashSelected();
    // The same move as a task that ends with its outcome (an empty outcome when nothing was
    // started). The coordinator's state is updated before the task ends.
    QCoro::Task<TrashOutcome> moveSelectedToTrash();

    // Items that another part of the program moved to the Trash (the Disk Map's moves): they
    // leave the lists as after a move of this module's own, and a listed folder that held one
    // is measured again (on the thread pool; its size changes when that is done).
    void itemsMovedElsewhere(const std::vector<TrashBatch::Moved>& moves);

    // For the screens: an item's id as an opaque text (the model's itemId role), and back.
    static QString displayId(const std::string& id) { return StashItemListModel::displayId(id); }
    void toggleDisplayId(const QString& displayId);

    QString phaseName() const;     // idle, scanning, ready, error
    QString stageText() const;     // while scanning; empty otherwise
    QString errorMessage() const;  // in the error state; empty otherwise
    qint64 currentTotalBytes() const { return totalBytes(tab_); }
    int selectedCount() const;
    qint64 selectedBytes() const;
    // One line per item the last move left: its path, quoted as sentences quote names, then
    // the reason.
    QStringList trashFailuresForDisplay() const;
    int lastMovedCount() const { return int(lastTrashOutcome_.movedIDs.size()); }
    int trashDoneCount() const { return trashProgress_.done; }
    int trashTotalCount() const { return trashProgress_.total; }

signals:
    void stateChanged();
    void tabChanged();
    void itemsChanged();
    void currentItemsChanged();  // the list of the tab on screen (not its selection)
    void selectionChanged();
    void lastFreedBytesChanged();
    void trashFailuresChanged();
    void trashingChanged();
    void trashProgressChanged();
    // A move to the Trash ended; lastTrashOutcome tells what it did.
    void trashFinished();

private:
    QCoro::Task<> runScan(std::uint64_t generation, std::stop_token stop);
    void setItems(ClutterCategory category, std::vector<ClutterItem> list);
    void setSelection(std::set<std::string> ids);
    // The selection changed for these ids (sorted).
    void selectionFlipped(const std::vector<std::string>& ids);
    void setTrashProgress(TrashProgress progress);
    // A listed item's new size, by id.
    using Sizes = std::vector<std::pair<std::string, std::int64_t>>;
    struct MoveResult {
        TrashOutcome outcome;
        // Shared, not copied: a move of thousands of items hands them over a few times.
        std::shared_ptr<const std::vector<TrashBatch::Moved>> moves;
        Sizes holders;  // the listed folders that held moved items, measured after the move
    };
    void finishTrash(std::uint64_t generation, MoveResult result);
    // Moves the items one at a time on the calling thread; `report` hears of progress now
    // and then. Stops between items when asked. Then measures those of `folders` (the listed
    // folders) that held a moved item.
    static MoveResult moveItems(const std::vector<ClutterItem>& items, const std::vector<ClutterItem>& folders,
                                const TrashMover& mover, std::chrono::milliseconds reportInterval,
                                std::stop_token stop, const std::function<void(TrashProgress)>& report);
    // What each of the folders that held one of `moved` takes now (on the calling thread).
    static Sizes measureHolders(const std::vector<ClutterItem>& folders,
                                const std::vector<std::filesystem::path>& moved, std::stop_token stop);
    // Takes what moved out of every list, with the selection of it.
    void dropMoved(const std::vector<std::filesystem::path>& moved);
    void applySizes(const Sizes& sizes);
    QCoro::Task<> followMovesElsewhere(std::vector<std::filesystem::path> moved);
    void setLastFreedBytes(std::int64_t bytes);
    // Drops the found items, the selection, the freed figure and the trash failures.
    void clearResults();

    platform::Environment environment_;
    TrashMover moveToTrash_;
    State state_ = Idle{};
    ClutterCategory tab_ = ClutterCategory::largeFiles;
    std::map<ClutterCategory, std::vector<ClutterItem>> items_;
    std::set<std::string> selectedIDs_;
    std::int64_t lastFreedBytes_ = 0;
    std::vector<TrashFailure> trashFailures_;

    bool scanRunning_ = false;
    std::uint64_t generation_ = 0;  // a scan's results count only while this is its number
    std::unique_ptr<std::stop_source> stopSource_;

    bool trashing_ = false;
    TrashProgress trashProgress_;
    TrashOutcome lastTrashOutcome_;
    std::shared_ptr<const std::vector<TrashBatch::Moved>> lastMoves_ =
        std::make_shared<std::vector<TrashBatch::Moved>>();
    std::stop_source trashStop_;  // asked to stop when the coordinator goes away

    StashItemListModel* currentModel_;
};

}  // namespace ormelin::storage
