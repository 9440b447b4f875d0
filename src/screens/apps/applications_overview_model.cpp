#include "screens/apps/applications_overview_model.h"

#include <QVariantMap>

#include "apps/record_key.h"
#include "platform/file_system.h"
#include "platform/platform_words.h"
#include "screens/apps/app_filters.h"
#include "screens/apps/app_texts.h"
#include "screens/apps/apps_summary.h"
#include "screens/apps/update_opener.h"
#include "ui/kit/byte_count_formatter.h"

namespace ormelin::screens::apps {

namespace {

constexpr int previewRows = 3;

}  // namespace

ApplicationsOverviewModel::ApplicationsOverviewModel(QObject* parent) : QObject(parent) {}

void ApplicationsOverviewModel::setCoordinator(ApplicationsCoordinator* coordinator)
{
    if (coordinator == coordinator_)
        return;
    if (coordinator_)
        disconnect(coordinator_, nullptr, this, nullptr);
    coordinator_ = coordinator;
    if (coordinator_) {
        for (auto signal : {&ApplicationsCoordinator::stateChanged, &ApplicationsCoordinator::appsChanged,
                            &ApplicationsCoordinator::orphansChanged})
            connect(coordinator_, signal, this, &ApplicationsOverviewModel::changed);
    }
    emit coordinatorChanged();
    emit changed();
}

static HeroCard currentHero(const ApplicationsCoordinator* c)
{
    if (!c)
        return heroCard(ApplicationsCoordinator::Idle{}, {}, {});
    return heroCard(c->state(), c->apps(), c->orphans());
}

QString ApplicationsOverviewModel::biggestAppsTitle()
{
    return QStringLiteral("Biggest Apps on Your ") + platform::platformWords().computerTitle;
}

QString ApplicationsOverviewModel::heroTitle() const
{
    return currentHero(coordinator_).title;
}

QString ApplicationsOverviewModel::heroSubtitle() const
{
    return currentHero(coordinator_).subtitle;
}

QString ApplicationsOverviewModel::heroCallToAction() const
{
    return currentHero(coordinator_).callToAction;
}

QString ApplicationsOverviewModel::heroAction() const
{
    switch (currentHero(coordinator_).action) {
    case HeroAction::none: return QStringLiteral("none");
    case HeroAction::scan: return QStringLiteral("scan");
    case HeroAction::seeAll: break;
    }
    return QStringLiteral("seeAll");
}

QString ApplicationsOverviewModel::reviewCallToAction() const
{
    return coordinator_ && !coordinator_->orphans().empty() ? QStringLiteral("Review") : QString();
}

bool ApplicationsOverviewModel::showSections() const
{
    return coordinator_ && !coordinator_->apps().empty();
}

QVariantList ApplicationsOverviewModel::biggestApps() const
{
    QVariantList list;
    if (!coordinator_)
        return list;
    for (const auto& app : apps::biggestApps(coordinator_->apps())) {
        list.append(QVariantMap{
            {QStringLiteral("key"), ormelin::apps::recordKey(app.id)},
            {QStringLiteral("name"), app.name},
            {QStringLiteral("versionLine"), cardVersionLine(app)},
            {QStringLiteral("sizeText"), ui::formatByteCount(totalBytes(app))},
            {QStringLiteral("leftoverText"), cardLeftoverText(app)},
            {QStringLiteral("iconSource"), iconSource(app)},
        });
    }
    return list;
}

QVariantList ApplicationsOverviewModel::updateRows() const
{
    return coordinator_ ? updateRowsForQml(coordinator_->updates(), previewRows) : QVariantList();
}

QVariantList ApplicationsOverviewModel::orphanRows() const
{
    QVariantList list;
    if (!coordinator_)
        return list;
    const auto& orphans = coordinator_->orphans();
    const int count = std::min(previewRows, int(orphans.size()));
    for (int i = 0; i < count; ++i) {
        const auto& orphan = orphans[std::size_t(i)];
        list.append(QVariantMap{
            {QStringLiteral("key"), ormelin::apps::recordKey(orphan.id)},
            {QStringLiteral("title"), QString::fromStdString(platform::displayName(orphan.inferredBundleID))},
            {QStringLiteral("subtitle"), orphan.category + QStringLiteral(" · ") + ui::formatByteCount(orphan.sizeBytes)},
            {QStringLiteral("isLast"), i == count - 1},
        });
    }
    return list;
}

bool ApplicationsOverviewModel::runHeroAction()
{
    if (!coordinator_)
        return false;
    switch (currentHero(coordinator_).action) {
    case HeroAction::none: return false;
    case HeroAction::scan: coordinator_->scan(); return false;
    case HeroAction::seeAll: break;
    }
    return true;
}

void ApplicationsOverviewModel::openUpdate(const QString& key)
{
    if (coordinator_)
        apps::openUpdate(*coordinator_, key);
}

}  // namespace ormelin::screens::apps
