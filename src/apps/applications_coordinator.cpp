/*
 * Runs the applications screens: scans installed applications and then orphaned leftovers on
 * worker threads, publishes both through list models with their selections, and performs
 * uninstalls and leftover moves, recording freed bytes, failures and an outcome. The state is a
 * variant whose index gives the state kind. Two counters guard the asynchronous work:
 * scanGeneration_ drops the results of a scan that a reset abandoned, and resetCount_ keeps a
 * removal or rescan that straddled a reset from touching the emptied lists. After each wait, a
 * QPointer check ends the coroutine if the coordinator is gone, and isRemoving_ keeps removals
 * from overlapping.
 */
#include "apps/applications_coordinator.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include <algorithm>
#include <optional>

#include "apps/record_key.h"
#include "platform/event_loop_turn.h"
#include "platform/file_system.h"
#include "platform/trash.h"
#include "platform/log_categories.h"
#include "platform/visible_text.h"
#include "platform/walk_error.h"

namespace ormelin::apps {

namespace {

// What a scan on a worker found, or the message of the walk that could not read a folder.
template <typename T>
struct WalkOutcome {
    // Empty exactly when the walk threw a WalkError.
    std::optional<T> result;
    // The walk's message; empty when a result is present.
    QString error;
};

// Only WalkError is turned into an outcome; any other exception passes on to the caller.
template <typename Work>
auto walkOutcome(Work work) -> WalkOutcome<decltype(work())>
{
    try {
        return {work(), {}};
    } catch (const platform::WalkError& error) {
        return {std::nullopt, QString::fromStdString(error.what())};
    }
}

bool sameRecord(const InstalledApp& a, const InstalledApp& b)
{
    // Both id and bundle location must match, so it matches a record across lists even when other
    // fields have changed.
    return a.id == b.id && a.bundleURL == b.bundleURL;
}

QString failureText(const InstalledApp& app, const UninstallResult& result)
{
    // The first failure filed under the bundle's own path wins; failures of leftovers alone fall
    // through to the general sentence.
    for (const auto& failure : result.failures) {
        if (failure.url == app.bundleURL)
            return failure.message;  // already a sentence naming the item
    }
    return QStringLiteral("%1 could not be moved to the Trash.").arg(platform::quotedVisibleName(app.name));
}

QString itemName(const std::filesystem::path& item)
{
    // Shows only the last path component, run through displayName.
    return QString::fromStdString(platform::displayName(item.filename()));
}

// The applications and items of one uninstall that stayed where they were: the application
// itself when it was not removed, else each of its leftovers that could not be moved.
void addFailures(const InstalledApp& app, const UninstallResult& result, std::vector<RemovalFailure>& failures)
{
    // An application that stayed is reported as one failure marked notUninstalled; its leftovers'
    // failures are not listed beside it.
    if (!result.removed) {
        failures.push_back({app.name, failureText(app, result), /*notUninstalled=*/true});
        return;
    }
    // After a removal, each remaining failure belongs to a leftover and is named by its file name.
    for (const auto& failure : result.failures)
        failures.push_back({itemName(failure.url), failure.message});
}

// An application that an uninstall could not remove, as it is afterwards: without the
// leftovers that did go to the Trash, so its row offers and counts only what remains.
InstalledApp withoutTrashedLeftovers(InstalledApp app, const UninstallResult& result)
{
    // The three parallel lists are rebuilt index by index. A missing size counts as 0 and a
    // missing listing is skipped, so listings can end up shorter than paths. Example: leftovers A
    // (10 bytes), B (20) and C (no size) with B trashed leave paths A and C, sizes 10 and 0, and a
    // total of 10.
    InstalledApp left = app;
    left.leftoverPaths.clear();
    left.leftoverSizes.clear();
    left.leftoverListings.clear();
    left.leftoverSizeBytes = 0;
    for (std::size_t i = 0; i < app.leftoverPaths.size(); ++i) {
        if (result.trashedItem(app.leftoverPaths[i]))
            continue;
        const auto size = i < app.leftoverSizes.size() ? app.leftoverSizes[i] : 0;
        left.leftoverPaths.push_back(app.leftoverPaths[i]);
        left.leftoverSizes.push_back(size);
        if (i < app.leftoverListings.size())
            left.leftoverListings.push_back(app.leftoverListings[i]);
        left.leftoverSizeBytes += size;
    }
    return left;
}

// The plan the user confirmed for an application, if any.
std::optional<RemovalPlan> confirmedPlan(const ConfirmedPlans& confirmed, const std::string& id)
{
    const auto it = confirmed.find(id);
    // Returns a copy, so the caller keeps it no matter what later happens to the map.
    return it == confirmed.end() ? std::nullopt : std::optional<RemovalPlan>(it->second);
}

struct OrphanMove {
    std::string id;
    // Holds the Trash's error for the move, so an empty string means the item was moved.
    std::string error;  // empty when moved
};

std::vector<OrphanMove> moveOrphans(const platform::Environment& environment, const std::vector<OrphanLeftover>& orphans)
{
    platform::Trash trash(environment);
    std::vector<OrphanMove> moves;
    for (const auto& orphan : orphans)
        moves.push_back({orphan.id, trash.moveListed(orphan.listing, orphan.url).error});
    return moves;
}

}  // namespace

std::set<std::string> ApplicationsCoordinator::ignoredBundleIDs()
{
    // These identifiers go to the applications scanner at construction.
    return {ORMELIN_BUNDLE_ID, "com.apple.finder", "com.apple.systempreferences"};
}

// The scanners are held as shared pointers to const, so each worker lambda can hold its own copy
// of the pointer while the coordinator changes; the models are owned through their QObject parent.
ApplicationsCoordinator::ApplicationsCoordinator(platform::Environment environment, QObject* parent)
    : QObject(parent),
      environment_(std::move(environment)),
      appsScanner_(std::make_shared<const InstalledAppsScanner>(ignoredBundleIDs())),
      leftoversScanner_(std::make_shared<const AppLeftoversScanner>()),
      uninstaller_(environment_),
      appsModel_(new InstalledAppListModel(this)),
      orphansModel_(new OrphanLeftoverListModel(this))
{
}

ApplicationsCoordinator::~ApplicationsCoordinator()
{
    // Both stop sources are signalled so a scan or rescan still walking on a worker can end early;
    // its result is then dropped by the QPointer check.
    scanStop_.request_stop();
    lifetimeStop_.request_stop();
}

// ---- state and tab -------------------------------------------------------------------

ApplicationsCoordinator::StateKind ApplicationsCoordinator::stateKind() const
{
    // Relies on the alternatives of State being declared in the same order as StateKind.
    return StateKind(state_.index());
}

QString ApplicationsCoordinator::stage() const
{
    auto* scanning = std::get_if<Scanning>(&state_);
    return scanning ? scanning->stage : QString();
}

QString ApplicationsCoordinator::errorMessage() const
{
    auto* error = std::get_if<Error>(&state_);
    return error ? error->message : QString();
}

void ApplicationsCoordinator::setState(State state)
{
    // Setting an equal state emits nothing, so each new error message is logged only once.
    if (state == state_)
        return;
    state_ = std::move(state);
    if (const QString message = errorMessage(); !message.isEmpty())
        qCWarning(appsLog).noquote() << message;
    emit stateChanged();
}

void ApplicationsCoordinator::setTab(Tab tab)
{
    if (tab == tab_)
        return;
    tab_ = tab;
    emit tabChanged();
}

QString ApplicationsCoordinator::rawValue(Tab tab)
{
    // leftovers breaks out of the switch to reach "Leftovers", so every tab has exactly one
    // string.
    switch (tab) {
    case Tab::uninstaller: return QStringLiteral("Uninstaller");
    case Tab::updater: return QStringLiteral("Updater");
    case Tab::leftovers: break;
    }
    return QStringLiteral("Leftovers");
}

std::optional<ApplicationsCoordinator::Tab> ApplicationsCoordinator::tabFromRawValue(const QString& text)
{
    for (auto tab : {Tab::uninstaller, Tab::updater, Tab::leftovers})
        if (rawValue(tab) == text)
            return tab;
    return std::nullopt;
}

// ---- published lists ----------------------------------------------------------------

void ApplicationsCoordinator::setApps(std::vector<InstalledApp> apps)
{
    // Both signals are emitted even when the new list equals the old one.
    appsModel_->setApps(std::move(apps));
    emit appsChanged();
    emit appSelectionChanged();
}

void ApplicationsCoordinator::setOrphans(std::vector<OrphanLeftover> orphans)
{
    orphansModel_->setOrphans(std::move(orphans));
    emit orphansChanged();
    emit orphanSelectionChanged();
}

void ApplicationsCoordinator::setSelectedAppIDs(std::set<std::string> ids)
{
    if (ids == selectedAppIDs_)
        return;
    selectedAppIDs_ = std::move(ids);
    // The model receives the same set, so rows can show their selection.
    appsModel_->setSelection(selectedAppIDs_);
    emit selectedAppIDsChanged();
    emit appSelectionChanged();
}

void ApplicationsCoordinator::setSelectedOrphanIDs(std::set<std::string> ids)
{
    if (ids == selectedOrphanIDs_)
        return;
    selectedOrphanIDs_ = std::move(ids);
    orphansModel_->setSelection(selectedOrphanIDs_);
    emit selectedOrphanIDsChanged();
    emit orphanSelectionChanged();
}

void ApplicationsCoordinator::setLastFreedBytes(std::int64_t bytes, std::int64_t removedBytes)
{
    // Only a change in either figure emits the signal, and one signal covers both.
    if (bytes == lastFreedBytes_ && removedBytes == lastRemovedBytes_)
        return;
    lastFreedBytes_ = bytes;
    lastRemovedBytes_ = removedBytes;
    emit lastFreedBytesChanged();
}

void ApplicationsCoordinator::setRemoving(bool removing)
{
    if (removing == isRemoving_)
        return;
    isRemoving_ = removing;
    emit isRemovingChanged();
}

void ApplicationsCoordinator::setLastOutcome(RemovalOutcome outcome)
{
    if (outcome == lastOutcome_)
        return;
    lastOutcome_ = std::move(outcome);
    emit lastOutcomeChanged();
}

void ApplicationsCoordinator::setLastFailures(QStringList failures)
{
    // Unlike the other setters this emits no signal; a new list is only logged, one warning per
    // failure.
    if (failures == lastFailures_)
        return;
    lastFailures_ = std::move(failures);
    for (const QString& failure : lastFailures_)
        qCWarning(appsLog).noquote() << failure;
}

std::vector<AppUpdate> ApplicationsCoordinator::updates() const
{
    // Rebuilt from the current applications on each call, in list order.
    std::vector<AppUpdate> rows;
    for (const auto& app : apps())
        if (AppUpdate::hasRow(app))
            rows.push_back(AppUpdate::forApp(app));
    return rows;
}

// ---- selections ---------------------------------------------------------------------

void ApplicationsCoordinator::toggleApp(const std::string& id)
{
    auto ids = selectedAppIDs_;
    // erase returns 0 when the id was absent, and only then is it inserted, so one call flips its
    // membership.
    if (!ids.erase(id))
        ids.insert(id);
    setSelectedAppIDs(std::move(ids));
}

void ApplicationsCoordinator::toggleOrphan(const std::string& id)
{
    auto ids = selectedOrphanIDs_;
    if (!ids.erase(id))
        ids.insert(id);
    setSelectedOrphanIDs(std::move(ids));
}

std::vector<InstalledApp> ApplicationsCoordinator::selectedApps() const
{
    std::vector<InstalledApp> chosen;
    // The result follows list order, not the order ids were selected; ids with no matching
    // application are ignored.
    for (const auto& app : apps())
        if (selectedAppIDs_.contains(app.id))
            chosen.push_back(app);
    return chosen;
}

std::int64_t ApplicationsCoordinator::selectedAppsBytes() const
{
    std::int64_t total = 0;
    for (const auto& app : apps())
        if (selectedAppIDs_.contains(app.id))
            total += app.bundleSizeBytes + app.leftoverSizeBytes;
    return total;
}

std::int64_t ApplicationsCoordinator::selectedOrphansBytes() const
{
    std::int64_t total = 0;
    for (const auto& orphan : orphans())
        if (selectedOrphanIDs_.contains(orphan.id))
            total += orphan.sizeBytes;
    return total;
}

int ApplicationsCoordinator::selectedOrphanCount() const
{
    return int(std::count_if(orphans().begin(), orphans().end(),
                             [&](const OrphanLeftover& o) { return selectedOrphanIDs_.contains(o.id); }));
}

std::string ApplicationsCoordinator::recordIdOf(const QString& key)
{
    return recordId(key);
}


// ---- scan ---------------------------------------------------------------------------

QThreadPool* ApplicationsCoordinator::workerPool() const
{
    // Falls back to Qt's global pool when no worker pool has been set.
    return workerPool_ ? workerPool_ : QThreadPool::globalInstance();
}

void ApplicationsCoordinator::scan()
{
    // A call while a scan runs is ignored rather than queued.
    if (scanRunning_)
        return;
    setState(Scanning{findingAppsStage});
    scanRunning_ = true;
    // Each scan gets a fresh stop source, since a reset may already have signalled the previous
    // one.
    scanStop_ = std::stop_source();
    // The incremented generation travels with the scan; a reset increments it again, so the scan's
    // results no longer match and are dropped.
    runScan(++scanGeneration_, scanStop_.get_token());
}

void ApplicationsCoordinator::reset()
{
    if (scanRunning_) {
        // The running scan's results are dropped when they arrive; its scanners stop early.
        scanStop_.request_stop();
        ++scanGeneration_;
        scanRunning_ = false;
    }
    ++resetCount_;
    // Keeps rescanLeftovers from running until a new inventory arrives.
    inventoryLoaded_ = false;
    updateChannelsProblem_.clear();
    // Lists, selections and reports are emptied before the state returns to Idle.
    setApps({});
    setOrphans({});
    setSelectedAppIDs({});
    setSelectedOrphanIDs({});
    setLastFreedBytes(0);
    setLastFailures({});
    setLastOutcome({});
    setState(Idle{});
}

std::set<std::string> ApplicationsCoordinator::knownBundleIDs() const
{
    std::set<std::string> known;
    // Applications without a bundle identifier add nothing here.
    for (const auto& app : apps())
        if (app.bundleIdentifier)
            known.insert(*app.bundleIdentifier);
    return known;
}

QCoro::Task<> ApplicationsCoordinator::runScan(quint64 generation, std::stop_token stop)
{
    // Copies of the members are taken so the worker lambdas never touch the coordinator itself.
    QPointer<ApplicationsCoordinator> self(this);
    const auto environment = environment_;
    const auto appsScanner = appsScanner_;
    const auto leftoversScanner = leftoversScanner_;

    // Futures are made before they are awaited: g++ 12 destroys temporaries of a co_await
    // expression twice.
    // A walk that cannot read a folder (out of descriptors) ends the scan with its message.
    auto appsFuture = QtConcurrent::run(workerPool(), [=] {
        // The stop token lets the scanner end early after a reset or when the coordinator is
        // destroyed.
        return walkOutcome([&] { return appsScanner->takeInventory(environment, stop); });
    });
    auto firstTurn = platform::nextEventLoopTurn();
    // Suspends until the next event loop turn before waiting on the scan.
    co_await firstTurn;
    auto taken = co_await appsFuture;
    // A null self is checked first, so a destroyed coordinator is never read; a changed generation
    // means a reset abandoned this scan.
    if (!self || self->scanGeneration_ != generation)
        co_return;
    if (!taken.result) {
        // Cleared before the error is shown, so a new scan can start afterwards.
        scanRunning_ = false;
        showScanError(taken.error);
        co_return;
    }
    auto& inventory = *taken.result;
    // Part of the inventory: set before the applications, whose change tells the screens.
    updateChannelsProblem_ = QString::fromStdString(inventory.updateChannelsProblem);
    setApps(std::move(inventory.apps));
    // Set only once the applications are published, which lets rescanLeftovers trust
    // knownBundleIDs.
    inventoryLoaded_ = true;
    setState(Scanning{searchingLeftoversStage});

    // Taken on this thread from the list just published, then copied into the worker lambda.
    auto known = knownBundleIDs();
    auto orphansFuture = QtConcurrent::run(workerPool(), [=] {
        return walkOutcome([&] { return leftoversScanner->scan(environment, known, stop); });
    });
    auto orphans = co_await orphansFuture;
    if (!self || self->scanGeneration_ != generation)
        co_return;
    if (!orphans.result) {
        scanRunning_ = false;
        showScanError(orphans.error);
        co_return;
    }
    setOrphans(std::move(*orphans.result));
    // The state reaches Ready before scanRunning_ is cleared, so no scan call can come in between
    // the two.
    setState(Ready{});
    scanRunning_ = false;
}

QCoro::Task<> ApplicationsCoordinator::rescanLeftovers(quint64 resetCount)
{
    // Without the inventory every installed application's support files would look
    // orphaned; after a reset the next scan searches the leftovers itself.
    if (resetCount_ != resetCount || !inventoryLoaded_)
        co_return;
    QPointer<ApplicationsCoordinator> self(this);
    const auto environment = environment_;
    const auto leftoversScanner = leftoversScanner_;
    auto known = knownBundleIDs();
    // The lifetime token is used rather than the scan token, so a reset does not stop this walk;
    // its result is dropped by the resetCount check instead.
    const auto stop = lifetimeStop_.get_token();
    auto future = QtConcurrent::run(
        [=] { return walkOutcome([&] { return leftoversScanner->scan(environment, known, stop); }); });
    auto orphans = co_await future;
    // A reset after the rescan began makes its result stale, and the next scan searches leftovers
    // on its own.
    if (!self || self->resetCount_ != resetCount)
        co_return;
    if (!orphans.result) {
        showScanError(orphans.error);
        co_return;
    }
    setOrphans(std::move(*orphans.result));
}

// ---- removal ------------------------------------------------------------------------

QCoro::Task<UninstallResult> ApplicationsCoordinator::uninstall(const InstalledApp& app, bool includeLeftovers,
                                                                std::optional<RemovalPlan> confirmed) const
{
    return uninstaller_.uninstall(app, includeLeftovers, std::move(confirmed));
}

QCoro::Task<std::vector<RemovalPlan>> ApplicationsCoordinator::planRemovals(std::vector<InstalledApp> apps) const
{
    // Environment, tools and applications are captured by copy, and one plan is made per
    // application in the same order.
    auto planning = QtConcurrent::run(workerPool(), [environment = environment_, tools = uninstaller_.tools, apps] {
        std::vector<RemovalPlan> plans;
        for (const auto& app : apps)
            plans.push_back(planRemoval(app, environment, tools));
        return plans;
    });
    co_return co_await planning;
}

QCoro::Task<> ApplicationsCoordinator::uninstallSelected(ConfirmedPlans confirmed)
{
    // Only one removal runs at a time; a call during one does nothing.
    if (isRemoving_)
        co_return;
    const auto chosen = selectedApps();
    if (chosen.empty())
        co_return;
    QPointer<ApplicationsCoordinator> self(this);
    // A copy, so every uninstall in this batch uses the same settings even if the member's tools
    // or timing change meanwhile.
    const AppUninstaller uninstaller = uninstaller_;
    const auto resetCount = resetCount_;  // taken before the first wait
    // Raised before the first wait, so a second call arriving during that wait is turned away.
    setRemoving(true);
    auto firstTurn = platform::nextEventLoopTurn();
    co_await firstTurn;
    if (!self)
        co_return;

    std::int64_t total = 0;
    std::int64_t removedForGood = 0;
    std::vector<InstalledApp> failed;
    QStringList failures;
    QStringList removedNames;
    RemovalOutcome outcome{.kind = RemovalOutcome::Kind::uninstall};
    // Applications are removed one after another, each awaited before the next starts.
    for (const auto& app : chosen) {
        auto uninstalling = uninstaller.uninstall(app, /*includeLeftovers=*/true, confirmedPlan(confirmed, app.id));
        auto result = co_await uninstalling;
        if (!self)
            co_return;
        total += result.freedBytes;
        removedForGood += result.removedBytes;
        outcome.trashedItems += int(result.trashed.size());
        outcome.removedItems += result.removedItems;
        addFailures(app, result, outcome.failures);
        if (!result.removed) {
            // A failed application stays in the list with only the leftovers that could not be
            // moved.
            failed.push_back(withoutTrashedLeftovers(app, result));
            failures << failureText(app, result);
        } else {
            removedNames << app.name;
        }
    }
    outcome.freedBytes = total;
    outcome.removedBytes = removedForGood;
    // For example, three chosen with one failed gives a movedCount of 2.
    outcome.movedCount = int(chosen.size() - failed.size());

    auto find = [](const std::vector<InstalledApp>& list, const InstalledApp& app) {
        return std::find_if(list.begin(), list.end(), [&](const InstalledApp& a) { return sameRecord(a, app); });
    };
    // Those not chosen stay as they were; those that stayed, as the uninstall left them.
    std::vector<InstalledApp> remaining;
    // Keeps the current order: failed applications are replaced by their reduced copies, removed
    // ones are dropped, and unchosen ones are kept unchanged.
    for (const auto& app : apps()) {
        if (const auto stayed = find(failed, app); stayed != failed.end())
            remaining.push_back(*stayed);
        else if (find(chosen, app) == chosen.end())
            remaining.push_back(app);
    }
    // Only the applications that stayed remain selected.
    std::set<std::string> stillSelected;
    for (const auto& app : failed)
        stillSelected.insert(app.id);

    // Read before outcome is moved into setLastOutcome.
    const int trashedItems = outcome.trashedItems;
    const int removedItems = outcome.removedItems;
    setApps(std::move(remaining));
    setSelectedAppIDs(std::move(stillSelected));
    setLastFreedBytes(total, removedForGood);
    setLastFailures(std::move(failures));
    setLastOutcome(std::move(outcome));
    setRemoving(false);
    // Bytes sent to the Trash are the total minus those removed for good.
    emit uninstallFinished(total - removedForGood, removedForGood, removedNames, trashedItems, removedItems);
    // Not awaited; the rescan itself does nothing if a reset happened after resetCount was taken.
    rescanLeftovers(resetCount);
}

QCoro::Task<> ApplicationsCoordinator::uninstallAndRescan(const std::string& id, ConfirmedPlans confirmed)
{
    if (isRemoving_)
        co_return;
    // An id not in the list does nothing, and the removing flag is never raised.
    auto it = std::find_if(apps().begin(), apps().end(), [&](const InstalledApp& a) { return a.id == id; });
    if (it == apps().end())
        co_return;
    // A copy, because the reset below empties the list that it points into.
    const InstalledApp app = *it;
    QPointer<ApplicationsCoordinator> self(this);
    setRemoving(true);
    auto firstTurn = platform::nextEventLoopTurn();
    co_await firstTurn;
    if (!self)
        co_return;
    auto uninstalling = uninstall(app, /*includeLeftovers=*/true, confirmedPlan(confirmed, app.id));
    auto result = co_await uninstalling;
    if (!self)
        co_return;
    setRemoving(false);
    // The reset clears lists, selections and reports, so the outcome and failures are set after
    // it, not before.
    reset();
    RemovalOutcome outcome{.kind = RemovalOutcome::Kind::uninstall, .freedBytes = result.freedBytes};
    outcome.removedBytes = result.removedBytes;
    outcome.trashedItems = int(result.trashed.size());
    outcome.removedItems = result.removedItems;
    addFailures(app, result, outcome.failures);
    const bool removed = result.removed;
    // Only a failure of the application itself is logged; leftover failures appear only in the
    // outcome.
    if (!removed)
        setLastFailures({failureText(app, result)});
    else
        outcome.movedCount = 1;
    setLastOutcome(std::move(outcome));  // the report outlives the rescan
    emit uninstallFinished(result.trashedBytes(), result.removedBytes, removed ? QStringList{app.name} : QStringList{},
                           int(result.trashed.size()), result.removedItems);
    // A full scan follows, since the reset emptied both lists.
    scan();
}

QCoro::Task<> ApplicationsCoordinator::trashSelectedOrphans()
{
    if (isRemoving_)
        co_return;
    std::vector<OrphanLeftover> chosen;
    for (const auto& orphan : orphans())
        if (selectedOrphanIDs_.contains(orphan.id))
            chosen.push_back(orphan);
    // An empty selection still clears the selection, the freed bytes and the failures, so no old
    // report remains.
    if (chosen.empty()) {
        setSelectedOrphanIDs({});
        setLastFreedBytes(0);
        setLastFailures({});
        co_return;
    }
    QPointer<ApplicationsCoordinator> self(this);
    // Taken before any wait, to tell later whether a reset happened while the items moved.
    const quint64 resetCount = resetCount_;
    setRemoving(true);
    // The move starts on the worker before the coroutine yields to the event loop.
    auto moving = QtConcurrent::run(workerPool(), moveOrphans, environment_, chosen);
    auto firstTurn = platform::nextEventLoopTurn();
    co_await firstTurn;
    const auto moves = co_await moving;
    if (!self)
        co_return;

    RemovalOutcome outcome{.kind = RemovalOutcome::Kind::moveLeftovers};
    QStringList failures;
    std::set<std::string> moved;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        // moves[i] is the result for chosen[i], since moveOrphans keeps input order.
        if (moves[i].error.empty()) {
            moved.insert(chosen[i].id);
            outcome.freedBytes += chosen[i].sizeBytes;
            ++outcome.movedCount;
            ++outcome.trashedItems;
        } else {
            const auto reason = QString::fromStdString(moves[i].error);
            failures << reason;
            // The failure is named after the orphan's inferred bundle identifier, not its path.
            outcome.failures.push_back({QString::fromStdString(platform::displayName(chosen[i].inferredBundleID)), reason});
        }
    }
    // A reset while the items moved has emptied the lists already: only the report is left.
    if (resetCount == resetCount_) {
        std::vector<OrphanLeftover> remaining;
        std::set<std::string> stillSelected;
        for (const auto& orphan : orphans()) {
            if (moved.contains(orphan.id))
                continue;
            remaining.push_back(orphan);
            if (selectedOrphanIDs_.contains(orphan.id))
                stillSelected.insert(orphan.id);
        }
        setOrphans(std::move(remaining));
        setSelectedOrphanIDs(std::move(stillSelected));
        setLastFreedBytes(outcome.freedBytes);
        setLastFailures(std::move(failures));
    }
    // Read before outcome is moved into setLastOutcome.
    const auto freedBytes = outcome.freedBytes;
    const int movedCount = outcome.movedCount;
    setLastOutcome(std::move(outcome));
    setRemoving(false);
    // Emitted even after a reset, with what was actually moved.
    emit orphansTrashed(freedBytes, movedCount);
}

}  // namespace ormelin::apps
