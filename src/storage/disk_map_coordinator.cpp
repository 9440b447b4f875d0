/*
 * Runs the disk map on the GUI thread. A scan runs on a worker through QtConcurrent and is awaited
 * in a coroutine; generation_ tells the result of the current scan from those of scans cancelled
 * or replaced since, and progress reports reach the GUI thread as queued calls. State, the
 * drill-down history (root first), the set of marked entities and trash progress are each changed
 * through a setter that emits its signal. Moving marked items to the Trash runs on another worker;
 * on return, the moved nodes leave the tree only if it is still the one they were taken from.
 */
#include "storage/disk_map_coordinator.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <string>
#include <variant>

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include "platform/decoded_name.h"
#include "storage/disk_map_path_rules.h"
#include "platform/event_loop_turn.h"
#include "platform/log_categories.h"
#include "platform/visible_text.h"
#include "platform/walk_error.h"

namespace ormelin::storage {

namespace {

// The item by its name, as the program's sentences quote names.
QString quotedNameOf(const std::filesystem::path& path)
{
    // A path with no file name, such as "/" or "/usr/", is quoted whole.
    return platform::quotedName(path.has_filename() ? platform::decodedName(path.filename())
                                                    : platform::decodedName(path));
}

}  // namespace

DiskMapCoordinator::DiskMapCoordinator(platform::Environment environment, QObject* parent)
    : QObject(parent), environment_(std::move(environment))
{
    // Chosen once for the environment and handed to every trash batch.
    moveToTrash_ = TrashBatch::toTrash(environment_);
}

DiskMapCoordinator::~DiskMapCoordinator()
{
    cancel();
    trashStop_.request_stop();  // a move still running stops before its next item
}

void DiskMapCoordinator::setState(State state)
{
    // Every call emits stateChanged, even when the new state equals the old, and logs any error
    // message.
    state_ = std::move(state);
    if (const QString message = errorMessage(); !message.isEmpty())
        qCWarning(storageLog).noquote() << message;
    emit stateChanged();
}

const DiskMapTree* DiskMapCoordinator::tree() const
{
    return tree_.get();
}

FSEntity DiskMapCoordinator::entity(FSEntityId id) const
{
    return tree_ ? tree_->entity(id) : FSEntity();
}

FSEntity DiskMapCoordinator::focused() const
{
    return history_.empty() ? FSEntity() : entity(history_.back());
}

void DiskMapCoordinator::setSelectedIDs(std::set<FSEntityId> ids)
{
    // An equal set emits nothing.
    if (ids == selectedIDs_)
        return;
    selectedIDs_ = std::move(ids);
    emit selectionChanged();
}

void DiskMapCoordinator::setFocus(std::vector<FSEntityId> history)
{
    history_ = std::move(history);
    emit focusChanged();
    // Marks belong to the folder on show, so every change of focus clears them.
    setSelectedIDs({});
}

void DiskMapCoordinator::setLastFreedBytes(std::int64_t bytes)
{
    if (bytes == lastFreedBytes_)
        return;
    lastFreedBytes_ = bytes;
    emit lastFreedBytesChanged();
}

// --- Picking and scanning ---

void DiskMapCoordinator::pickFolder()
{
    emit folderPickRequested();
}

void DiskMapCoordinator::folderPicked(const QUrl& folder)
{
    if (!folder.isValid() || !folder.isLocalFile())
        return;
    const QByteArray bytes = QFile::encodeName(folder.toLocalFile());
    // A URL whose local path encodes to no bytes gives nothing to scan and is ignored.
    if (bytes.isEmpty())
        return;
    startScan(std::filesystem::path(std::string(bytes.constData(), std::size_t(bytes.size()))));
}

QUrl DiskMapCoordinator::pickerStartFolder() const
{
    return QUrl::fromLocalFile(platform::decodedName(environment_.home));
}

QString DiskMapCoordinator::missingFolderMessage(const std::filesystem::path& url)
{
    return QStringLiteral("%1 could not be found. It may have been moved or renamed, or its name may hold "
                          "characters that could not be passed on; pick the folder that holds it instead.")
        .arg(quotedNameOf(url));
}

QString DiskMapCoordinator::truncatedTreeMessage(const std::filesystem::path& url)
{
    return QStringLiteral("%1 holds more items than the map can keep in memory, so it could not be mapped "
                          "completely. Pick a folder with fewer items inside.")
        .arg(quotedNameOf(url));
}

std::string DiskMapCoordinator::protectionReason(const std::filesystem::path& url) const
{
    const auto name = quotedNameOf(url);
    const auto folder = DiskMapPathRules::protectingFolder(url, environment_);
    QString text;
    // No protecting folder means a system file outside any such folder; a folder equal to the path
    // as scanned means the item is that folder itself.
    if (!folder)
        text = QStringLiteral("%1 is part of the system. System files are never moved to the Trash.").arg(name);
    else if (DiskMapPathRules::asScanned(url) == *folder)
        text = QStringLiteral("%1 is a system folder. System folders are never moved to the Trash.").arg(name);
    else
        text = QStringLiteral("%1 is inside the system folder %2. System files are never moved to the Trash.")
                   .arg(name, platform::decodedName(*folder));
    return text.toStdString();
}

void DiskMapCoordinator::startScan(const std::filesystem::path& url)
{
    // Cancelling first, then bumping the generation, means no earlier scan's progress or tree can
    // reach the screen after this call.
    cancel();
    const auto generation = ++generation_;
    struct stat st;
    // A path that cannot be stat'ed ends in Error and creates no scanner.
    if (::stat(url.c_str(), &st) != 0) {
        // Nothing to map; above all not a path that a picked name was turned into.
        setState(Error{missingFolderMessage(url)});
        return;
    }
    setState(Scanning{});

    // The QPointer turns null if the coordinator is destroyed before the queued call runs, so the
    // report is then dropped.
    QPointer<DiskMapCoordinator> self(this);
    auto onProgress = [self, generation](const DiskMapProgress& progress) {
        // Called on a scanning thread: hand the report to the GUI thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, progress] {
                if (self)
                    self->applyProgress(generation, progress);
            },
            Qt::QueuedConnection);
    };
    // Each scan gets a new scanner, configured from the coordinator's public settings before it
    // starts.
    scanner_ = std::make_shared<DiskMapScanner>(environment_, std::move(onProgress));
    scanner_->progressInterval = progressInterval;
    scanner_->threads = scanThreads;
    scanner_->maxNodes = scanNodeLimit;
    scanRunning_ = true;
    // The task is not awaited: it runs up to its first co_await and returns, and the rest resumes
    // from the event loop.
    runScan(scanner_, url, generation);
}

