#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "apps/applications_coordinator.h"
#include "screens/apps/app_filters.h"
#include "screens/apps/app_texts.h"
#include "screens/apps/apps_screen_texts.h"
#include "screens/apps/filtered_orphans_model.h"
#include "screens/apps/leftover_breakdown.h"
#include "screens/apps/leftover_selection.h"
#include "screens/apps/list_page_items.h"
#include "screens/apps/visible_apps_model.h"
#include "ui/kit/coordinator_view_model.h"

namespace ormelin::screens::apps {

using ormelin::apps::ApplicationsCoordinator;
class AppRemovalModel;

// The full application list page: header scan area, statistics, tabs with counts, the
// Uninstaller tab's search, smart filter, sort and expanded row, the filter bar's chips and
// selection button, the Updater and Leftovers bodies and the footer. Page state (search,
// sort, filter, expanded row) lives here and starts afresh with startAfresh(); the tab, the
// lists and the selections are the coordinator's.
class ApplicationsListViewModel : public ORMELIN_COORDINATOR_VIEW_MODEL(ApplicationsCoordinator) {
    Q_OBJECT
    Q_PROPERTY(ormelin::screens::apps::AppsScreenTexts texts READ texts CONSTANT)
    Q_PROPERTY(ormelin::screens::apps::VisibleAppsModel* visibleApps READ visibleApps CONSTANT)
    Q_PROPERTY(ormelin::screens::apps::FilteredOrphansModel* filteredOrphans READ filteredOrphans CONSTANT)
    Q_PROPERTY(ormelin::screens::apps::LeftoverSelection* leftoverSelection READ leftoverSelection CONSTANT)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY pageChanged)
    Q_PROPERTY(QString sortTitle READ sortTitle NOTIFY pageChanged)
    Q_PROPERTY(QList<ormelin::screens::apps::SortOption> sortOptions READ sortOptions NOTIFY pageChanged)
    Q_PROPERTY(QString expandedKey READ expandedKey WRITE setExpandedKey NOTIFY pageChanged)

    Q_PROPERTY(Phase phase READ phase NOTIFY changed)
    Q_PROPERTY(Body body READ body NOTIFY changed)
    Q_PROPERTY(bool showsSearch READ showsSearch NOTIFY changed)
    Q_PROPERTY(bool showsFilterBar READ showsFilterBar NOTIFY changed)
    Q_PROPERTY(bool showsFooter READ showsFooter NOTIFY changed)
    Q_PROPERTY(QString stageText READ stageText NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool rescanEnabled READ rescanEnabled NOTIFY changed)
    Q_PROPERTY(QList<ormelin::screens::apps::TabItem> tabs READ tabs NOTIFY changed)
    Q_PROPERTY(QString installedText READ installedText NOTIFY changed)
    Q_PROPERTY(QString occupiesText READ occupiesText NOTIFY changed)
    Q_PROPERTY(QString reclaimableText READ reclaimableText NOTIFY changed)
    Q_PROPERTY(QString reclaimableTint READ reclaimableTint NOTIFY changed)
    Q_PROPERTY(bool reclaimableEmphasized READ reclaimableEmphasized NOTIFY changed)
    Q_PROPERTY(bool showsFreed READ showsFreed NOTIFY changed)
    Q_PROPERTY(QString freedText READ freedText NOTIFY changed)
    Q_PROPERTY(QList<ormelin::screens::apps::FilterChipItem> chips READ chips NOTIFY changed)
    Q_PROPERTY(QString selectionLabel READ selectionLabel NOTIFY changed)
    Q_PROPERTY(QList<ormelin::screens::apps::LinkRow> updateRows READ updateRows NOTIFY changed)
    Q_PROPERTY(QString updatesEmptyTitle READ updatesEmptyTitle NOTIFY changed)
    Q_PROPERTY(QString updatesProblem READ updatesProblem NOTIFY changed)
    Q_PROPERTY(QString updatesProblemTitle READ updatesProblemTitle CONSTANT)
    Q_PROPERTY(QString footerSummary READ footerSummary NOTIFY changed)
    Q_PROPERTY(bool showsFooterButton READ showsFooterButton NOTIFY changed)
    Q_PROPERTY(QString footerButton READ footerButton NOTIFY changed)
    Q_PROPERTY(QString footerButtonName READ footerButtonName NOTIFY changed)
    Q_PROPERTY(bool footerButtonEnabled READ footerButtonEnabled NOTIFY changed)

public:
    // The coordinator's state, as the page tells its states apart.
    enum class Phase { Idle, Scanning, Ready, Error };
    Q_ENUM(Phase)
    // What the body shows: by the state, then by the tab (empty forms say so).
    enum class Body { Idle, Scanning, Apps, AppsEmpty, Updates, UpdatesEmpty, Orphans, OrphansEmpty };
    Q_ENUM(Body)

