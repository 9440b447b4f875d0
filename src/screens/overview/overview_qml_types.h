#pragma once

// The C++ types of the Quick Boost, Dashboard and Toolkit screens as the QML module "Ormelin" knows them, declared here so
// the build registers them and qmllint and the QML compiler check every use. Compiled into
// the module's own target (src/app/CMakeLists.txt), not into this folder's library.

#include <QObject>
#include <QtQml/qqml.h>

#include "screens/overview/dashboard_presentation.h"
#include "screens/overview/dashboard_view_model.h"
#include "screens/overview/quick_boost_presentation.h"
#include "screens/overview/quick_boost_view_model.h"
#include "screens/overview/screen_texts.h"
#include "screens/overview/toolkit_presentation.h"
#include "screens/overview/toolkit_view_model.h"
#include "system/dashboard_coordinator.h"
#include "system/quick_boost_coordinator.h"
#include "system/toolkit_coordinator.h"

namespace ormelin::screens::overview {

struct QuickBoostViewModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::overview::QuickBoostViewModel)
    QML_NAMED_ELEMENT(QuickBoostViewModel)
};

struct DashboardViewModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::overview::DashboardViewModel)
    QML_NAMED_ELEMENT(DashboardViewModel)
};

struct ToolkitViewModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::overview::ToolkitViewModel)
    QML_NAMED_ELEMENT(ToolkitViewModel)
};

struct QuickBoostFindingsModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::overview::QuickBoostFindingsModel)
    QML_NAMED_ELEMENT(QuickBoostFindingsModel)
    QML_UNCREATABLE("made by the view models")
};

struct ToolCardListModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::overview::ToolCardListModel)
    QML_NAMED_ELEMENT(ToolCardListModel)
    QML_UNCREATABLE("made by the view models")
};

struct QuickBoostCoordinatorForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::system::QuickBoostCoordinator)
    QML_NAMED_ELEMENT(QuickBoostCoordinator)
    QML_UNCREATABLE("owned by the root view")
};

struct ToolkitCoordinatorForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::system::ToolkitCoordinator)
    QML_NAMED_ELEMENT(ToolkitCoordinator)
    QML_UNCREATABLE("owned by the root view")
};

struct DashboardCoordinatorForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::system::DashboardCoordinator)
    QML_NAMED_ELEMENT(DashboardCoordinator)
    QML_UNCREATABLE("owned by the root view")
};

// Types QML reads through the properties of the types above, by no name of their own.
struct ActivityRowForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::overview::ActivityRow)
    QML_ANONYMOUS
};

struct DashboardGaugeForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::overview::DashboardGauge)
    QML_ANONYMOUS
};

struct DashboardTextsForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::overview::DashboardTexts)
    QML_ANONYMOUS
};

struct ModuleTileForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::overview::ModuleTile)
    QML_ANONYMOUS
};

struct QuickBoostTextsForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::overview::QuickBoostTexts)
    QML_ANONYMOUS
};

struct ToolkitSectionForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::overview::ToolkitSection)
    QML_ANONYMOUS
};

struct ToolkitTextsForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::overview::ToolkitTexts)
    QML_ANONYMOUS
};

struct WeeklyTileForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::overview::WeeklyTile)
    QML_ANONYMOUS
};

}  // namespace ormelin::screens::overview
