/*
 * Filters, sorts and adds display roles to the installed-application list for QML. keys_ holds one
 * Keys entry per source row, indexed by source row. Direct connections keep it in step with the
 * source so that filterAcceptsRow and lessThan can read it while the proxy reacts to the same
 * signals. A row without a key is rejected by the filter and sorted by source position. data
 * derives the extra roles from the record and now_, and setNow refilters and refreshes those
 * roles.
 */
#include "screens/apps/visible_apps_model.h"

#include <QCollator>

#include "screens/apps/app_texts.h"
#include "ui/kit/byte_count_formatter.h"

namespace ormelin::screens::apps {

VisibleAppsModel::VisibleAppsModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    // With a dynamic sort filter, the proxy re-sorts and re-filters on source changes as well as
    // on explicit invalidation.
    setDynamicSortFilter(true);
    // count is rowCount, so it is re-announced on every insertion, removal, reset and layout
    // change of the proxy.
    connect(this, &QAbstractItemModel::rowsInserted, this, &VisibleAppsModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &VisibleAppsModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &VisibleAppsModel::countChanged);
    connect(this, &QAbstractItemModel::layoutChanged, this, &VisibleAppsModel::countChanged);
}

void VisibleAppsModel::setApps(ormelin::apps::InstalledAppListModel* apps)
{
    // Drops every connection from the old source to this model, including the key upkeep handlers,
    // so they cannot edit keys_ for the wrong list.
    if (apps_)
        disconnect(apps_, nullptr, this, nullptr);
    apps_ = apps;
    // Keys are built before setSourceModel, so the first filtering pass finds one per row.
    rebuildKeys();
    if (apps_) {
        // Before the proxy hears of the new rows, so filtering and sorting them finds keys.
        connect(apps_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { keys_.clear(); });
        // These handlers are connected before setSourceModel connects the proxy's own, so on a
        // reset the keys are rebuilt before the proxy filters and sorts.
        connect(apps_, &QAbstractItemModel::modelReset, this, &VisibleAppsModel::rebuildKeys,
                Qt::DirectConnection);
        connect(apps_, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int first, int last) {
                    // Erasing first..last keeps the later keys aligned with their source rows. For
                    // example, removing rows 2 to 3 of 6 leaves 4 keys, with the old fifth now at
                    // index 2. A range past the end of keys_ erases nothing.
                    if (std::size_t(last) < keys_.size())
                        keys_.erase(keys_.begin() + first, keys_.begin() + last + 1);
                },
                Qt::DirectConnection);
        connect(apps_, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                    using Role = ormelin::apps::InstalledAppListModel::Role;
                    // An empty roles list means any role may have changed. Changes that list only
                    // other roles leave the keys alone, because keys are built only from the name
                    // and the bundle identifier.
                    if (!roles.isEmpty() && !roles.contains(int(Role::name)) &&
                        !roles.contains(int(Role::bundleIdentifier)))
                        return;  // a tick
                    // One collator serves the whole changed range instead of one per row.
                    const QCollator collator = nameCollator();
                    for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                        if (std::size_t(row) < keys_.size())
                            keys_[std::size_t(row)] = keysOf(apps_->apps()[std::size_t(row)], collator);
                },
                Qt::DirectConnection);
    }
    setSourceModel(apps_);
    sort(0);
}

void VisibleAppsModel::rebuildKeys()
{
    // Cleared before the null check, so a null source leaves no stale keys.
    keys_.clear();
    if (!apps_)
        return;
    const QCollator collator = nameCollator();
    keys_.reserve(apps_->apps().size());
    for (const auto& app : apps_->apps())
        keys_.push_back(keysOf(app, collator));
}

QCollator VisibleAppsModel::nameCollator()
{
    // The user's locale; the plain "C" locale has no collation rules, so English stands in.
    QCollator collator(QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale());
    // With numeric mode off, digits compare as characters, so "App 10" sorts before "App 2".
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    return collator;
}

VisibleAppsModel::Keys VisibleAppsModel::keysOf(const InstalledApp& app, const QCollator& collator)
{
    // An app without a bundle identifier gets an empty identifier. It matches a search only by
    // name, and its empty vendor key sorts before every non-empty one.
    const QString identifier = app.bundleIdentifier ? QString::fromStdString(*app.bundleIdentifier) : QString();
    return Keys{
        .name = app.name,
        .bundleIdentifier = identifier,
        .nameKey = collator.sortKey(app.name),
        .vendorKey = identifier.normalized(QString::NormalizationForm_C).toUtf8(),
    };
}

void VisibleAppsModel::setSmartFilter(SmartFilter filter)
{
    // An unchanged value returns early, so nothing is refiltered.
    if (filter == filter_)
        return;
    filter_ = filter;
    invalidateFilter();
}

void VisibleAppsModel::setSearch(const QString& search)
{
    if (search == search_)
        return;
    search_ = search;
    invalidateFilter();
}

void VisibleAppsModel::setSortKey(SortKey key)
{
    if (key == sortKey_)
        return;
    sortKey_ = key;
    // invalidate redoes sorting as well as filtering; the filter and search setters only rerun
    // filterAcceptsRow.
    invalidate();
}

