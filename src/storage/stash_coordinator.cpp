/*
 * Drives the clutter scans and the moves to the Trash for the user interface, and keeps what they
 * produce: the items per category, the selected IDs, the scan state and the model of the current
 * tab. scan() starts the runScan coroutine, which runs the four scanners one after another on
 * worker threads and stores each list as it arrives. moveSelectedToTrash() hands copies of the
 * selected items to moveItems on a worker; finishTrash then drops the moved items and remeasures
 * the folders that held them. generation_ rises with each scan and reset, so coroutines begun
 * earlier drop their results, and QPointer checks cover the coordinator being destroyed meanwhile.
 */
#include "storage/stash_coordinator.h"


#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include <algorithm>
#include <exception>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/event_loop_turn.h"
#include "platform/file_system.h"
#include "storage/stash_selection.h"
#include "platform/log_categories.h"
#include "platform/utf8_text.h"
#include "platform/visible_text.h"
#include "platform/walk_error.h"

namespace ormelin::storage {

// The model is parented to the coordinator, so Qt deletes it along with it.
StashCoordinator::StashCoordinator(platform::Environment environment, QObject* parent)
    : QObject(parent), environment_(std::move(environment)), currentModel_(new StashItemListModel(selectedIDs_, this))
{
    // Built from the member, since the parameter has already been moved from.
    moveToTrash_ = TrashBatch::toTrash(environment_);
}

StashCoordinator::~StashCoordinator()
{
    if (stopSource_)
        stopSource_->request_stop();  // the finders still running end early; nobody waits
    trashStop_.request_stop();        // a move still running stops before its next item
}

void StashCoordinator::setTab(ClutterCategory tab)
{
    // Same tab: no signals.
    if (tab == tab_)
        return;
    tab_ = tab;
    auto it = items_.find(tab_);
    // The model gets its own copy of the tab's list; a category not scanned yet shows empty.
    currentModel_->setItems(it == items_.end() ? std::vector<ClutterItem>{} : it->second);
    emit tabChanged();
    emit currentItemsChanged();
    emit selectionChanged();  // the count and bytes are those of the new tab
}

std::vector<ClutterItem> StashCoordinator::currentItems() const
{
    auto it = items_.find(tab_);
    return it == items_.end() ? std::vector<ClutterItem>{} : it->second;
}

std::int64_t StashCoordinator::totalBytes(ClutterCategory category) const
{
    auto it = items_.find(category);
    if (it == items_.end())
        return 0;
    std::int64_t total = 0;
    for (const auto& item : it->second)
        total += item.sizeBytes;
    return total;
}

std::vector<ClutterItem> StashCoordinator::selectedItems() const
{
    std::vector<ClutterItem> selected;
    auto it = items_.find(tab_);
    if (it == items_.end())
        return selected;
    for (const auto& item : it->second) {
        // Items come in list order; IDs selected that belong to no item of this tab are ignored.
        if (selectedIDs_.count(item.id))
            selected.push_back(item);
    }
    return selected;
}

void StashCoordinator::scan()
{
    // A second call while scanning does nothing; reset() is what abandons a running scan.
    if (scanRunning_)
        return;
    scanRunning_ = true;
    // The new generation makes any earlier runScan drop what it still receives.
    const auto generation = ++generation_;
    stopSource_ = std::make_unique<std::stop_source>();
    setState(Scanning{largeFilesStage});
    clearResults();
    // Not awaited: the coroutine suspends at its first co_await and goes on from the event loop.
    runScan(generation, stopSource_->get_token());
}

QCoro::Task<> StashCoordinator::runScan(std::uint64_t generation, std::stop_token stop)
{
    QPointer<StashCoordinator> self(this);
    // The workers get copies: they never touch the coordinator.
    const auto environment = environment_;
    const auto large = largeFiles;
    const auto copies = duplicates;
    const auto alike = similarImages;
    const auto folder = downloads;
    struct Stage {
        const char* text;
        ClutterCategory category;
        std::function<std::vector<ClutterItem>()> work;
    };
    // The stages run in this order, one at a time; a stage starts only after the previous one's
    // result has been stored.
    const Stage stages[] = {
        {largeFilesStage, ClutterCategory::largeFiles, [=] { return large.scan(environment, stop); }},
        {duplicatesStage, ClutterCategory::duplicates, [=] { return copies.scan(environment, stop); }},
        {similarImagesStage, ClutterCategory::similarImages, [=] { return alike.scan(environment, stop); }},
        {downloadsStage, ClutterCategory::downloads, [=] { return folder.scan(environment, stop); }},
    };
    // Results always arrive from the event loop, never inside scan() itself, even when a
    // stage finishes before it is awaited.
    auto firstTurn = platform::nextEventLoopTurn();
    co_await firstTurn;
    if (!self || generation_ != generation)
        co_return;
    // What a stage found, or why it failed (a folder its walk could not read).
    struct Found {
        std::vector<ClutterItem> items;
        std::optional<std::string> error;
    };
    for (const auto& stage : stages) {
        setState(Scanning{stage.text});
        // Exceptions are caught on the worker and kept as text, so a failing stage reaches the
        // coroutine as a Found with an error.
        auto future = QtConcurrent::run([work = stage.work] {
            Found found;
            try {
                found.items = work();
            } catch (const std::exception& error) {
                found.error = error.what();
            }
            return found;
        });
        auto found = co_await future;
        if (!self || generation_ != generation)
            co_return;  // reset (or gone) meanwhile: the result is dropped
        // A failing stage ends the scan: earlier stages keep their items, later ones do not run.
        if (found.error) {
            scanRunning_ = false;
            stopSource_.reset();
            setState(Error{*found.error});
            co_return;
        }
        setItems(stage.category, std::move(found.items));
    }
    scanRunning_ = false;
    stopSource_.reset();
    setState(Ready{});
}

void StashCoordinator::reset()
{
    // Stops the running stage; the generation bump below makes runScan drop whatever it still
    // returns.
    if (stopSource_)
        stopSource_->request_stop();
    stopSource_.reset();
    ++generation_;
    scanRunning_ = false;
    clearResults();
    setState(Idle{});
}

void StashCoordinator::clearResults()
{
    items_.clear();
    currentModel_->setItems({});
    emit itemsChanged();
    emit currentItemsChanged();
    // setSelection and setLastFreedBytes emit only when their value changes.
    setSelection({});
    setLastFreedBytes(0);
    if (!trashFailures_.empty()) {
        trashFailures_.clear();
        emit trashFailuresChanged();
    }
}

void StashCoordinator::toggle(const std::string& id)
{
    // erase returns 0 when the ID was not selected, and then it is selected instead.
    if (!selectedIDs_.erase(id))
        selectedIDs_.insert(id);
    selectionFlipped({id});
}

void StashCoordinator::smartSelect()
{
    // Only tabs that group copies get Smart Select; its result replaces the whole selection.
    if (tab_ != ClutterCategory::duplicates && tab_ != ClutterCategory::similarImages)
        return;
    setSelection(smartSelection(currentItems()));
}

void StashCoordinator::trashSelected()
{
    moveSelectedToTrash();
}

QCoro::Task<StashCoordinator::TrashOutcome> StashCoordinator::moveSelectedToTrash()
{
    // One move at a time: a second call, like an empty selection, returns an empty outcome at
    // once.
    if (trashing_)
        co_return TrashOutcome{};
    auto selected = selectedItems();
    if (selected.empty())
        co_return TrashOutcome{};
    QPointer<StashCoordinator> self(this);
    // Remembered so finishTrash can tell whether a reset or new scan came while the move ran.
    const auto generation = generation_;
    trashing_ = true;
    setTrashProgress({.done = 0, .total = int(selected.size())});
    emit trashingChanged();

    // The worker gets copies and reaches the coordinator only through queued calls.
    auto report = TrashBatch::reportOnGuiThread([self](TrashProgress progress) {
        // Progress arriving after finishTrash has cleared trashing_ is dropped.
        if (self && self->trashing_)
            self->setTrashProgress(progress);
    });
    // The folder items are listed now, before the move, for measureHolders to remeasure
    // afterwards; trashStop_ is requested only in the destructor.
    auto future = QtConcurrent::run(&StashCoordinator::moveItems, std::move(selected), listedFolders(items_),
                                    moveToTrash_, trashReportInterval, trashStop_.get_token(), std::move(report));
    auto result = co_await future;
    // Coordinator gone: the outcome still goes to whoever awaits it, but nothing is updated.
    if (!self)
        co_return result.outcome;
    finishTrash(generation, std::move(result));
    // A copy of its own: QCoro moves from whatever lvalue co_return hands it.
    auto outcome = lastTrashOutcome_;
    co_return outcome;
}

StashCoordinator::MoveResult StashCoordinator::moveItems(const std::vector<ClutterItem>& items,
                                                         const std::vector<ClutterItem>& folders,
                                                         const TrashMover& mover,
                                                         std::chrono::milliseconds reportInterval,
                                                         std::stop_token stop,
                                                         const std::function<void(TrashProgress)>& report)
{
    // batch keeps the order of items, so the indexes in result.moved and result.failures point
    // back into items.
    std::vector<TrashBatch::Item> batch;
    batch.reserve(items.size());
    for (const auto& item : items)
        batch.push_back({item.url, item.sizeBytes, item.listing});
    const auto result = TrashBatch::run(batch, mover, reportInterval, stop, report);
    MoveResult done;
    auto& outcome = done.outcome;
    outcome.freedBytes = result.freedBytes;
    std::vector<std::filesystem::path> moved;
    auto moves = std::make_shared<std::vector<TrashBatch::Moved>>();
    for (std::size_t m = 0; m < result.moved.size(); ++m) {
        const auto& item = items[result.moved[m]];
        outcome.movedIDs.push_back(item.id);
        // landed may be shorter than moved; an item without an entry gets an empty destination.
        auto landed = m < result.landed.size() ? result.landed[m] : std::filesystem::path();
        moves->push_back({.from = item.url, .to = std::move(landed)});
        moved.push_back(item.url);
    }
    for (const auto& failure : result.failures)
        outcome.failures.push_back({items[failure.index].id, failure.reason});
    done.holders = measureHolders(folders, moved, stop);
    done.moves = std::move(moves);
    return done;
}

StashCoordinator::Sizes StashCoordinator::measureHolders(const std::vector<ClutterItem>& folders,
                                                         const std::vector<std::filesystem::path>& moved,
                                                         std::stop_token stop)
{
    Sizes sizes;
    // Nothing moved or no folders listed: there is nothing to remeasure.
    if (moved.empty() || folders.empty())
        return sizes;
    for (const auto& folder : holdersOf(folders, moved)) {
        // Checked between folders; folderSize also gets the token.
        if (stop.stop_requested())
            break;
        // A folder that cannot be walked now (out of descriptors) keeps the figure it has,
        // which is never smaller than what it holds after the move.
        try {
            sizes.emplace_back(folder.id, DownloadsFolderScanner::folderSize(folder.url, stop));
        } catch (const platform::WalkError& error) {
            qCWarning(storageLog).noquote() << "Could not measure" << QFile::decodeName(folder.url.c_str())
                                            << "again after a move:" << QString::fromStdString(error.what());
        }
    }
    return sizes;
}

void StashCoordinator::finishTrash(std::uint64_t generation, MoveResult result)
{
    auto& outcome = result.outcome;
    trashing_ = false;
    // Progress shows the batch as complete whether every item moved or not.
    setTrashProgress({.done = trashProgress_.total, .total = trashProgress_.total});
    // After a reset or a new scan the lists are not those the move was taken from.
    if (generation == generation_ && !outcome.movedIDs.empty()) {
        // The moved IDs are handed to dropMoved as paths.
        dropMoved(std::vector<std::filesystem::path>(outcome.movedIDs.begin(), outcome.movedIDs.end()));
        applySizes(result.holders);
    }
    // The outcome is kept and signalled even when the lists were replaced meanwhile.
    setLastFreedBytes(outcome.freedBytes);
    trashFailures_ = outcome.failures;
    lastTrashOutcome_ = std::move(outcome);
    lastMoves_ = std::move(result.moves);
    emit trashFailuresChanged();
    emit trashingChanged();
    emit trashFinished();
}

void StashCoordinator::dropMoved(const std::vector<std::filesystem::path>& moved)
{
    // removeMoved edits every category's list and returns the IDs it took out.
    const auto removed = removeMoved(items_, moved);
    if (removed.empty())
        return;
    auto it = items_.find(tab_);
    // The model keeps only the current tab's remaining items.
    currentModel_->keepOnly(it == items_.end() ? std::vector<ClutterItem>{} : it->second);
    std::vector<std::string> flipped;
    for (const auto& id : removed) {
        if (selectedIDs_.erase(id))
            flipped.push_back(id);
    }
    // Sorted, like the flipped lists setSelection builds from sorted sets.
    std::sort(flipped.begin(), flipped.end());
    emit itemsChanged();
    emit currentItemsChanged();
    selectionFlipped(flipped);
}

void StashCoordinator::applySizes(const Sizes& sizes)
{
    const std::unordered_map<std::string, std::int64_t> byId(sizes.begin(), sizes.end());
    // setSizes returns false when no size changed, and then nothing is emitted.
    if (!setSizes(items_, byId))
        return;
    currentModel_->updateSizes(byId);
    emit itemsChanged();
    emit currentItemsChanged();
    emit selectionChanged();  // the selected bytes may be others
}

void StashCoordinator::itemsMovedElsewhere(const std::vector<TrashBatch::Moved>& moves)
{
    // Moves made outside this coordinator; only their old paths matter here.
    if (moves.empty() || items_.empty())
        return;
    std::vector<std::filesystem::path> moved;
    for (const auto& move : moves)
        moved.push_back(move.from);
    followMovesElsewhere(std::move(moved));
}

QCoro::Task<> StashCoordinator::followMovesElsewhere(std::vector<std::filesystem::path> moved)
{
    QPointer<StashCoordinator> self(this);
    const auto generation = generation_;
    // The moved items disappear at once; their folders are remeasured on a worker and updated
    // later.
    dropMoved(moved);
    auto future =
        QtConcurrent::run(&StashCoordinator::measureHolders, listedFolders(items_), moved, trashStop_.get_token());
    const auto sizes = co_await future;
    if (!self || generation != generation_)
        co_return;  // reset or rescanned meanwhile: these are not its lists
    applySizes(sizes);
}

void StashCoordinator::setTrashProgress(TrashProgress progress)
{
    if (progress == trashProgress_)
        return;
    trashProgress_ = progress;
    emit trashProgressChanged();
}

void StashCoordinator::toggleDisplayId(const QString& displayId)
{
    toggle(StashItemListModel::idOfDisplayId(displayId));
}

QString StashCoordinator::phaseName() const
{
    // Indexed by state_.index(), so the names must stay in the order of State's alternatives.
    static const char* const names[] = {"idle", "scanning", "ready", "error"};
    return QString::fromLatin1(names[state_.index()]);
}

QString StashCoordinator::stageText() const
{
    if (auto* scanning = std::get_if<Scanning>(&state_))
        return platform::utf8Text(scanning->stage);
    return {};
}

QString StashCoordinator::errorMessage() const
{
    if (auto* error = std::get_if<Error>(&state_))
        return platform::utf8Text(error->message);
    return {};
}

int StashCoordinator::selectedCount() const
{
    return currentModel_->selectedCount();
}

qint64 StashCoordinator::selectedBytes() const
{
    return currentModel_->selectedBytes();
}

QStringList StashCoordinator::trashFailuresForDisplay() const
{
    QStringList lines;
    // The path quoted here, as sentences quote names, so it ends before the reason begins.
    for (const auto& failure : trashFailures_) {
        lines << QString::fromStdString(platform::quotedName(std::filesystem::path(failure.id)) + ": " +
                                        failure.reason);
    }
    return lines;
}

void StashCoordinator::setState(State state)
{
    // An equal state emits nothing and logs nothing.
    if (state == state_)
        return;
    state_ = std::move(state);
    // Each error is logged once, when its state is entered.
    if (const QString message = errorMessage(); !message.isEmpty())
        qCWarning(storageLog).noquote() << message;
    emit stateChanged();
}

void StashCoordinator::setItems(ClutterCategory category, std::vector<ClutterItem> list)
{
    auto& stored = items_[category] = std::move(list);
    emit itemsChanged();
    // Only the current tab's model is refilled; selectionChanged follows because the selected
    // count and bytes come from that model.
    if (category == tab_) {
        currentModel_->setItems(stored);
        emit currentItemsChanged();
        emit selectionChanged();
    }
}

void StashCoordinator::setSelection(std::set<std::string> ids)
{
    if (ids == selectedIDs_)
        return;
    std::vector<std::string> flipped;
    // Both sets are sorted, as std::set_symmetric_difference needs. Example: selected {a, b}, new
    // {b, c}: flipped is {a, c}.
    std::set_symmetric_difference(ids.begin(), ids.end(), selectedIDs_.begin(), selectedIDs_.end(),
                                  std::back_inserter(flipped));
    selectedIDs_ = std::move(ids);
    selectionFlipped(flipped);
}

void StashCoordinator::selectionFlipped(const std::vector<std::string>& ids)
{
    // No flipped IDs: the model and the signal are left alone.
    if (ids.empty())
        return;
    currentModel_->selectionFlipped(ids);
    emit selectionChanged();
}

void StashCoordinator::setLastFreedBytes(std::int64_t bytes)
{
    if (bytes == lastFreedBytes_)
        return;
    lastFreedBytes_ = bytes;
    emit lastFreedBytesChanged();
}

}  // namespace ormelin::storage