QCoro::Task<> DiskMapCoordinator::runScan(std::shared_ptr<DiskMapScanner> scanner, std::filesystem::path url,
                                          std::uint64_t generation)
{
    QPointer<DiskMapCoordinator> self(this);
    // The future is made outside the co_await expression: g++ 12 destroys temporaries of
    // that expression twice.
    // A walk that could not read a folder (out of descriptors) comes back as its message.
    using Outcome = std::variant<std::shared_ptr<DiskMapTree>, std::string>;
    // The lambda holds its own shared_ptr to the scanner, so the walk keeps it alive after
    // cancel() drops scanner_.
    auto future = QtConcurrent::run([scanner, url]() -> Outcome {
        try {
            return scanner->scan(url);
        } catch (const platform::WalkError& error) {
            return std::string(error.what());
        }
    });
    // The tree always arrives from the event loop, never inside the call that started the
    // scan, even when a small scan is done before it is awaited.
    auto firstTurn = platform::nextEventLoopTurn();
    co_await firstTurn;
    auto outcome = co_await future;
    // Both checks come after resuming: the coordinator may be gone, or a later scan, cancel or
    // reset may have bumped generation_.
    if (!self || generation != self->generation_)
        co_return;  // cancelled, reset or replaced: the result is dropped
    // Only a current scan clears scanRunning_, so a stale result never marks a newer scan as done.
    self->scanRunning_ = false;
    if (const auto* failure = std::get_if<std::string>(&outcome)) {
        self->tree_.reset();
        self->setFocus({});
        self->setState(Error{QString::fromStdString(*failure)});
        co_return;
    }
    const auto tree = std::get<std::shared_ptr<DiskMapTree>>(std::move(outcome));
    if (tree->truncated()) {
        // A partial tree would show wrong totals as if they were right.
        self->tree_.reset();
        self->setFocus({});
        self->setState(Error{truncatedTreeMessage(url)});
        co_return;
    }
    // A new tree shows no failures of moves taken from an older one.
    self->tree_ = tree;
    self->trashFailures_.clear();
    emit self->trashFailuresChanged();
    // The focus starts at the root, so history_ holds one entry.
    self->setFocus({tree->root().id()});
    self->setState(Ready{tree});
}

