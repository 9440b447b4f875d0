#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "apps/applications_coordinator.h"
#include "screens/apps/app_texts.h"
#include "screens/apps/apps_screen_texts.h"
#include "screens/apps/apps_summary.h"
#include "ui/kit/announcer.h"
#include "ui/kit/coordinator_view_model.h"

namespace ormelin::screens::apps {

using ormelin::apps::ApplicationsCoordinator;

// The start page of the Apps module: the first hero card by state, the second hero card's
// pill, and the three sections (the six biggest applications, the first three update
// sources and the first three orphaned leftovers), all from the coordinator.
class ApplicationsOverviewModel : public ORMELIN_COORDINATOR_VIEW_MODEL(ApplicationsCoordinator) {
    Q_OBJECT
    Q_PROPERTY(ormelin::screens::apps::AppsScreenTexts texts READ texts CONSTANT)
    Q_PROPERTY(QString heroTitle READ heroTitle NOTIFY changed)
    Q_PROPERTY(QString heroSubtitle READ heroSubtitle NOTIFY changed)
    Q_PROPERTY(bool showsHeroPill READ showsHeroPill NOTIFY changed)
    Q_PROPERTY(QString heroCallToAction READ heroCallToAction NOTIFY changed)
    Q_PROPERTY(bool showsReviewPill READ showsReviewPill NOTIFY changed)
    Q_PROPERTY(bool showSections READ showSections NOTIFY changed)
    Q_PROPERTY(QList<ormelin::screens::apps::AppCard> biggestApps READ biggestApps NOTIFY changed)
    Q_PROPERTY(bool showsUpdates READ showsUpdates NOTIFY changed)
    Q_PROPERTY(QList<ormelin::screens::apps::LinkRow> updateRows READ updateRows NOTIFY changed)
    Q_PROPERTY(bool showsOrphans READ showsOrphans NOTIFY changed)
    Q_PROPERTY(QList<ormelin::screens::apps::LinkRow> orphanRows READ orphanRows NOTIFY changed)

public:
    explicit ApplicationsOverviewModel(QObject* parent = nullptr);

    AppsScreenTexts texts() const { return appsScreenTexts(); }
    HeroCard hero() const;
    QString heroTitle() const { return hero().title; }
    QString heroSubtitle() const { return hero().subtitle; }
    bool showsHeroPill() const { return !hero().callToAction.isEmpty(); }
    QString heroCallToAction() const { return hero().callToAction; }
    // "Review" on the second card, while there are orphans.
    bool showsReviewPill() const;
    bool showSections() const;
    QList<AppCard> biggestApps() const;
    bool showsUpdates() const { return showSections() && !updateRows().isEmpty(); }
    QList<LinkRow> updateRows() const;
    bool showsOrphans() const { return showSections() && !orphanRows().isEmpty(); }
    QList<LinkRow> orphanRows() const;

    // The first hero card: scans, or asks for the list page, by the state.
    Q_INVOKABLE void pressHero();
    // Every "See All": asks for the list page, on the tab it shows.
    Q_INVOKABLE void seeAll() { emit listRequested(); }
    // "Reclaim disk space" and a leftover's "Review": the list page on its Leftovers tab.
    Q_INVOKABLE void reviewLeftovers();
    Q_INVOKABLE void openUpdate(const QString& key);

signals:
    void changed();
    void listRequested();

private:
    void watch(ApplicationsCoordinator& coordinator) override;
    void coordinatorReplaced() override
    {
        scan_.reset(scanning());
        emit changed();
    }
    bool scanning() const;

    // Says the scan's outcome, as the hero card shows it, once it ends (from either page).
    ui::WorkFollower scan_;
};

}  // namespace ormelin::screens::apps
