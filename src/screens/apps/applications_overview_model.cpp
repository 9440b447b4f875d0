/*
 * Feeds the start page's applications section from the coordinator: the hero card, the
 * biggest-application cards and short previews of update sources and leftovers. Its properties are
 * re-read on changed(), which follows the coordinator's state, application and leftover signals,
 * and the end of a scan is also announced. Presses either act on the coordinator or emit
 * listRequested() to open the full list.
 */
#include "screens/apps/applications_overview_model.h"

#include "apps/record_key.h"
#include "platform/file_system.h"
#include "screens/apps/update_opener.h"
#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/visible_text.h"

namespace ormelin::screens::apps {

namespace {

// The update preview and the leftover preview both stop at this many rows.
constexpr int previewRows = 3;

}  // namespace

ApplicationsOverviewModel::ApplicationsOverviewModel(QObject* parent) : CoordinatorViewModelOf(parent) {}

void ApplicationsOverviewModel::watch(ApplicationsCoordinator& coordinator)
{
    for (auto signal : {&ApplicationsCoordinator::stateChanged, &ApplicationsCoordinator::appsChanged,
                        &ApplicationsCoordinator::orphansChanged})
        connect(&coordinator, signal, this, &ApplicationsOverviewModel::changed);
    // On each state change, scan_ is told whether a scan is under way now. When it reports that a
    // scan has ended, the hero's title and subtitle are spoken together.
    connect(&coordinator, &ApplicationsCoordinator::stateChanged, this, [this] {
        if (scan_.ended(scanning()))
            announce(ui::spokenSentences({heroTitle(), heroSubtitle()}));
    });
}

bool ApplicationsOverviewModel::scanning() const
{
    return coordinator() && std::holds_alternative<ApplicationsCoordinator::Scanning>(coordinator()->state());
}

HeroCard ApplicationsOverviewModel::hero() const
{
    // With no coordinator, the hero is built as idle with no applications or leftovers.
    if (!coordinator())
        return heroCard(ApplicationsCoordinator::Idle{}, {}, {});
    return heroCard(coordinator()->state(), coordinator()->apps(), coordinator()->orphans());
}

bool ApplicationsOverviewModel::showsReviewPill() const
{
    return coordinator() && !coordinator()->orphans().empty();
}

bool ApplicationsOverviewModel::showSections() const
{
    return coordinator() && !coordinator()->apps().empty();
}

QList<AppCard> ApplicationsOverviewModel::biggestApps() const
{
    QList<AppCard> list;
    if (coordinator())
        for (const auto& app : apps::biggestApps(coordinator()->apps()))
            list.append(appCard(app));
    return list;
}

QList<LinkRow> ApplicationsOverviewModel::updateRows() const
{
    return coordinator() ? updateLinkRows(coordinator()->updates(), previewRows) : QList<LinkRow>();
}

QList<LinkRow> ApplicationsOverviewModel::orphanRows() const
{
    QList<LinkRow> list;
    if (!coordinator())
        return list;
    const auto& orphans = coordinator()->orphans();
    // The first three leftovers at most, in the coordinator's order. isLast marks the last of
    // those, so no separator follows it.
    const int count = std::min(previewRows, int(orphans.size()));
    for (int i = 0; i < count; ++i) {
        const auto& orphan = orphans[std::size_t(i)];
        list.append(LinkRow{
            .key = ormelin::apps::recordKey(orphan.id),
            .title = ui::visibleText(QString::fromStdString(platform::displayName(orphan.inferredBundleID))),
            .subtitle = ui::visibleText(orphan.category) + QStringLiteral(" · ") + ui::formatByteCount(orphan.sizeBytes),
            .systemImage = QStringLiteral("doc.fill.badge.ellipsis"),
            .action = texts().review,
            .isLast = i == count - 1,
        });
    }
    return list;
}

void ApplicationsOverviewModel::pressHero()
{
    if (!coordinator())
        return;
    // The hero's current action decides the press: nothing, a scan, or a request to open the full
    // list.
    switch (hero().action) {
    case HeroAction::none: return;
    case HeroAction::scan: coordinator()->scan(); return;
    case HeroAction::seeAll: emit listRequested(); return;
    }
}

void ApplicationsOverviewModel::reviewLeftovers()
{
    if (coordinator())
        coordinator()->setTab(ApplicationsCoordinator::Tab::leftovers);
    // listRequested() is emitted even without a coordinator. With one, the Leftovers tab is chosen
    // first, so the list opens on it.
    emit listRequested();
}

void ApplicationsOverviewModel::openUpdate(const QString& key)
{
    if (coordinator())
        apps::openUpdate(*coordinator(), key);
}

}  // namespace ormelin::screens::apps
