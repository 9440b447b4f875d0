#pragma once

// The C++ types of the Apps screens as the QML module "Ormelin" knows them, declared here so
// the build registers them and qmllint and the QML compiler check every use. Compiled into
// the module's own target (src/app/CMakeLists.txt), not into this folder's library.

#include <QObject>
#include <QtQml/qqml.h>

#include "apps/applications_coordinator.h"
#include "screens/apps/app_texts.h"
#include "screens/apps/apps_screen_model.h"
#include "screens/apps/apps_screen_texts.h"
#include "screens/apps/leftover_breakdown.h"
#include "screens/apps/list_page_items.h"

namespace ormelin::screens::apps {

struct AppsScreenModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::apps::AppsScreenModel)
    QML_NAMED_ELEMENT(AppsScreenModel)
};

struct ApplicationsOverviewModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::apps::ApplicationsOverviewModel)
    QML_NAMED_ELEMENT(ApplicationsOverviewModel)
    QML_UNCREATABLE("made by the Apps screen model")
};

struct ApplicationsListViewModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::apps::ApplicationsListViewModel)
    QML_NAMED_ELEMENT(ApplicationsListViewModel)
    QML_UNCREATABLE("made by the Apps screen model")
};

struct AppRemovalModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::apps::AppRemovalModel)
    QML_NAMED_ELEMENT(AppRemovalModel)
    QML_UNCREATABLE("made by the Apps screen model")
};

struct VisibleAppsModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::apps::VisibleAppsModel)
    QML_NAMED_ELEMENT(VisibleAppsModel)
    QML_UNCREATABLE("made by the Apps screen model")
};

struct FilteredOrphansModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::apps::FilteredOrphansModel)
    QML_NAMED_ELEMENT(FilteredOrphansModel)
    QML_UNCREATABLE("made by the Apps screen model")
};

struct LeftoverSelectionForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::apps::LeftoverSelection)
    QML_NAMED_ELEMENT(LeftoverSelection)
    QML_UNCREATABLE("made by the Apps screen model")
};

struct ApplicationsCoordinatorForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::apps::ApplicationsCoordinator)
    QML_NAMED_ELEMENT(ApplicationsCoordinator)
    QML_UNCREATABLE("owned by the root view")
};

// Types QML reads through the properties of the types above, by no name of their own.
struct AppCardForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::apps::AppCard)
    QML_ANONYMOUS
};

struct AppsScreenTextsForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::apps::AppsScreenTexts)
    QML_ANONYMOUS
};

struct BreakdownLineForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::apps::BreakdownLine)
    QML_ANONYMOUS
};

struct FilterChipItemForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::apps::FilterChipItem)
    QML_ANONYMOUS
};

struct LinkRowForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::apps::LinkRow)
    QML_ANONYMOUS
};

struct SortOptionForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::apps::SortOption)
    QML_ANONYMOUS
};

struct TabItemForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::apps::TabItem)
    QML_ANONYMOUS
};

}  // namespace ormelin::screens::apps
