/*
 * Drives the application list page for QML. It holds the page's own state (search, sort, smart
 * filter, expanded row) and turns the coordinator's state, tab, lists and selections into the
 * texts, counts and flags the page reads. Two child models filter the rows, one for applications
 * and one for leftovers, and both take the search text; the leftover selection works on the
 * filtered leftovers. Every watched coordinator signal, and every change in how many rows a child
 * model shows, ends in changed(); page-state setters also emit pageChanged(). Actions go to the
 * coordinator, or to the removal model given by setRemoval().
 */
#include "screens/apps/applications_list_view_model.h"

#include <algorithm>
#include <set>

#include "apps/record_key.h"
#include "platform/counted_text.h"
#include "screens/apps/app_removal_model.h"
#include "screens/apps/apps_summary.h"
#include "screens/apps/update_opener.h"
#include "ui/kit/announcer.h"
#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/removal_result.h"
#include "ui/kit/visible_text.h"

namespace ormelin::screens::apps {

namespace {

using Tab = ApplicationsCoordinator::Tab;
using StateKind = ApplicationsCoordinator::StateKind;

// How many of the selected `ids` the list does not show.
int hiddenCount(const std::vector<std::string>& selected, const std::vector<std::string>& visible)
{
    // A set keeps each membership test cheap: selected {a, b, c} against visible {a} gives 2.
    const std::set<std::string> shown(visible.begin(), visible.end());
    return int(std::count_if(selected.begin(), selected.end(), [&](const std::string& id) { return !shown.contains(id); }));
}

}  // namespace

// The child models are parented to this object, which deletes them. leftoverSelection_ is built
// from filteredOrphans_, so filteredOrphans_ must stay declared before it, or the pointer passed
// in would not yet be set.
ApplicationsListViewModel::ApplicationsListViewModel(QObject* parent)
    : CoordinatorViewModelOf(parent),
      visibleApps_(new VisibleAppsModel(this)),
      filteredOrphans_(new FilteredOrphansModel(this)),
      leftoverSelection_(new LeftoverSelection(filteredOrphans_, this))
{
    // The selection label and the hidden counts follow what the list shows.
    connect(visibleApps_, &VisibleAppsModel::countChanged, this, &ApplicationsListViewModel::changed);
    // Without these links, a search or filter that changes the row count would leave
    // selectionLabel and the hidden counts stale, because those read the child models.
    connect(filteredOrphans_, &FilteredOrphansModel::countChanged, this, &ApplicationsListViewModel::changed);
}

void ApplicationsListViewModel::watch(ApplicationsCoordinator& coordinator)
{
    // Each of these coordinator signals runs refresh(), so every property notified by changed() is
    // read again, whichever part of the coordinator moved.
    for (auto signal : {&ApplicationsCoordinator::stateChanged, &ApplicationsCoordinator::tabChanged,
                        &ApplicationsCoordinator::appsChanged, &ApplicationsCoordinator::orphansChanged,
                        &ApplicationsCoordinator::appSelectionChanged, &ApplicationsCoordinator::orphanSelectionChanged,
                        &ApplicationsCoordinator::lastFreedBytesChanged, &ApplicationsCoordinator::isRemovingChanged})
        connect(&coordinator, signal, this, &ApplicationsListViewModel::refresh);
}

void ApplicationsListViewModel::setRemoval(AppRemovalModel* removal)
{
    // Held in a QPointer, so once the removal model is destroyed the pointer reads null and
    // pressFooter() does nothing.
    removal_ = removal;
}

void ApplicationsListViewModel::coordinatorReplaced()
{
    // Runs when the coordinator is replaced, including by none. With no coordinator, the child
    // models get null sources and an empty home path, and the refresh still happens so the page
    // falls back to its idle form.
    auto* c = coordinator();
    visibleApps_->setApps(c ? c->appsModel() : nullptr);
    filteredOrphans_->setOrphans(c ? c->orphansModel() : nullptr);
    filteredOrphans_->setHome(c ? c->environment().home : std::filesystem::path());
    leftoverSelection_->setCoordinator(c);
    refresh();
}

void ApplicationsListViewModel::refresh()
{
    // The clock is restamped before changed() so that time-based filtering and the chip counts
    // measure from this moment, not from the last refresh.
    visibleApps_->setNow(QDateTime::currentDateTime());
    emit changed();
}

// ---- page state ---------------------------------------------------------------------

void ApplicationsListViewModel::startAfresh()
{
    // Each setter returns early when nothing changes, so calling this on a page already at its
    // start emits no signal.
    setSearch({});
    chooseSort(SortKey::size);
    chooseFilter(SmartFilter::all);
    setExpandedKey({});
}

void ApplicationsListViewModel::setSearch(const QString& search)
{
    if (search == search_)
        return;
    search_ = search;
    // The same text filters both the application rows and the leftover rows.
    visibleApps_->setSearch(search);
    filteredOrphans_->setSearch(search);
    // pageChanged() covers the search property. changed() is needed too, because body() and the
    // selection label depend on what the search leaves visible.
    emit pageChanged();
    emit changed();
}

QList<SortOption> ApplicationsListViewModel::sortOptions() const
{
    QList<SortOption> options;
    // One option per key, in allSortKeys order, with the current key flagged.
    for (auto key : allSortKeys)
        options.append({key, rawValue(key), key == sortKey()});
    return options;
}

void ApplicationsListViewModel::chooseSort(SortKey key)
{
    if (key == sortKey())
        return;
    visibleApps_->setSortKey(key);
    // Only pageChanged() is emitted, because reordering leaves the row count as it was.
    emit pageChanged();
}

void ApplicationsListViewModel::chooseFilter(SmartFilter filter)
{
    if (filter == smartFilter())
        return;
    // The clock is restamped before the filter is applied, so a filter that depends on time
    // compares against now.
    visibleApps_->setNow(QDateTime::currentDateTime());
    visibleApps_->setSmartFilter(filter);
    emit pageChanged();
    emit changed();
}

void ApplicationsListViewModel::setExpandedKey(const QString& key)
{
    if (key == expandedKey_)
        return;
    expandedKey_ = key;
    emit pageChanged();
}

void ApplicationsListViewModel::toggleExpanded(const QString& key)
{
    // Toggling the expanded key collapses it: with "x" expanded, toggleExpanded("x") leaves an
    // empty key. Any other key replaces it, so at most one row is open.
    const bool opening = expandedKey_ != key;
    setExpandedKey(opening ? key : QString());
    // What a screen reader hears: the details opened, read whole, or closed.
    if (!coordinator())
        return;
    // The key carries the record id. The matching application is announced with its breakdown
    // lines when opening and with no lines when closing.
    const auto id = ormelin::apps::recordId(key);
    for (const auto& app : coordinator()->apps())
        if (app.id == id)
            announce(breakdownAnnouncement(texts().detailsOf.arg(ui::quotedVisibleName(app.name)),
                                           opening ? breakdown(key) : QList<BreakdownLine>(), opening));
}

// ---- what the page shows ------------------------------------------------------------

ApplicationsListViewModel::Phase ApplicationsListViewModel::phase() const
{
    // With no coordinator the page counts as idle. The error state breaks out of the switch to the
    // final return.
    switch (coordinator() ? coordinator()->stateKind() : StateKind::idle) {
    case StateKind::idle: return Phase::Idle;
    case StateKind::scanning: return Phase::Scanning;
    case StateKind::ready: return Phase::Ready;
    case StateKind::error: break;
    }
    return Phase::Error;
}

ApplicationsListViewModel::Body ApplicationsListViewModel::body() const
{
    // Idle and Error share the idle body. Only Ready goes on to the tab, and Ready needs a
    // coordinator, so coordinator() is not null below.
    switch (phase()) {
    case Phase::Scanning: return Body::Scanning;
    case Phase::Idle:
    case Phase::Error: return Body::Idle;
    case Phase::Ready: break;
    }
    switch (coordinator()->tab()) {
    // The Uninstaller's empty form follows the filtered count, so a search or filter that hides
    // every application shows AppsEmpty. The Updater looks at the full list instead.
    case Tab::uninstaller: return visibleApps_->count() > 0 ? Body::Apps : Body::AppsEmpty;
    case Tab::updater: return coordinator()->updates().empty() ? Body::UpdatesEmpty : Body::Updates;
    case Tab::leftovers: break;
    }
    // With orphans that the search hides, the list stays (empty), not the "none found" message.
    return coordinator()->orphans().empty() ? Body::OrphansEmpty : Body::Orphans;
}

bool ApplicationsListViewModel::showsFilterBar() const
{
    // The && stops before coordinator() is dereferenced whenever phase() is not Ready, which
    // covers the missing coordinator.
    return phase() == Phase::Ready && coordinator()->tab() == Tab::uninstaller;
}

QString ApplicationsListViewModel::stageText() const
{
    return coordinator() ? coordinator()->stage() : QString();
}

QString ApplicationsListViewModel::errorText() const
{
    return coordinator() ? coordinator()->errorMessage() : QString();
}

bool ApplicationsListViewModel::rescanEnabled() const
{
    return coordinator() && !coordinator()->isRemoving();
}

QList<TabItem> ApplicationsListViewModel::tabs() const
{
    QList<TabItem> list;
    // Tabs come in a fixed order. A count of zero leaves the badge empty; with no coordinator
    // every count is zero and no tab is selected.
    for (auto tab : {Tab::uninstaller, Tab::updater, Tab::leftovers}) {
        qint64 count = 0;
        if (auto* c = coordinator()) {
            count = tab == Tab::uninstaller ? qint64(c->apps().size())
                    : tab == Tab::updater   ? qint64(c->updates().size())
                                            : qint64(c->orphans().size());
        }
        list.append(TabItem{
            .tab = tab,
            .title = ApplicationsCoordinator::rawValue(tab),
            .badge = count != 0 ? QString::number(count) : QString(),
            .selected = coordinator() && coordinator()->tab() == tab,
        });
    }
    return list;
}

void ApplicationsListViewModel::selectTab(Tab tab)
{
    if (coordinator())
        coordinator()->setTab(tab);
}

QString ApplicationsListViewModel::installedText() const
{
    return platform::countedText(coordinator() ? std::int64_t(coordinator()->apps().size()) : 0, "app", "apps");
}

QString ApplicationsListViewModel::occupiesText() const
{
    return ui::formatByteCount(coordinator() ? occupiesBytes(coordinator()->apps()) : 0);
}

QString ApplicationsListViewModel::reclaimableText() const
{
    return ui::formatByteCount(coordinator() ? reclaimableBytes(coordinator()->apps(), coordinator()->orphans())
                                             : 0);
}

bool ApplicationsListViewModel::reclaimableEmphasized() const
{
    return coordinator() && reclaimableBytes(coordinator()->apps(), coordinator()->orphans()) > 0;
}

QString ApplicationsListViewModel::reclaimableTint() const
{
    // Orange while anything can be reclaimed, green at zero, in step with reclaimableEmphasized().
    return reclaimableEmphasized() ? QStringLiteral("orange") : QStringLiteral("green");
}

QString ApplicationsListViewModel::freedText() const
{
    // Without a coordinator, or with less than one byte freed, the text is empty and showsFreed()
    // turns false.
    if (!coordinator() || coordinator()->lastFreedBytes() < 1)
        return {};
    // The result words, as the report and the record say them: what went to the Trash apart
    // from what left the disk.
    const auto removed = coordinator()->lastRemovedBytes();
    // lastFreedBytes is the whole amount and lastRemovedBytes the part that left the disk: 10 MB
    // freed with 4 MB removed gives 6 MB moved and 4 MB freed.
    return ui::RemovalResult{.movedBytes = coordinator()->lastFreedBytes() - removed, .freedBytes = removed}
        .bytesText();
}

qint64 ApplicationsListViewModel::chipCount(SmartFilter filter) const
{
    if (!coordinator())
        return 0;
    // The list model's clock is reused, so the chips agree with the rows the same filter shows.
    // The search plays no part, because all of the coordinator's applications are counted.
    const auto now = visibleApps_->now();
    const auto& apps = coordinator()->apps();
    return qint64(std::count_if(apps.begin(), apps.end(), [&](const InstalledApp& app) { return passes(filter, app, now); }));
}

QList<FilterChipItem> ApplicationsListViewModel::chips() const
{
    QList<FilterChipItem> list;
    for (auto filter : allSmartFilters) {
        const qint64 count = chipCount(filter);
        // Unlike a tab badge, a chip's badge shows zero too.
        list.append(FilterChipItem{
            .filter = filter,
            .label = chipLabel(filter),
            .symbol = chipSymbol(filter),
            .count = count,
            .badge = QString::number(count),
            .selected = filter == smartFilter(),
        });
    }
    return list;
}

QString ApplicationsListViewModel::selectionLabel() const
{
    const auto ids = visibleApps_->visibleIDs();
    // An empty list never counts as all selected, so it offers the select text.
    const bool allSelected = coordinator() && !ids.empty() && std::all_of(ids.begin(), ids.end(), [&](const std::string& id) {
                                 return coordinator()->selectedAppIDs().contains(id);
                             });
    return allSelected ? texts().deselectFilter : texts().selectFilter;
}

void ApplicationsListViewModel::toggleVisibleSelection()
{
    const auto ids = visibleApps_->visibleIDs();
    if (!coordinator() || ids.empty())
        return;
    auto selected = coordinator()->selectedAppIDs();
    // When every visible application is selected, they are all deselected; otherwise every visible
    // one is selected. Selections outside the visible rows are kept: visible {a, b} with selected
    // {b, c} becomes {a, b, c}, and a second press leaves {c}.
    const bool allSelected =
        std::all_of(ids.begin(), ids.end(), [&](const std::string& id) { return selected.contains(id); });
    for (const auto& id : ids) {
        if (allSelected)
            selected.erase(id);
        else
            selected.insert(id);
    }
    coordinator()->setSelectedAppIDs(std::move(selected));
    // What is checked now, as the footer reads.
    announce(footerSummary());
}

void ApplicationsListViewModel::toggleApp(const QString& key)
{
    if (!coordinator())
        return;
    // The state is read back after the coordinator toggles, so the announcement gives the new
    // state.
    coordinator()->toggleApp(key);
    // The row's new state, as a screen reader hears it.
    const auto id = ormelin::apps::recordId(key);
    for (const auto& app : coordinator()->apps())
        if (app.id == id)
            announce(ui::checkStateText(ui::visibleName(app.name),
                                        coordinator()->selectedAppIDs().contains(id) ? Qt::Checked : Qt::Unchecked));
}

QList<LinkRow> ApplicationsListViewModel::updateRows() const
{
    return coordinator() ? updateLinkRows(coordinator()->updates()) : QList<LinkRow>();
}

QString ApplicationsListViewModel::updatesProblemTitle()
{
    return QStringLiteral("Update channels could not be read");
}

QString ApplicationsListViewModel::updatesProblem() const
{
    return coordinator() ? ui::visibleMessage(coordinator()->updateChannelsProblem()) : QString();
}

QString ApplicationsListViewModel::updatesEmptyTitle() const
{
    // The title becomes the problem title while the package channels' problem text is not empty.
    return updatesProblem().isEmpty() ? texts().noUpdates : updatesProblemTitle();
}

static Footer currentFooter(const ApplicationsCoordinator* c)
{
    // With no coordinator the footer is the Uninstaller's, built from an empty input.
    if (!c)
        return footerFor(Tab::uninstaller, {});
    // The footer is rebuilt on every call, so each footer accessor reads the coordinator's current
    // counts and byte sums.
    return footerFor(c->tab(), FooterInput{
                                   .appCount = qint64(c->apps().size()),
                                   .selectedAppCount = c->selectedAppCount(),
                                   .selectedAppsBytes = c->selectedAppsBytes(),
                                   .updateCount = qint64(c->updates().size()),
                                   .orphanCount = qint64(c->orphans().size()),
                                   .orphansBytes = orphansBytes(c->orphans()),
                                   .selectedOrphanCount = c->selectedOrphanCount(),
                                   .selectedOrphansBytes = c->selectedOrphansBytes(),
                                   .removing = c->isRemoving(),
                                   .updatesUnread = !c->updateChannelsProblem().isEmpty(),
                               });
}

QString ApplicationsListViewModel::footerSummary() const
{
    return currentFooter(coordinator()).summary;
}

QString ApplicationsListViewModel::footerButton() const
{
    return currentFooter(coordinator()).button;
}

QString ApplicationsListViewModel::footerButtonName() const
{
    return currentFooter(coordinator()).buttonName;
}

bool ApplicationsListViewModel::footerButtonEnabled() const
{
    return currentFooter(coordinator()).enabled;
}

void ApplicationsListViewModel::pressFooter()
{
    // The enabled check is repeated here, so a press from QML while the button is disabled does
    // nothing.
    if (!coordinator() || !removal_ || !footerButtonEnabled())
        return;
    switch (coordinator()->tab()) {
    // The number of selected items that the list currently does not show is handed to the
    // question.
    case Tab::uninstaller: removal_->askUninstallSelected(hiddenSelectedApps()); return;
    case Tab::leftovers: removal_->askMoveSelectedOrphans(hiddenSelectedOrphans()); return;
    // The Updater has no footer action.
    case Tab::updater: return;
    }
}

int ApplicationsListViewModel::hiddenSelectedApps() const
{
    if (!coordinator())
        return 0;
    std::vector<std::string> selected;
    for (const auto& app : coordinator()->selectedApps())
        selected.push_back(app.id);
    return hiddenCount(selected, visibleApps_->visibleIDs());
}

int ApplicationsListViewModel::hiddenSelectedOrphans() const
{
    if (!coordinator())
        return 0;
    std::vector<std::string> selected;
    // Only selected ids that still name a leftover in the coordinator's list are counted, so a
    // selection id without a leftover never counts as hidden.
    for (const auto& orphan : coordinator()->orphans())
        if (coordinator()->selectedOrphanIDs().contains(orphan.id))
            selected.push_back(orphan.id);
    return hiddenCount(selected, filteredOrphans_->visibleIDs());
}

QList<BreakdownLine> ApplicationsListViewModel::breakdown(const QString& key) const
{
    if (!coordinator())
        return {};
    const auto id = ormelin::apps::recordId(key);
    const auto& environment = coordinator()->environment();
    for (const auto& app : coordinator()->apps())
        if (app.id == id)
            return breakdownForQml(app, environment.homePath("Library"), environment.home);
    return {};
}

void ApplicationsListViewModel::openUpdate(const QString& key)
{
    if (coordinator())
        apps::openUpdate(*coordinator(), key);
}

void ApplicationsListViewModel::scan()
{
    // Unlike rescan(), this does not check for a running removal.
    if (coordinator())
        coordinator()->scan();
}

void ApplicationsListViewModel::rescan()
{
    // Refused while a removal runs. The reset comes before the scan, so the scan starts after the
    // coordinator's state is cleared.
    if (!coordinator() || coordinator()->isRemoving())
        return;
    coordinator()->reset();
    coordinator()->scan();
}

}  // namespace ormelin::screens::apps
