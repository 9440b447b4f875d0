/*
 * Filters the coordinator's orphan list by search text without reordering it. It adds display
 * roles read straight from each source OrphanLeftover: a path shortened against the home folder, a
 * formatted size, a decoded title and the full path. filterAcceptsRow and orphanAt index the
 * source list's orphans() vector directly, so the proxy's rows follow that vector's order.
 */
#include "screens/apps/filtered_orphans_model.h"

#include "platform/decoded_name.h"
#include "platform/file_system.h"
#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/display_path.h"
#include "ui/kit/visible_text.h"

namespace ormelin::screens::apps {

FilteredOrphansModel::FilteredOrphansModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    // Dynamic filtering re-tests rows as the source list changes, so the count follows without a
    // manual invalidate.
    setDynamicSortFilter(true);
    // count is just rowCount, so each structural signal that can change it also emits
    // countChanged.
    connect(this, &QAbstractItemModel::rowsInserted, this, &FilteredOrphansModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &FilteredOrphansModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &FilteredOrphansModel::countChanged);
    connect(this, &QAbstractItemModel::layoutChanged, this, &FilteredOrphansModel::countChanged);
}

void FilteredOrphansModel::setOrphans(ormelin::apps::OrphanLeftoverListModel* orphans)
{
    orphans_ = orphans;
    setSourceModel(orphans);
}

void FilteredOrphansModel::setHome(std::filesystem::path home)
{
    home_ = std::move(home);
    // Only the detail text holds the shortened path, so only that role is re-sent, over every row.
    // With no rows there is nothing to signal.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {int(Role::detailText)});
}

void FilteredOrphansModel::setSearch(const QString& search)
{
    // An unchanged search skips re-filtering.
    if (search == search_)
        return;
    search_ = search;
    invalidateFilter();
}

bool FilteredOrphansModel::matches(const OrphanLeftover& orphan, const QString& search)
{
    if (search.isEmpty())
        return true;
    // Both the inferred identifier and the file name go through decodedName, then a
    // case-insensitive contains; either match keeps the row.
    return platform::decodedName(orphan.inferredBundleID).contains(search, Qt::CaseInsensitive) ||
           platform::decodedName(orphan.url.filename()).contains(search, Qt::CaseInsensitive);
}

bool FilteredOrphansModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    // A missing list or a row outside the vector is filtered out rather than read.
    if (!orphans_ || sourceRow < 0 || std::size_t(sourceRow) >= orphans_->orphans().size())
        return false;
    return matches(orphans_->orphans()[std::size_t(sourceRow)], search_);
}

const OrphanLeftover& FilteredOrphansModel::orphanAt(int row) const
{
    // Maps the proxy row back to the source row to index the coordinator's vector; expects
    // orphans_ set and the row in range.
    return orphans_->orphans()[std::size_t(mapToSource(index(row, 0)).row())];
}

std::vector<std::string> FilteredOrphansModel::visibleIDs() const
{
    std::vector<std::string> ids;
    for (int row = 0; row < rowCount(); ++row)
        ids.push_back(orphanAt(row).id);
    return ids;
}

QVariant FilteredOrphansModel::data(const QModelIndex& index, int role) const
{
    // Roles below detailText belong to the source model and pass through the proxy unchanged, as
    // do invalid indexes and calls made with no list set.
    if (role < int(Role::detailText) || !index.isValid() || !orphans_)
        return QSortFilterProxyModel::data(index, role);
    const auto& orphan = orphanAt(index.row());
    switch (Role(role)) {
    // E.g. "Caches · ~/…" when the path lies inside home_, or the whole path when it does not.
    case Role::detailText: return ui::visibleText(orphan.category) + QStringLiteral(" · ") + ui::displayPath(orphan.url, home_);
    case Role::sizeText: return ui::formatByteCount(orphan.sizeBytes);
    case Role::title: return ui::visibleText(platform::decodedName(orphan.inferredBundleID));
    case Role::fullPath: return ui::fullDisplayPath(orphan.url);
    }
    return {};
}

QHash<int, QByteArray> FilteredOrphansModel::roleNames() const
{
    // Adds the four roles to the source's names so QML can bind to them by name.
    auto names = QSortFilterProxyModel::roleNames();
    names.insert(int(Role::detailText), "detailText");
    names.insert(int(Role::sizeText), "sizeText");
    names.insert(int(Role::title), "title");
    names.insert(int(Role::fullPath), "fullPath");
    return names;
}

}  // namespace ormelin::screens::apps
