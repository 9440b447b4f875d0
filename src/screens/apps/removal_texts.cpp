#include "screens/apps/removal_texts.h"

#include "platform/file_system.h"
#include "ui/kit/byte_count_formatter.h"

namespace ormelin::screens::apps {

namespace {

QString bytes(std::int64_t count)
{
    return ui::formatByteCount(count);
}

QString display(const std::filesystem::path& path)
{
    return QString::fromStdString(platform::displayName(path));
}

QString hiddenText(int hidden, const char* singular, const char* plural)
{
    if (hidden <= 0)
        return {};
    if (hidden == 1)
        return QStringLiteral("1 selected %1 is hidden by the current filter or search.").arg(QLatin1String(singular));
    return QStringLiteral("%1 selected %2 are hidden by the current filter or search.").arg(hidden).arg(QLatin1String(plural));
}

QString counted(qint64 count, const char* singular, const char* plural)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? singular : plural));
}

}  // namespace

Confirmation uninstallConfirmation(const std::vector<InstalledApp>& apps, int hidden)
{
    Confirmation c;
    std::int64_t total = 0;
    for (const auto& app : apps) {
        total += app.bundleSizeBytes + app.leftoverSizeBytes;
        c.lines.push_back({app.name, bytes(app.bundleSizeBytes), false});
        for (std::size_t i = 0; i < app.leftoverPaths.size(); ++i) {
            const std::int64_t size = i < app.leftoverSizes.size() ? app.leftoverSizes[i] : 0;
            c.lines.push_back({display(app.leftoverPaths[i]), bytes(size), true});
        }
    }
    c.title = apps.size() == 1 ? QStringLiteral("Uninstall %1?").arg(apps.front().name)
                               : QStringLiteral("Uninstall %1?").arg(counted(qint64(apps.size()), "app", "apps"));
    c.message = QStringLiteral("%1 (%2) will go to the Trash, together with the support files listed: "
                               "preferences, caches, containers and other data.")
                    .arg(apps.size() == 1 ? QStringLiteral("The app") : QStringLiteral("The apps"), bytes(total));
    c.hiddenText = hiddenText(hidden, "app", "apps");
    c.confirmTitle = QStringLiteral("Uninstall ") + bytes(total);
    return c;
}

Confirmation moveConfirmation(const std::vector<OrphanLeftover>& orphans, int hidden)
{
    Confirmation c;
    std::int64_t total = 0;
    for (const auto& orphan : orphans) {
        total += orphan.sizeBytes;
        c.lines.push_back({display(orphan.url), bytes(orphan.sizeBytes), false});
    }
    const QString items = counted(qint64(orphans.size()), "leftover item", "leftover items");
    c.title = QStringLiteral("Move %1 to the Trash?").arg(items);
    c.message = QStringLiteral("%1 (%2) of apps that are no longer installed will go to the Trash.").arg(items, bytes(total));
    c.message[0] = c.message[0].toUpper();
    c.hiddenText = hiddenText(hidden, "item", "items");
    c.confirmTitle = QStringLiteral("Move ") + bytes(total) + QStringLiteral(" to Trash");
    return c;
}

ReportTexts reportTexts(const RemovalOutcome& outcome)
{
    ReportTexts r;
    r.hasFailures = !outcome.failures.empty();
    switch (outcome.kind) {
    case RemovalOutcome::Kind::none: return {};
    case RemovalOutcome::Kind::uninstall:
        r.title = outcome.movedCount > 0
                      ? QStringLiteral("Uninstalled %1").arg(counted(outcome.movedCount, "app", "apps"))
                      : QStringLiteral("Nothing was uninstalled");
        break;
    case RemovalOutcome::Kind::moveLeftovers:
        r.title = outcome.movedCount > 0 ? QStringLiteral("Moved %1 to the Trash")
                                               .arg(counted(outcome.movedCount, "leftover item", "leftover items"))
                                         : QStringLiteral("Nothing was moved to the Trash");
        break;
    }
    r.freedText = outcome.freedBytes > 0 ? QStringLiteral("Freed ") + bytes(outcome.freedBytes)
                                         : QStringLiteral("Nothing was freed");
    return r;
}

}  // namespace ormelin::screens::apps