void VisibleAppsModel::setNow(const QDateTime& now)
{
    now_ = now;
    // Of the filters, only the unused one depends on the time. The time-based roles of every
    // visible row are refreshed either way.
    if (filter_ == SmartFilter::unused)
        invalidateFilter();
    // Skipped when empty, since index(-1, 0) would be invalid.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {int(Role::lastUseText), int(Role::isUnused),
                                                                 int(Role::tags)});
}

const InstalledApp& VisibleAppsModel::appAt(int row) const
{
    // The row must be a valid proxy row and a source must be set; it is mapped to its source row
    // before indexing.
    return apps_->apps()[std::size_t(mapToSource(index(row, 0)).row())];
}

std::vector<std::string> VisibleAppsModel::visibleIDs() const
{
    std::vector<std::string> ids;
    ids.reserve(std::size_t(rowCount()));
    for (int row = 0; row < rowCount(); ++row)
        ids.push_back(appAt(row).id);
    return ids;
}

bool VisibleAppsModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    // Source rows that have no key yet stay hidden until their keys exist.
    if (!apps_ || std::size_t(sourceRow) >= keys_.size())
        return false;
    const auto& app = apps_->apps()[std::size_t(sourceRow)];
    // The smart filter runs before the search. The search is a case-insensitive substring test on
    // the name or the bundle identifier, so "dit" matches "Editor".
    if (!passes(filter_, app, now_))
        return false;
    if (search_.isEmpty())
        return true;
    const auto& keys = keys_[std::size_t(sourceRow)];
    return keys.name.contains(search_, Qt::CaseInsensitive) ||
           keys.bundleIdentifier.contains(search_, Qt::CaseInsensitive);
}

bool VisibleAppsModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const auto l = std::size_t(left.row());
    const auto r = std::size_t(right.row());
    // Falls back to source order when either row has no key.
    if (l >= keys_.size() || r >= keys_.size())
        return l < r;
    const auto& a = apps_->apps()[l];
    const auto& b = apps_->apps()[r];
    int order = 0;  // negative: a first
    switch (sortKey_) {
    case SortKey::size: {
        const auto ta = totalBytes(a), tb = totalBytes(b);
        // Size and last opened sort descending, so a 3 GB application comes before a 1 GB one.
        order = ta > tb ? -1 : (ta < tb ? 1 : 0);
        break;
    }
    case SortKey::name: order = keys_[l].nameKey.compare(keys_[r].nameKey); break;
    case SortKey::lastOpened: {
        // Never opened counts as the distant past.
        const auto ta = a.lastOpened.value_or(std::chrono::system_clock::time_point::min());
        const auto tb = b.lastOpened.value_or(std::chrono::system_clock::time_point::min());
        order = ta > tb ? -1 : (ta < tb ? 1 : 0);
        break;
    }
    // A byte comparison is code point order and case-sensitive, so an uppercase identifier sorts
    // before a lowercase one.
    case SortKey::vendor: order = keys_[l].vendorKey.compare(keys_[r].vendorKey); break;
    }
    // Equal keys keep the coordinator's order, whatever order the proxy had before.
    return order != 0 ? order < 0 : l < r;
}

QVariant VisibleAppsModel::data(const QModelIndex& index, int role) const
{
    // Roles below iconSource belong to the source model and go to the base class, which maps them
    // to the source.
    if (role < int(Role::iconSource) || !index.isValid() || !apps_)
        return QSortFilterProxyModel::data(index, role);
    const auto& app = appAt(index.row());
    switch (Role(role)) {
    case Role::iconSource: return iconSource(app);
    case Role::versionText: return rowVersionText(app);
    case Role::lastUseText: return lastUseText(app, now_);
    case Role::leftoverCountText: return leftoverCountText(app);
    case Role::totalText: return ui::formatByteCount(totalBytes(app));
    case Role::leftoverText: return rowLeftoverText(app);
    case Role::tags: {
        // Tags depend on whether the app is unused at now_, the same test the isUnused role
        // answers.
        const auto tags = rowTags(app, isUnusedApp(app, now_));
        return QVariant::fromValue(QList<Tag>(tags.begin(), tags.end()));
    }
    case Role::isUnused: return isUnusedApp(app, now_);
    case Role::displayName: return shownName(app);
    }
    // A role number past displayName gets an empty variant.
    return {};
}

QHash<int, QByteArray> VisibleAppsModel::roleNames() const
{
    // Starts from the source's role names, so QML can use both the source roles and the added
    // ones.
    auto names = QSortFilterProxyModel::roleNames();
    names.insert(int(Role::iconSource), "iconSource");
    names.insert(int(Role::versionText), "versionText");
    names.insert(int(Role::lastUseText), "lastUseText");
    names.insert(int(Role::leftoverCountText), "leftoverCountText");
    names.insert(int(Role::totalText), "totalText");
    names.insert(int(Role::leftoverText), "leftoverText");
    names.insert(int(Role::tags), "tags");
    names.insert(int(Role::isUnused), "isUnused");
    names.insert(int(Role::displayName), "displayName");
    return names;
}

}  // namespace ormelin::screens::apps