void DiskMapCoordinator::applyProgress(std::uint64_t generation, const DiskMapProgress& progress)
{
    // Reports of an abandoned scan never reach the screen, even while a newer scan runs.
    if (generation != generation_ || !std::holds_alternative<Scanning>(state_))
        return;
    setState(Scanning{progress});
}

void DiskMapCoordinator::cancel()
{
    // The generation is bumped only while a scan runs, which makes its later result and progress
    // stale.
    if (scanRunning_) {
        ++generation_;
        scanRunning_ = false;
    }
    // std::exchange leaves scanner_ null, so a second cancel() does nothing more.
    if (auto scanner = std::exchange(scanner_, nullptr))
        scanner->cancel();
}

void DiskMapCoordinator::cancelToIdle()
{
    cancel();
    setState(Idle{});
}

void DiskMapCoordinator::reset()
{
    cancel();
    tree_.reset();
    setFocus({});
    setLastFreedBytes(0);
    // trashFailuresChanged is emitted only when there were failures to clear.
    if (!trashFailures_.empty()) {
        trashFailures_.clear();
        emit trashFailuresChanged();
    }
    setState(Idle{});
}

// --- Navigation and selection ---

void DiskMapCoordinator::drill(FSEntityId id)
{
    const FSEntity node = entity(id);
    // An unknown id gives a null entity, and files and empty folders cannot be drilled into, so
    // the history stays as it is.
    if (!node || !node.isDirectory() || !node.hasChildren())
        return;
    auto history = history_;
    history.push_back(id);
    setFocus(std::move(history));
}

void DiskMapCoordinator::back()
{
    // The root stays: the history never drops below one entry through back().
    if (history_.size() < 2)
        return;
    auto history = history_;
    history.pop_back();
    setFocus(std::move(history));
}

void DiskMapCoordinator::jump(int index)
{
    // The history keeps entries up to and including index: with [root, a, b], jump(1) leaves
    // [root, a].
    if (index < 0 || std::size_t(index) >= history_.size())
        return;
    auto history = history_;
    history.resize(std::size_t(index) + 1);
    setFocus(std::move(history));
}

void DiskMapCoordinator::toggle(FSEntityId id)
{
    auto ids = selectedIDs_;
    // erase() returns 0 when the id was not marked; it is then marked.
    if (!ids.erase(id))
        ids.insert(id);
    setSelectedIDs(std::move(ids));
}

std::vector<FSEntity> DiskMapCoordinator::selectedEntities() const
{
    const FSEntity folder = focused();
    if (!folder || selectedIDs_.empty())
        return {};
    // Each marked entity below the focus, keyed by the node indices from the focused
    // folder down to it: sorting by that key gives depth-first children order, since a
    // folder's children sit next to each other in the tree in their order.
    std::vector<std::pair<std::vector<std::uint32_t>, FSEntity>> found;
    for (auto id : selectedIDs_) {
        const FSEntity node = entity(id);
        // Marks that no longer resolve, and the focused folder itself, are skipped.
        if (!node || node == folder)
            continue;
        std::vector<std::uint32_t> key;
        bool below = false, insideMarked = false;
        // Walks up from the node; reaching the top without meeting the focused folder leaves below
        // false.
        for (FSEntity at = node; at; at = at.parent()) {
            if (at == folder) {
                below = true;
                break;
            }
            // A marked ancestor moves this node with it, so the node is not listed on its own.
            if (at != node && selectedIDs_.count(at.id()))
                insideMarked = true;
            key.push_back(at.index());
        }
        if (!below || insideMarked)
            continue;
        // Indices are gathered from the node upwards; reversed, they run from the focus down. For
        // node d with index 9 under c with index 7, the key is [7, 9].
        std::reverse(key.begin(), key.end());
        found.emplace_back(std::move(key), node);
    }
    // Vectors compare lexicographically, so a key sorts before every longer key that starts with
    // it.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<FSEntity> result;
    result.reserve(found.size());
    for (auto& [key, node] : found)
        result.push_back(std::move(node));
    return result;
}

