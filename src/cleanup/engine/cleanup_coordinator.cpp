#include "cleanup/engine/cleanup_coordinator.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotimer.h>

#include <exception>

#include "cleanup/engine/selection_cleaner.h"
#include "platform/event_loop_turn.h"
#include "platform/log_categories.h"

namespace ormelin::cleanup {

namespace {

struct ScanOutcome {
    ScanResult results;
    std::optional<std::string> error;
};

// Applies the change to the node with the id, or searches its children for it.
bool toggleNode(JunkNode& node, const QUuid& id, bool selected)
{
    if (node.id == id) {
        node.setSelected(selected);
        return true;
    }
    for (auto& child : node.children)
        if (toggleNode(child, id, selected))
            return true;
    return false;
}

}  // namespace

CleanupCoordinator::CleanupCoordinator(QObject* parent)
    : CleanupCoordinator(ScanEngine::shared(), platform::Environment::fromProcess(), parent)
{
}

CleanupCoordinator::CleanupCoordinator(std::shared_ptr<ScanEngine> engine, platform::Environment environment,
                                       QObject* parent)
    : QObject(parent), engine_(std::move(engine)), environment_(std::move(environment))
{
}

CleanupCoordinator::~CleanupCoordinator()
{
    scanStop_.request_stop();
    lifetimeStop_.request_stop();
}

const ScanResult* CleanupCoordinator::results() const
{
    auto ready = state_.as<CleanupState::Ready>();
    return ready ? &ready->results : nullptr;
}

void CleanupCoordinator::setState(CleanupState state)
{
    state_ = std::move(state);
    if (const QString message = errorMessage(); !message.isEmpty())
        qCWarning(cleanupLog).noquote() << message;
    emit stateChanged();
}

void CleanupCoordinator::setReviewCategory(std::optional<CleanupCategory> category)
{
    reviewCategory_ = category;
    emit reviewCategoryChanged();
}

void CleanupCoordinator::startScan()
{
    if (scanRunning_)
        return;
    // Items are being moved: a scan now would list them half moved.
    if (state_.is<CleanupState::Cleaning>())
        return;
    scanRunning_ = true;
    scanStop_ = std::stop_source();
    leftSinceScan_.clear();
    const auto number = ++scanNumber_;
    setState(CleanupState::Scanning{ScanProgress{
        .currentPath = {},
        .currentCategory = CleanupCategory::systemJunk,
        .categoriesScanned = 0,
        .totalCategories = static_cast<int>(engine_->registry()->scanners().size()),
    }});
    runScan(number);
}

QCoro::Task<> CleanupCoordinator::runScan(std::uint64_t scanNumber)
{
    QPointer<CleanupCoordinator> self(this);
    auto engine = engine_;
    auto progress = ScanEngine::throttledTo(this, progressInterval_, [this, scanNumber](const ScanProgress& record) {
        applyProgress(scanNumber, record);
    });
    // The future is made in its own statement: temporaries inside a co_await expression are
    // not destroyed reliably by every compiler.
    const auto stop = scanStop_.get_token();
    // The outcome comes back behind a pointer: a future hands out copies of its result, and
    // a copy of a large result would cost the GUI thread as much as the nodes it holds.
    auto future = QtConcurrent::run([engine, progress, stop] {
        auto outcome = std::make_shared<ScanOutcome>();
        try {
            outcome->results = engine->scan(progress, stop);
        } catch (const std::exception& error) {
            outcome->error = error.what();
        } catch (...) {
            outcome->error = "The scan failed.";
        }
        return outcome;
    });
    // The outcome always arrives from the event loop, never inside the call that started
    // the work, even when the work ends before it is awaited.
    auto firstTurn = platform::nextEventLoopTurn();
    co_await firstTurn;
    const auto outcome = co_await future;
    if (!self)
        co_return;
    if (outcome->error) {
        setState(CleanupState::Error{*outcome->error});
    } else {
        for (auto& [category, nodes] : outcome->results)
            for (auto& node : nodes)
                node = applyDefaultSelection(std::move(node), category);
        setState(CleanupState::Ready{std::move(outcome->results)});
    }
    scanRunning_ = false;
}

void CleanupCoordinator::applyProgress(std::uint64_t scanNumber, const ScanProgress& progress)
{
    // Records that arrive after their scan's result (or from an earlier scan) are dropped.
    if (!scanRunning_ || scanNumber != scanNumber_ || !state_.is<CleanupState::Scanning>())
        return;
    setState(CleanupState::Scanning{progress});
}

std::int64_t CleanupCoordinator::totalFoundBytes() const
{
    std::int64_t total = 0;
    if (auto found = results())
        for (const auto& [category, nodes] : *found)
            total += cleanup::totalBytes(nodes);
    return total;
}

std::int64_t CleanupCoordinator::totalSelectedBytes() const
{
    std::int64_t total = 0;
    if (auto found = results())
        for (const auto& [category, nodes] : *found)
            total += cleanup::selectedBytes(nodes);
    return total;
}

const ScanResult* CleanupCoordinator::resultsWith(CleanupCategory category) const
{
    auto found = results();
    if (!found || found->empty() || !found->contains(category))
        return nullptr;
    return found;
}

void CleanupCoordinator::setAllSelected(bool selected, CleanupCategory category)
{
    if (!resultsWith(category))
        return;
    auto changed = state_.take<CleanupState::Ready>().results;
    for (auto& node : changed[category]) {
        if (selected)
            node = applyDefaultSelection(std::move(node), category);
        else
            node.setSelected(false);
    }
    setState(CleanupState::Ready{std::move(changed)});
}

void CleanupCoordinator::toggle(bool selected, const QUuid& id, CleanupCategory category)
{
    if (!resultsWith(category))
        return;
    auto changed = state_.take<CleanupState::Ready>().results;
    for (auto& node : changed[category])
        if (toggleNode(node, id, selected))
            break;
    setState(CleanupState::Ready{std::move(changed)});
}

QCoro::Task<std::optional<CleanReport>> CleanupCoordinator::clean(CleanupCategory category)
{
    return clean(std::vector<CleanupCategory>{category});
}

QCoro::Task<std::optional<CleanReport>> CleanupCoordinator::clean(std::vector<CleanupCategory> categories)
{
    const auto* found = results();
    if (!found)
        co_return std::nullopt;
    ScanResult selection;
    for (const auto category : categories) {
        const auto entry = found->find(category);
        if (entry == found->end())
            continue;
        for (const auto& node : entry->second)
            if (node.selectedBytes() >= 1)
                selection[category].push_back(node);
    }
    if (selection.empty())
        co_return std::nullopt;
    ScanResult results = state_.take<CleanupState::Ready>().results;

    const auto number = ++cleanNumber_;
    // The worker reads the selection the state holds rather than a copy of its own.
    CleanupState cleaningState = CleanupState::Cleaning{std::move(selection)};
    const auto cleaning = cleaningState.share<CleanupState::Cleaning>();
    setState(std::move(cleaningState));

    QPointer<CleanupCoordinator> self(this);
    const SelectionCleaner cleaner(environment_);
    auto future = QtConcurrent::run([cleaner, cleaning] { return cleaner.clean(cleaning->selection); });
    // The outcome always arrives from the event loop, never inside the call that started
    // the work, even when the work ends before it is awaited.
    auto firstTurn = platform::nextEventLoopTurn();
    co_await firstTurn;
    auto outcome = co_await future;
    if (!self)
        co_return static_cast<CleanReport>(outcome);

    // What stayed is still there: it stays listed, unselected, and the report says why.
    std::set<QUuid> retried;
    for (const auto& [category, nodes] : cleaning->selection) {
        for (const auto& node : nodes)
            node.forEachLeaf([&retried](const JunkNode& leaf) { retried.insert(leaf.id); });
        std::vector<JunkNode> remaining;
        for (const auto& node : results[category])
            if (auto kept = prune(node, outcome.stayed))
                remaining.push_back(std::move(*kept));
        if (remaining.empty())
            results.erase(category);
        else
            results[category] = std::move(remaining);
    }

    cleanedBy_ = number;
    for (const auto& item : outcome.left)
        qCWarning(cleanupLog).noquote() << QString::fromStdString(item.reason);
    // An item taken up again is told of by this clean alone.
    std::erase_if(leftSinceScan_, [&retried](const LeftItem& item) { return retried.contains(item.node); });
    leftSinceScan_.insert(leftSinceScan_.end(), outcome.left.begin(), outcome.left.end());
    // What was really taken: for moved items their selected bytes, for a Trash folder the
    // measured entries removed.
    const CleanReport report = outcome;
    setState(CleanupState::Cleaned{report});
    // What went to the Trash is in it now: the Trash folders are measured again during the
    // pause, so the results show the Trash as it is.
    std::optional<QFuture<std::optional<std::vector<JunkNode>>>> trashMeasure;
    if (report.trashedCount() > 0)
        trashMeasure = measureTrashAgain();
    auto pause = QCoro::sleepFor(cleanedPause_);
    co_await pause;
    if (!self)
        co_return report;
    if (trashMeasure) {
        auto measuring = *trashMeasure;
        auto measured = co_await measuring;
        if (!self)
            co_return report;
        if (measured)
            replaceTrash(results, std::move(*measured));
    }
    // A scan started meanwhile, or a later clean's report, is left alone.
    if (state_.is<CleanupState::Cleaned>() && cleanedBy_ == number)
        setState(CleanupState::Ready{std::move(results)});
    co_return report;
}

QFuture<std::optional<std::vector<JunkNode>>> CleanupCoordinator::measureTrashAgain() const
{
    std::shared_ptr<JunkScanner> trash;
    if (engine_ && engine_->registry())
        for (const auto& scanner : engine_->registry()->scanners())
            if (scanner->category() == CleanupCategory::trashBins)
                trash = scanner;
    return QtConcurrent::run([trash, stop = lifetimeStop_.get_token()]() -> std::optional<std::vector<JunkNode>> {
        if (!trash)
            return std::nullopt;
        try {
            return trash->scan({}, stop);
        } catch (const ScanCancelled&) {
            return std::nullopt;  // the coordinator went away
        } catch (const std::exception& error) {
            qCWarning(cleanupLog, "the Trash could not be measured again: %s", error.what());
            return std::nullopt;
        }
    });
}

void CleanupCoordinator::replaceTrash(ScanResult& results, std::vector<JunkNode> measured)
{
    // A Trash folder listed before keeps the user's choice; one listed anew is chosen as a
    // scan chooses. Emptying any of them asks first, with the size measured now.
    const auto listed = results.find(CleanupCategory::trashBins);
    for (auto& node : measured) {
        node = applyDefaultSelection(std::move(node), CleanupCategory::trashBins);
        if (listed == results.end())
            continue;
        for (const auto& before : listed->second)
            if (before.url == node.url)
                node.setSelected(before.selectedBytes() >= 1);
    }
    if (measured.empty())
        results.erase(CleanupCategory::trashBins);
    else
        results[CleanupCategory::trashBins] = std::move(measured);
}

JunkNode CleanupCoordinator::applyDefaultSelection(JunkNode node, CleanupCategory category)
{
    if (node.isLeaf()) {
        switch (describe(category).defaultSelection) {
        case DefaultSelection::everyItemNoRuleExcludes:
            node.isSelected = !node.isExcludedByRule;
            break;
        }
        return node;
    }
    for (auto& child : node.children)
        child = applyDefaultSelection(std::move(child), category);
    return node;
}

std::optional<JunkNode> CleanupCoordinator::prune(JunkNode node)
{
    return prune(std::move(node), {});
}

std::optional<JunkNode> CleanupCoordinator::prune(JunkNode node, const std::set<QUuid>& stayed)
{
    if (node.isLeaf()) {
        if (stayed.contains(node.id)) {
            node.isSelected = false;
            return node;
        }
        if (node.isSelected && !node.isExcludedByRule)
            return std::nullopt;
        return node;
    }
    std::vector<JunkNode> kept;
    for (auto& child : node.children)
        if (auto survivor = prune(std::move(child), stayed))
            kept.push_back(std::move(*survivor));
    if (kept.empty())
        return std::nullopt;
    node.children = std::move(kept);
    node.sizeBytes = 0;
    return node;
}

QString CleanupCoordinator::phaseText() const
{
    return QString::fromLatin1(phaseName(state_.phase()));
}

QString CleanupCoordinator::currentPath() const
{
    auto scanning = state_.as<CleanupState::Scanning>();
    return scanning ? QString::fromStdString(scanning->progress.currentPath) : QString();
}

QString CleanupCoordinator::errorMessage() const
{
    auto error = state_.as<CleanupState::Error>();
    return error ? QString::fromStdString(error->message) : QString();
}

}  // namespace ormelin::cleanup
