/*
 * Turns the coordinator's updates into list rows and opens an update's address when its row's
 * action is taken. Row keys are record keys built from update ids, and recordId maps a key back to
 * the id it is matched against.
 */
#include "screens/apps/update_opener.h"

#include <QDesktopServices>

#include "apps/record_key.h"

namespace ormelin::screens::apps {

std::optional<QUrl> openUpdate(const ormelin::apps::ApplicationsCoordinator& coordinator, const QString& key)
{
    // Only the first update with a matching id is opened; an unknown key opens nothing and returns
    // nothing.
    const auto id = ormelin::apps::recordId(key);
    for (const auto& update : coordinator.updates()) {
        if (update.id != id)
            continue;
        auto address = updateAddress(update);
        if (address)
            QDesktopServices::openUrl(*address);
        return address;
    }
    return std::nullopt;
}

QList<LinkRow> updateLinkRows(const std::vector<ormelin::apps::AppUpdate>& updates, int limit)
{
    // For example, five updates give three rows with limit 3, and all five with limit -1 or limit
    // 10.
    const int count = limit < 0 ? int(updates.size()) : std::min(limit, int(updates.size()));
    QList<LinkRow> rows;
    for (int i = 0; i < count; ++i) {
        const auto& update = updates[std::size_t(i)];
        const auto row = updateRow(update);
        rows.append(LinkRow{
            .key = ormelin::apps::recordKey(update.id),
            .title = row.title,
            .subtitle = row.subtitle,
            .systemImage = row.systemImage,
            .action = row.action,
            .isLast = i == count - 1,
        });
    }
    return rows;
}

}  // namespace ormelin::screens::apps
