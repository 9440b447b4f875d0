/*
 * Makes C++ types defined in other headers known to the QML module without adding QML macros to
 * those headers. Each empty Q_GADGET struct carries only QML_FOREIGN and registration macros. The
 * first group registers types that QML can name. Those with QML_UNCREATABLE can be used in type
 * annotations and property access, but a QML attempt to create one fails with the given reason.
 * The anonymous group registers types only so that properties of those types can be type-checked.
 */
#pragma once

// The C++ types of the Stash and Disk Map screens as the QML module "Ormelin" knows them, declared here so
// the build registers them and qmllint and the QML compiler check every use. Compiled into
// the module's own target (src/app/CMakeLists.txt), not into this folder's library.

#include <QObject>
#include <QtQml/qqml.h>

#include "screens/storage/bubble_chart_view.h"
#include "screens/storage/disk_map_contents_model.h"
#include "screens/storage/disk_map_hero_ring.h"
#include "screens/storage/disk_map_texts.h"
#include "screens/storage/disk_map_view_model.h"
#include "screens/storage/stash_category_table.h"
#include "screens/storage/stash_texts.h"
#include "screens/storage/stash_view_model.h"
#include "screens/storage/stash_visible_items_model.h"
#include "screens/storage/trash_move_outcome.h"
#include "storage/disk_map_coordinator.h"
#include "storage/stash_coordinator.h"
#include "storage/stash_item_list_model.h"

namespace ormelin::screens::storage {

// There is no QML_UNCREATABLE here, so QML documents can declare a BubbleChartView by this name.
// The same holds for the next three named wrappers.
struct BubbleChartViewForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::storage::BubbleChartView)
    QML_NAMED_ELEMENT(BubbleChartView)
};

struct DiskMapViewModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::storage::DiskMapViewModel)
    QML_NAMED_ELEMENT(DiskMapViewModel)
};

struct DiskMapHeroRingForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::storage::DiskMapHeroRing)
    QML_NAMED_ELEMENT(DiskMapHeroRing)
};

struct StashViewModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::storage::StashViewModel)
    QML_NAMED_ELEMENT(StashViewModel)
};

// These models come to QML only through their owner's properties. Creating one in QML is refused
// with the quoted message.
struct DiskMapContentsModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::storage::DiskMapContentsModel)
    QML_NAMED_ELEMENT(DiskMapContentsModel)
    QML_UNCREATABLE("made by DiskMapViewModel")
};

struct StashVisibleItemsModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::storage::StashVisibleItemsModel)
    QML_NAMED_ELEMENT(StashVisibleItemsModel)
    QML_UNCREATABLE("made by StashViewModel")
};

struct StashItemListModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::storage::StashItemListModel)
    QML_NAMED_ELEMENT(StashItemListModel)
    QML_UNCREATABLE("made by StashCoordinator")
};

// Both coordinators can be named in QML, for example as property types, but a QML document can
// never instantiate them.
struct StashCoordinatorForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::storage::StashCoordinator)
    QML_NAMED_ELEMENT(StashCoordinator)
    QML_UNCREATABLE("owned by the root view")
};

struct DiskMapCoordinatorForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::storage::DiskMapCoordinator)
    QML_NAMED_ELEMENT(DiskMapCoordinator)
    QML_UNCREATABLE("owned by the root view")
};

// Types QML reads through the properties of the types above, by no name of their own.
struct DiskMapCrumbForeign {
    // QML_ANONYMOUS gives the type no QML name, so these gadgets are reachable only as property
    // values of the types above.
    Q_GADGET
    QML_FOREIGN(ormelin::screens::storage::DiskMapCrumb)
    QML_ANONYMOUS
};

struct DiskMapStartChoiceForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::storage::DiskMapStartChoice)
    QML_ANONYMOUS
};

struct DiskMapTextsForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::storage::DiskMapTexts)
    QML_ANONYMOUS
};

struct StashCategoryInfoForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::storage::StashCategoryInfo)
    QML_ANONYMOUS
};

struct StashChipForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::storage::StashChip)
    QML_ANONYMOUS
};

struct StashFeaturedCardForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::storage::StashFeaturedCard)
    QML_ANONYMOUS
};

struct StashTextsForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::storage::StashTexts)
    QML_ANONYMOUS
};

// This is the value type that both storage screens read for trash progress and results.
struct TrashMoveOutcomeForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::storage::TrashMoveOutcome)
    QML_ANONYMOUS
};

}  // namespace ormelin::screens::storage