void DiskMapCoordinator::trashSelected()
{
    // The task's outcome is not used here.
    moveSelectedToTrash();
}

QCoro::Task<DiskMapCoordinator::TrashOutcome> DiskMapCoordinator::moveSelectedToTrash()
{
    // While a move runs, a second call returns an empty outcome and changes nothing.
    if (trashing_)
        co_return TrashOutcome{};
    std::vector<FSEntityId> ids;
    std::vector<TrashBatch::Item> batch;
    std::vector<TrashFailure> failures;
    for (const auto& node : selectedEntities()) {
        // ids and batch grow together, so an index into the batch result also finds its entity id.
        if (node.isPurgeable() && !DiskMapPathRules::isProtectedSystemPath(node.url(), environment_)) {
            ids.push_back(node.id());
            batch.push_back({node.url(), std::int64_t(node.size()), node.tree()->listing(node.index())});
        } else {
            failures.push_back({node.id(), node.url(), protectionReason(node.url())});
            qCWarning(storageLog).noquote() << "Not moved to the Trash:" << QFile::decodeName(node.url().c_str()) << "-"
                                            << QString::fromStdString(failures.back().reason);
        }
    }
    if (batch.empty()) {
        // Only system items selected: nothing moves and nothing else changes; say why.
        if (!failures.empty()) {
            trashFailures_ = std::move(failures);
            emit trashFailuresChanged();
        }
        co_return TrashOutcome{};
    }

    QPointer<DiskMapCoordinator> self(this);
    const auto tree = tree_;
    trashing_ = true;
    // Progress starts at none done out of the batch's size.
    setTrashProgress({.done = 0, .total = int(batch.size())});
    emit trashingChanged();

    // The worker gets copies and reaches the coordinator only through queued calls.
    auto report = TrashBatch::reportOnGuiThread([self](TrashProgress progress) {
        if (self && self->trashing_)
            self->setTrashProgress(progress);
    });
    auto future = QtConcurrent::run(&TrashBatch::run, batch, moveToTrash_, trashReportInterval,
                                    trashStop_.get_token(), std::move(report));
    auto firstTurn = platform::nextEventLoopTurn();
    co_await firstTurn;
    auto result = co_await future;

    TrashOutcome outcome;
    outcome.freedBytes = result.freedBytes;
    std::vector<TrashBatch::Moved> moves;
    // result.moved holds batch indices; result.landed is matched to it by position and may be
    // shorter, giving an empty destination.
    for (std::size_t m = 0; m < result.moved.size(); ++m) {
        const auto i = result.moved[m];
        outcome.movedIDs.push_back(ids[i]);
        moves.push_back({.from = std::move(batch[i].url),
                         .to = m < result.landed.size() ? std::move(result.landed[m]) : std::filesystem::path()});
    }
    outcome.failures = std::move(failures);
    for (const auto& failure : result.failures)
        outcome.failures.push_back({ids[failure.index], batch[failure.index].url, failure.reason});
    if (!self)
        co_return outcome;

    self->trashing_ = false;
    // The bar ends full whatever the last report said.
    self->setTrashProgress({.done = self->trashProgress_.total, .total = self->trashProgress_.total});
    // After a reset or a new scan the tree on show is not the one the move was taken from.
    if (tree == self->tree_) {
        // The moved entries leave their places; a Trash folder inside the tree takes them in.
        self->removeFromTree(outcome.movedIDs, moves);
        self->setSelectedIDs({});
        self->setLastFreedBytes(outcome.freedBytes);
        self->trashFailures_ = outcome.failures;
        emit self->trashFailuresChanged();
    }
    // The outcome and moves are kept even when the tree has changed since.
    self->lastTrashOutcome_ = outcome;
    self->lastMoves_ = std::move(moves);
    emit self->trashingChanged();
    emit self->trashFinished();
    co_return outcome;
}

