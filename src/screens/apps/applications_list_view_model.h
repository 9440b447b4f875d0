#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "apps/applications_coordinator.h"
#include "screens/apps/app_filters.h"
#include "screens/apps/filtered_orphans_model.h"
#include "screens/apps/visible_apps_model.h"

namespace ormelin::screens::apps {

using ormelin::apps::ApplicationsCoordinator;

// The full application list page: header scan area, statistics, tabs with counts, the
// Uninstaller tab's search, smart filter, sort and expanded row, the filter bar's chips and
// selection button, the Updater and Leftovers bodies and the footer. Page state (search,
// sort, filter, expanded row) lives here and starts afresh with each page; the tab, the
// lists and the selections are the coordinator's.
class ApplicationsListViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(ormelin::apps::ApplicationsCoordinator* coordinator READ coordinator WRITE setCoordinator NOTIFY
                   coordinatorChanged)
    Q_PROPERTY(ormelin::screens::apps::VisibleAppsModel* visibleApps READ visibleApps CONSTANT)
    Q_PROPERTY(ormelin::screens::apps::FilteredOrphansModel* filteredOrphans READ filteredOrphans CONSTANT)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY pageChanged)
    Q_PROPERTY(QString sortTitle READ sortTitle WRITE setSortTitle NOTIFY pageChanged)
    Q_PROPERTY(QStringList sortTitles READ sortTitles CONSTANT)
    Q_PROPERTY(QString smartFilter READ smartFilterTitle WRITE setSmartFilterTitle NOTIFY pageChanged)
    Q_PROPERTY(QString expandedKey READ expandedKey WRITE setExpandedKey NOTIFY pageChanged)

    Q_PROPERTY(QString stateName READ stateName NOTIFY changed)  // idle, scanning, ready, error
    Q_PROPERTY(QString bodyName READ bodyName NOTIFY changed)
    Q_PROPERTY(QString tab READ tabTitle WRITE setTabTitle NOTIFY changed)
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY changed)
    Q_PROPERTY(QString installedText READ installedText NOTIFY changed)
    Q_PROPERTY(QString occupiesText READ occupiesText NOTIFY changed)
    Q_PROPERTY(QString reclaimableText READ reclaimableText NOTIFY changed)
    Q_PROPERTY(QString reclaimableTint READ reclaimableTint NOTIFY changed)
    Q_PROPERTY(bool reclaimableEmphasized READ reclaimableEmphasized NOTIFY changed)
    Q_PROPERTY(QString freedText READ freedText NOTIFY changed)  // empty: no freed label
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    Q_PROPERTY(QString selectionLabel READ selectionLabel NOTIFY changed)
    Q_PROPERTY(QVariantList updateRows READ updateRows NOTIFY changed)
    Q_PROPERTY(QString footerSummary READ footerSummary NOTIFY changed)
    Q_PROPERTY(QString footerButton READ footerButton NOTIFY changed)
    Q_PROPERTY(bool footerButtonEnabled READ footerButtonEnabled NOTIFY changed)
    Q_PROPERTY(int hiddenSelectedApps READ hiddenSelectedApps NOTIFY changed)
    Q_PROPERTY(int hiddenSelectedOrphans READ hiddenSelectedOrphans NOTIFY changed)

public:
    explicit ApplicationsListViewModel(QObject* parent = nullptr);

    ApplicationsCoordinator* coordinator() const { return coordinator_; }
    void setCoordinator(ApplicationsCoordinator* coordinator);
    VisibleAppsModel* visibleApps() const { return visibleApps_; }
    FilteredOrphansModel* filteredOrphans() const { return filteredOrphans_; }

    QString search() const { return search_; }
    void setSearch(const QString& search);
    SortKey sortKey() const { return visibleApps_->sortKey(); }
    QString sortTitle() const { return rawValue(sortKey()); }
    void setSortTitle(const QString& title);
    static QStringList sortTitles();
    SmartFilter smartFilter() const { return visibleApps_->smartFilter(); }
    QString smartFilterTitle() const { return rawValue(smartFilter()); }
    void setSmartFilterTitle(const QString& title);
    QString expandedKey() const { return expandedKey_; }
    void setExpandedKey(const QString& key);
    // Expands the row, or collapses it when it is the expanded one.
    Q_INVOKABLE void toggleExpanded(const QString& key);

    QString stateName() const;
    // scanning, idle (also error), apps, appsEmpty, updates, updatesEmpty, orphans, orphansEmpty
    QString bodyName() const;
    QString tabTitle() const;
    void setTabTitle(const QString& title);
    // title, count, badge ("" for none), selected
    QVariantList tabs() const;
    QString installedText() const;
    QString occupiesText() const;
    QString reclaimableText() const;
    QString reclaimableTint() const;
    bool reclaimableEmphasized() const;
    QString freedText() const;
    // label, symbol, count, selected
    QVariantList chips() const;
    QString selectionLabel() const;
    Q_INVOKABLE void toggleVisibleSelection();
    QVariantList updateRows() const;
    QString footerSummary() const;
    QString footerButton() const;
    bool footerButtonEnabled() const;
    int hiddenSelectedApps() const;
    int hiddenSelectedOrphans() const;

    // The leftover breakdown of an application row.
    Q_INVOKABLE QVariantList breakdown(const QString& key) const;
    Q_INVOKABLE void openUpdate(const QString& key);
    // Rescan: reset, then scan.
    Q_INVOKABLE void rescan();

    // How many applications each smart filter keeps (the search plays no part).
    qint64 chipCount(SmartFilter filter) const;

signals:
    void coordinatorChanged();
    void pageChanged();
    void changed();

private:
    void refresh();
    bool ready() const;

    QPointer<ApplicationsCoordinator> coordinator_;
    VisibleAppsModel* visibleApps_;
    FilteredOrphansModel* filteredOrphans_;
    QString search_;
    QString expandedKey_;
};

}  // namespace ormelin::screens::apps
