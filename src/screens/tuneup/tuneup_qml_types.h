#pragma once

// The C++ types of the Tune Up screens as the QML module "Ormelin" knows them, declared here so
// the build registers them and qmllint and the QML compiler check every use. Compiled into
// the module's own target (src/app/CMakeLists.txt), not into this folder's library.

#include <QObject>
#include <QtQml/qqml.h>

#include "screens/tuneup/performance_coordinator_view_model.h"
#include "screens/tuneup/performance_overview_view_model.h"
#include "screens/tuneup/performance_view_model.h"
#include "screens/tuneup/tune_up_texts.h"
#include "system/performance_coordinator.h"

namespace ormelin::screens::tuneup {

// The common base of the Tune Up view models: known to QML only as their prototype.
struct PerformanceCoordinatorViewModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::tuneup::PerformanceCoordinatorViewModel)
    QML_ANONYMOUS
};

struct PerformanceViewModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::tuneup::PerformanceViewModel)
    QML_NAMED_ELEMENT(PerformanceViewModel)
};

struct PerformanceOverviewViewModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::tuneup::PerformanceOverviewViewModel)
    QML_NAMED_ELEMENT(PerformanceOverviewViewModel)
    QML_UNCREATABLE("made by the Tune Up module's view model")
};

struct ProcessListViewModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::tuneup::ProcessListViewModel)
    QML_NAMED_ELEMENT(ProcessListViewModel)
    QML_UNCREATABLE("made by the Tune Up module's view model")
};

struct ProcessOrderForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::tuneup::ProcessOrder)
    QML_NAMED_ELEMENT(ProcessOrder)
    QML_UNCREATABLE("made by the Tune Up module's view model")
};

struct LoginItemsViewModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::tuneup::LoginItemsViewModel)
    QML_NAMED_ELEMENT(LoginItemsViewModel)
    QML_UNCREATABLE("made by the Tune Up module's view model")
};

struct LaunchAgentsViewModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::tuneup::LaunchAgentsViewModel)
    QML_NAMED_ELEMENT(LaunchAgentsViewModel)
    QML_UNCREATABLE("made by the Tune Up module's view model")
};

struct MaintenanceTasksViewModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::tuneup::MaintenanceTasksViewModel)
    QML_NAMED_ELEMENT(MaintenanceTasksViewModel)
    QML_UNCREATABLE("made by the Tune Up module's view model")
};

// Types QML reads through the properties of the types above, by no name of their own.
struct LaunchAgentsTextsForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::tuneup::LaunchAgentsTexts)
    QML_ANONYMOUS
};

struct LoginItemsTextsForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::tuneup::LoginItemsTexts)
    QML_ANONYMOUS
};

struct MaintenanceTasksTextsForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::tuneup::MaintenanceTasksTexts)
    QML_ANONYMOUS
};

struct PerformanceOverviewTextsForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::tuneup::PerformanceOverviewTexts)
    QML_ANONYMOUS
};

struct PerformanceTextsForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::tuneup::PerformanceTexts)
    QML_ANONYMOUS
};

struct ProcessListTextsForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::tuneup::ProcessListTexts)
    QML_ANONYMOUS
};

struct ProcessPreviewRowForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::tuneup::ProcessPreviewRow)
    QML_ANONYMOUS
};

struct SectionRowForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::tuneup::SectionRow)
    QML_ANONYMOUS
};

struct StatCellForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::tuneup::StatCell)
    QML_ANONYMOUS
};

struct PerformanceCoordinatorForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::system::PerformanceCoordinator)
    QML_ANONYMOUS
};

}  // namespace ormelin::screens::tuneup