void DiskMapCoordinator::removeFromTree(const std::vector<FSEntityId>& moved,
                                        const std::vector<TrashBatch::Moved>& moves)
{
    if (moved.empty() || !tree_)
        return;
    // Every folder that lost children keeps the others, in their order.
    std::map<FSEntityId, std::set<FSEntityId>> byFolder;
    std::vector<TrashArrivals::Landing> landings;
    for (std::size_t i = 0; i < moved.size(); ++i) {
        const FSEntity node = entity(moved[i]);
        // A node with no parent is skipped, so the root is never removed.
        if (!node || !node.parent())
            continue;
        byFolder[node.parent().id()].insert(node.id());
        // landings is matched to moves by position; when moves is shorter the destination is
        // empty.
        landings.push_back({.node = node.index(), .trashed = i < moves.size() ? moves[i].to : std::filesystem::path()});
    }
    std::vector<std::uint32_t> left;
    for (const auto& [folder, gone] : byFolder) {
        std::vector<FSEntityId> kept;
        for (const auto& child : entity(folder).children()) {
            if (!gone.count(child.id()))
                kept.push_back(child.id());
        }
        // The folders above lose what left, each once.
        tree_->setChildren(folder, kept);
        left.push_back(entity(folder).index());
    }
    TrashArrivals::add(*tree_, environment_, left, landings);
    ++treeRevision_;
    emit treeChanged();
}

void DiskMapCoordinator::itemsMovedElsewhere(const std::vector<TrashBatch::Moved>& moves)
{
    if (!tree_)
        return;
    std::vector<FSEntityId> ids;
    std::vector<TrashBatch::Moved> held;
    for (const auto& move : moves) {
        std::filesystem::path rest;
        // A non-empty rest means the path reaches below the deepest node the map holds, so no node
        // of the map is the moved item.
        const auto index = tree_->deepestOnTheWay(move.from, &rest);
        if (index == DiskMapTree::none || index == 0 || !rest.empty())
            continue;  // not a node of this map
        // The id pairs this tree's serial with the node index, as the map's ids are made.
        ids.push_back(FSEntityId::make(tree_->serial(), index));
        held.push_back(move);
    }
    if (ids.empty())
        return;
    removeFromTree(ids, held);
    // Folders of the drill-down path that left with them leave it, from the first one on.
    auto history = history_;
    // The first folder of the history that no longer resolves is cut off with all that follow;
    // setFocus clears the marks, so nothing more is done.
    const auto gone = std::find_if(history.begin(), history.end(), [this](FSEntityId id) { return !entity(id); });
    if (gone != history.end()) {
        history.erase(gone, history.end());
        setFocus(std::move(history));
        return;
    }
    // Otherwise only the marks whose entities are gone are dropped.
    std::set<FSEntityId> marks;
    for (auto id : selectedIDs_) {
        if (entity(id))
            marks.insert(id);
    }
    setSelectedIDs(std::move(marks));
}

void DiskMapCoordinator::setTrashProgress(TrashProgress progress)
{
    // An equal progress emits nothing.
    if (progress == trashProgress_)
        return;
    trashProgress_ = progress;
    emit trashProgressChanged();
}

// --- What the screens read ---

QString DiskMapCoordinator::phaseName() const
{
    // Indexed by the state variant's alternative, so the order of these names must follow that of
    // State's alternatives.
    static const char* names[] = {"idle", "picking", "scanning", "ready", "error"};
    return QString::fromLatin1(names[state_.index()]);
}

qulonglong DiskMapCoordinator::scannedBytes() const
{
    // Zero in any state other than Scanning.
    if (const auto* s = std::get_if<Scanning>(&state_))
        return s->progress.scannedBytes;
    return 0;
}

QString DiskMapCoordinator::activePathText() const
{
    if (const auto* s = std::get_if<Scanning>(&state_); s && s->progress.activePath)
        return platform::decodedName(*s->progress.activePath);
    return {};
}

QString DiskMapCoordinator::errorMessage() const
{
    if (const auto* e = std::get_if<Error>(&state_))
        return e->message;
    return {};
}

QString DiskMapCoordinator::focusedIdText() const
{
    const auto f = focused();
    // An empty string when nothing is focused.
    return f ? f.id().toString() : QString();
}

QStringList DiskMapCoordinator::historyNames() const
{
    QStringList names;
    for (auto id : history_)
        names << entity(id).displayName();
    return names;
}

QStringList DiskMapCoordinator::trashFailuresForDisplay() const
{
    QStringList lines;
    for (const auto& f : trashFailures_)
        lines << QString::fromStdString(f.reason);
    return lines;
}

}  // namespace ormelin::storage
