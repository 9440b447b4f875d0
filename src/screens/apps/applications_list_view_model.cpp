#include "screens/apps/applications_list_view_model.h"

#include <QVariantMap>

#include <algorithm>
#include <set>

#include "apps/record_key.h"
#include "platform/counted_text.h"
#include "screens/apps/apps_summary.h"
#include "screens/apps/leftover_breakdown.h"
#include "screens/apps/update_opener.h"
#include "ui/kit/byte_count_formatter.h"

namespace ormelin::screens::apps {

namespace {

using Tab = ApplicationsCoordinator::Tab;

QString bytes(std::int64_t count)
{
    return ui::formatByteCount(count);
}

}  // namespace

ApplicationsListViewModel::ApplicationsListViewModel(QObject* parent)
    : QObject(parent), visibleApps_(new VisibleAppsModel(this)), filteredOrphans_(new FilteredOrphansModel(this))
{
    // The selection label and the hidden counts follow what the list shows.
    connect(visibleApps_, &VisibleAppsModel::countChanged, this, &ApplicationsListViewModel::changed);
    connect(filteredOrphans_, &FilteredOrphansModel::countChanged, this, &ApplicationsListViewModel::changed);
}

void ApplicationsListViewModel::setCoordinator(ApplicationsCoordinator* coordinator)
{
    if (coordinator == coordinator_)
        return;
    if (coordinator_)
        disconnect(coordinator_, nullptr, this, nullptr);
    coordinator_ = coordinator;
    visibleApps_->setApps(coordinator ? coordinator->appsModel() : nullptr);
    filteredOrphans_->setOrphans(coordinator ? coordinator->orphansModel() : nullptr);
    if (coordinator_) {
        for (auto signal : {&ApplicationsCoordinator::stateChanged, &ApplicationsCoordinator::tabChanged,
                            &ApplicationsCoordinator::appsChanged, &ApplicationsCoordinator::orphansChanged,
                            &ApplicationsCoordinator::appSelectionChanged,
                            &ApplicationsCoordinator::orphanSelectionChanged,
                            &ApplicationsCoordinator::lastFreedBytesChanged, &ApplicationsCoordinator::isRemovingChanged})
            connect(coordinator_, signal, this, &ApplicationsListViewModel::refresh);
    }
    emit coordinatorChanged();
    refresh();
}

void ApplicationsListViewModel::refresh()
{
    visibleApps_->setNow(QDateTime::currentDateTime());
    emit changed();
}

bool ApplicationsListViewModel::ready() const
{
    return coordinator_ && coordinator_->stateKind() == ApplicationsCoordinator::StateKind::ready;
}

// ---- page state ---------------------------------------------------------------------

void ApplicationsListViewModel::setSearch(const QString& search)
{
    if (search == search_)
        return;
    search_ = search;
    visibleApps_->setSearch(search);
    filteredOrphans_->setSearch(search);
    emit pageChanged();
    emit changed();
}

void ApplicationsListViewModel::setSortTitle(const QString& title)
{
    auto key = sortKeyFromRawValue(title);
    if (!key || *key == sortKey())
        return;
    visibleApps_->setSortKey(*key);
    emit pageChanged();
}

QStringList ApplicationsListViewModel::sortTitles()
{
    QStringList titles;
    for (auto key : allSortKeys)
        titles << rawValue(key);
    return titles;
}

void ApplicationsListViewModel::setSmartFilterTitle(const QString& title)
{
    auto filter = smartFilterFromRawValue(title);
    if (!filter || *filter == smartFilter())
        return;
    visibleApps_->setNow(QDateTime::currentDateTime());
    visibleApps_->setSmartFilter(*filter);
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
    setExpandedKey(expandedKey_ == key ? QString() : key);
}

// ---- what the page shows ------------------------------------------------------------

QString ApplicationsListViewModel::stateName() const
{
    if (!coordinator_)
        return QStringLiteral("idle");
    switch (coordinator_->stateKind()) {
    case ApplicationsCoordinator::StateKind::idle: return QStringLiteral("idle");
    case ApplicationsCoordinator::StateKind::scanning: return QStringLiteral("scanning");
    case ApplicationsCoordinator::StateKind::ready: return QStringLiteral("ready");
    case ApplicationsCoordinator::StateKind::error: break;
    }
    return QStringLiteral("error");
}

QString ApplicationsListViewModel::bodyName() const
{
    if (!coordinator_)
        return QStringLiteral("idle");
    switch (coordinator_->stateKind()) {
    case ApplicationsCoordinator::StateKind::scanning: return QStringLiteral("scanning");
    case ApplicationsCoordinator::StateKind::idle:
    case ApplicationsCoordinator::StateKind::error: return QStringLiteral("idle");
    case ApplicationsCoordinator::StateKind::ready: break;
    }
    switch (coordinator_->tab()) {
    case Tab::uninstaller: return visibleApps_->count() > 0 ? QStringLiteral("apps") : QStringLiteral("appsEmpty");
    case Tab::updater: return coordinator_->updates().empty() ? QStringLiteral("updatesEmpty") : QStringLiteral("updates");
    case Tab::leftovers: break;
    }
    // With orphans that the search hides, the list stays (empty), not the "none found" message.
    return coordinator_->orphans().empty() ? QStringLiteral("orphansEmpty") : QStringLiteral("orphans");
}

QString ApplicationsListViewModel::tabTitle() const
{
    return ApplicationsCoordinator::rawValue(coordinator_ ? coordinator_->tab() : Tab::uninstaller);
}

void ApplicationsListViewModel::setTabTitle(const QString& title)
{
    auto tab = ApplicationsCoordinator::tabFromRawValue(title);
    if (tab && coordinator_)
        coordinator_->setTab(*tab);
}

QVariantList ApplicationsListViewModel::tabs() const
{
    QVariantList list;
    for (auto tab : {Tab::uninstaller, Tab::updater, Tab::leftovers}) {
        qint64 count = 0;
        if (coordinator_) {
            count = tab == Tab::uninstaller ? qint64(coordinator_->apps().size())
                    : tab == Tab::updater   ? qint64(coordinator_->updates().size())
                                            : qint64(coordinator_->orphans().size());
        }
        list.append(QVariantMap{
            {QStringLiteral("title"), ApplicationsCoordinator::rawValue(tab)},
            {QStringLiteral("count"), count},
            {QStringLiteral("badge"), count != 0 ? QString::number(count) : QString()},
            {QStringLiteral("selected"), coordinator_ && coordinator_->tab() == tab},
        });
    }
    return list;
}

QString ApplicationsListViewModel::installedText() const
{
    return platform::countedText(coordinator_ ? std::int64_t(coordinator_->apps().size()) : 0, "app", "apps");
}

QString ApplicationsListViewModel::occupiesText() const
{
    return bytes(coordinator_ ? occupiesBytes(coordinator_->apps()) : 0);
}

QString ApplicationsListViewModel::reclaimableText() const
{
    return bytes(coordinator_ ? reclaimableBytes(coordinator_->apps(), coordinator_->orphans()) : 0);
}

bool ApplicationsListViewModel::reclaimableEmphasized() const
{
    return coordinator_ && reclaimableBytes(coordinator_->apps(), coordinator_->orphans()) > 0;
}

QString ApplicationsListViewModel::reclaimableTint() const
{
    return reclaimableEmphasized() ? QStringLiteral("orange") : QStringLiteral("green");
}

QString ApplicationsListViewModel::freedText() const
{
    if (!coordinator_ || coordinator_->lastFreedBytes() < 1)
        return {};
    return QStringLiteral("Just freed ") + bytes(coordinator_->lastFreedBytes());
}

qint64 ApplicationsListViewModel::chipCount(SmartFilter filter) const
{
    if (!coordinator_)
        return 0;
    const auto now = visibleApps_->now();
    return qint64(std::count_if(coordinator_->apps().begin(), coordinator_->apps().end(),
                                [&](const InstalledApp& app) { return passes(filter, app, now); }));
}

QVariantList ApplicationsListViewModel::chips() const
{
    QVariantList list;
    for (auto filter : allSmartFilters) {
        list.append(QVariantMap{
            {QStringLiteral("label"), rawValue(filter)},
            {QStringLiteral("symbol"), chipSymbol(filter)},
            {QStringLiteral("count"), chipCount(filter)},
            {QStringLiteral("selected"), filter == smartFilter()},
        });
    }
    return list;
}

QString ApplicationsListViewModel::selectionLabel() const
{
    const auto ids = visibleApps_->visibleIDs();
    const bool allSelected = coordinator_ && !ids.empty() &&
                             std::all_of(ids.begin(), ids.end(), [&](const std::string& id) {
                                 return coordinator_->selectedAppIDs().contains(id);
                             });
    return allSelected ? QStringLiteral("Deselect filter") : QStringLiteral("Select filter");
}

void ApplicationsListViewModel::toggleVisibleSelection()
{
    const auto ids = visibleApps_->visibleIDs();
    if (!coordinator_ || ids.empty())
        return;
    auto selected = coordinator_->selectedAppIDs();
    const bool allSelected =
        std::all_of(ids.begin(), ids.end(), [&](const std::string& id) { return selected.contains(id); });
    for (const auto& id : ids) {
        if (allSelected)
            selected.erase(id);
        else
            selected.insert(id);
    }
    coordinator_->setSelectedAppIDs(std::move(selected));
}

QVariantList ApplicationsListViewModel::updateRows() const
{
    return coordinator_ ? updateRowsForQml(coordinator_->updates()) : QVariantList();
}

static Footer currentFooter(const ApplicationsCoordinator* c)
{
    if (!c)
        return footerFor(Tab::uninstaller, {});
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
                               });
}

