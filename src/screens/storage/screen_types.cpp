/*
 * Registers the storage screens' QML types in one pass. The view models and chart items are
 * registered as creatable. The list models and coordinators are registered as uncreatable, each
 * with the reason QML reports if a document tries to create one.
 */
#include "screens/storage/screen_types.h"

#include "screens/storage/bubble_chart_view.h"
#include "screens/storage/disk_map_contents_model.h"
#include "screens/storage/disk_map_view_model.h"
#include "screens/storage/disk_map_hero_ring.h"
#include "screens/storage/stash_view_model.h"
#include "screens/storage/stash_visible_items_model.h"
#include "storage/disk_map_coordinator.h"
#include "storage/stash_coordinator.h"
#include "storage/stash_item_list_model.h"
#include "ui/kit/qml_registration.h"

namespace ormelin::screens::storage {

void registerScreenTypes()
{
    ui::registerQmlTypes<BubbleChartView, DiskMapViewModel, DiskMapHeroRing, StashViewModel>();
    // These models come only from their view models, so QML may use them but never construct them.
    ui::registerUncreatableQmlTypes<DiskMapContentsModel>(QStringLiteral("Made by DiskMapViewModel"));
    ui::registerUncreatableQmlTypes<StashVisibleItemsModel>(QStringLiteral("Made by StashViewModel"));
    ui::registerUncreatableQmlTypes<ormelin::storage::StashItemListModel>(QStringLiteral("Made by StashCoordinator"));
    ui::registerUncreatableQmlTypes<ormelin::storage::StashCoordinator, ormelin::storage::DiskMapCoordinator>(
        QStringLiteral("Owned by the root view"));
}

}  // namespace ormelin::screens::storage