    explicit ApplicationsListViewModel(QObject* parent = nullptr);

    AppsScreenTexts texts() const { return appsScreenTexts(); }
    VisibleAppsModel* visibleApps() const { return visibleApps_; }
    FilteredOrphansModel* filteredOrphans() const { return filteredOrphans_; }
    LeftoverSelection* leftoverSelection() const { return leftoverSelection_; }
    // Where the footer's questions go.
    void setRemoval(AppRemovalModel* removal);

    // The page state back at its start: no search, largest first, every application, no row
    // expanded.
    void startAfresh();
    QString search() const { return search_; }
    void setSearch(const QString& search);
    SortKey sortKey() const { return visibleApps_->sortKey(); }
    QString sortTitle() const { return rawValue(sortKey()); }
    QList<SortOption> sortOptions() const;
    Q_INVOKABLE void chooseSort(ormelin::screens::apps::SortKey key);
    SmartFilter smartFilter() const { return visibleApps_->smartFilter(); }
    Q_INVOKABLE void chooseFilter(ormelin::screens::apps::SmartFilter filter);
    QString expandedKey() const { return expandedKey_; }
    void setExpandedKey(const QString& key);
    // Expands the row, or collapses it when it is the expanded one.
    Q_INVOKABLE void toggleExpanded(const QString& key);

    Phase phase() const;
    Body body() const;
    bool showsSearch() const { return phase() == Phase::Ready; }
    bool showsFilterBar() const;
    bool showsFooter() const { return phase() == Phase::Ready; }
    QString stageText() const;
    QString errorText() const;
    bool rescanEnabled() const;
    QList<TabItem> tabs() const;
    Q_INVOKABLE void selectTab(ormelin::apps::ApplicationsCoordinator::Tab tab);
    QString installedText() const;
    QString occupiesText() const;
    QString reclaimableText() const;
    QString reclaimableTint() const;  // palette name
    bool reclaimableEmphasized() const;
    bool showsFreed() const { return !freedText().isEmpty(); }
    QString freedText() const;
    QList<FilterChipItem> chips() const;
    QString selectionLabel() const;
    Q_INVOKABLE void toggleVisibleSelection();
    Q_INVOKABLE void toggleApp(const QString& key);
    QList<LinkRow> updateRows() const;
    // The Updater when the channels of the system's packages could not be read: its empty
    // form is titled updatesProblemTitle, not "No update channels found", and both forms say
    // why (updatesProblem, the package manager's words as plain text); empty otherwise.
    QString updatesEmptyTitle() const;
    QString updatesProblem() const;
    static QString updatesProblemTitle();
    QString footerSummary() const;
    bool showsFooterButton() const { return !footerButton().isEmpty(); }
    QString footerButton() const;
    QString footerButtonName() const;
    bool footerButtonEnabled() const;
    // The footer's button: asks about uninstalling the selected applications, or moving the
    // selected leftovers to the Trash, by the tab.
    Q_INVOKABLE void pressFooter();
    int hiddenSelectedApps() const;
    int hiddenSelectedOrphans() const;

    // The leftover breakdown of an application row.
    Q_INVOKABLE QList<ormelin::screens::apps::BreakdownLine> breakdown(const QString& key) const;
    Q_INVOKABLE void openUpdate(const QString& key);
    Q_INVOKABLE void scan();
    // Rescan: reset, then scan.
    Q_INVOKABLE void rescan();

    // How many applications each smart filter keeps (the search plays no part).
    qint64 chipCount(SmartFilter filter) const;

signals:
    void pageChanged();
    void changed();

private:
    void watch(ApplicationsCoordinator& coordinator) override;
    void coordinatorReplaced() override;
    void refresh();

    VisibleAppsModel* visibleApps_;
    FilteredOrphansModel* filteredOrphans_;
    LeftoverSelection* leftoverSelection_;
    QPointer<AppRemovalModel> removal_;
    QString search_;
    QString expandedKey_;
};

}  // namespace ormelin::screens::apps