QString ApplicationsListViewModel::footerSummary() const
{
    return currentFooter(coordinator_).summary;
}

QString ApplicationsListViewModel::footerButton() const
{
    return currentFooter(coordinator_).button;
}

bool ApplicationsListViewModel::footerButtonEnabled() const
{
    return currentFooter(coordinator_).enabled;
}

int ApplicationsListViewModel::hiddenSelectedApps() const
{
    if (!coordinator_)
        return 0;
    const auto visible = visibleApps_->visibleIDs();
    const std::set<std::string> shown(visible.begin(), visible.end());
    int hidden = 0;
    for (const auto& app : coordinator_->selectedApps())
        hidden += shown.contains(app.id) ? 0 : 1;
    return hidden;
}

int ApplicationsListViewModel::hiddenSelectedOrphans() const
{
    if (!coordinator_)
        return 0;
    const auto visible = filteredOrphans_->visibleIDs();
    const std::set<std::string> shown(visible.begin(), visible.end());
    int hidden = 0;
    for (const auto& orphan : coordinator_->orphans())
        if (coordinator_->selectedOrphanIDs().contains(orphan.id) && !shown.contains(orphan.id))
            ++hidden;
    return hidden;
}

QVariantList ApplicationsListViewModel::breakdown(const QString& key) const
{
    if (!coordinator_)
        return {};
    const auto id = ormelin::apps::recordId(key);
    for (const auto& app : coordinator_->apps())
        if (app.id == id)
            return breakdownForQml(app, coordinator_->environment().homePath("Library"));
    return {};
}

void ApplicationsListViewModel::openUpdate(const QString& key)
{
    if (coordinator_)
        apps::openUpdate(*coordinator_, key);
}

void ApplicationsListViewModel::rescan()
{
    if (!coordinator_ || coordinator_->isRemoving())
        return;
    coordinator_->reset();
    coordinator_->scan();
}

}  // namespace ormelin::screens::apps
