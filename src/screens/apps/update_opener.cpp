#include "screens/apps/update_opener.h"

#include <QDesktopServices>
#include <QVariantMap>

#include "apps/record_key.h"
#include "screens/apps/app_texts.h"

namespace ormelin::screens::apps {

std::optional<QUrl> openUpdate(const ormelin::apps::ApplicationsCoordinator& coordinator, const QString& key)
{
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

QVariantList updateRowsForQml(const std::vector<ormelin::apps::AppUpdate>& updates, int limit)
{
    const int count = limit < 0 ? int(updates.size()) : std::min(limit, int(updates.size()));
    QVariantList rows;
    for (int i = 0; i < count; ++i) {
        const auto row = updateRow(updates[std::size_t(i)]);
        rows.append(QVariantMap{
            {QStringLiteral("key"), ormelin::apps::recordKey(updates[std::size_t(i)].id)},
            {QStringLiteral("title"), row.title},
            {QStringLiteral("subtitle"), row.subtitle},
            {QStringLiteral("systemImage"), row.systemImage},
            {QStringLiteral("action"), row.action},
            {QStringLiteral("isLast"), i == count - 1},
        });
    }
    return rows;
}

}  // namespace ormelin::screens::apps
