#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include "apps/applications_coordinator.h"

namespace ormelin::screens::apps {

using ormelin::apps::ApplicationsCoordinator;

// The start page of the Apps module: the first hero card by state, the second hero card's
// pill, and the three sections (the six biggest applications, the first three update
// sources and the first three orphaned leftovers), all from the coordinator.
class ApplicationsOverviewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(ormelin::apps::ApplicationsCoordinator* coordinator READ coordinator WRITE setCoordinator NOTIFY
                   coordinatorChanged)
    Q_PROPERTY(QString heroTitle READ heroTitle NOTIFY changed)
    Q_PROPERTY(QString biggestAppsTitle READ biggestAppsTitle CONSTANT)
    Q_PROPERTY(QString heroSubtitle READ heroSubtitle NOTIFY changed)
    Q_PROPERTY(QString heroCallToAction READ heroCallToAction NOTIFY changed)
    Q_PROPERTY(QString heroAction READ heroAction NOTIFY changed)  // "none", "scan" or "seeAll"
    Q_PROPERTY(QString reviewCallToAction READ reviewCallToAction NOTIFY changed)
    Q_PROPERTY(bool showSections READ showSections NOTIFY changed)
    Q_PROPERTY(QVariantList biggestApps READ biggestApps NOTIFY changed)
    Q_PROPERTY(QVariantList updateRows READ updateRows NOTIFY changed)
    Q_PROPERTY(QVariantList orphanRows READ orphanRows NOTIFY changed)

public:
    explicit ApplicationsOverviewModel(QObject* parent = nullptr);

    ApplicationsCoordinator* coordinator() const { return coordinator_; }
    void setCoordinator(ApplicationsCoordinator* coordinator);

    QString heroTitle() const;
    // "Biggest Apps on Your Computer"
    static QString biggestAppsTitle();
    QString heroSubtitle() const;
    QString heroCallToAction() const;
    QString heroAction() const;
    QString reviewCallToAction() const;
    bool showSections() const;
    // key, name, versionLine, sizeText, leftoverText, iconSource
    QVariantList biggestApps() const;
    QVariantList updateRows() const;
    // key, title, subtitle, isLast
    QVariantList orphanRows() const;

    // Runs the first hero card's action; true when the list page is to open.
    Q_INVOKABLE bool runHeroAction();
    Q_INVOKABLE void openUpdate(const QString& key);

signals:
    void coordinatorChanged();
    void changed();

private:
    QPointer<ApplicationsCoordinator> coordinator_;
};

}  // namespace ormelin::screens::apps
