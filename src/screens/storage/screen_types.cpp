#include "screens/storage/screen_types.h"

#include <QtQml/qqml.h>

#include "screens/storage/bubble_chart_view.h"
#include "screens/storage/disk_map_contents_model.h"
#include "screens/storage/disk_map_view_model.h"
#include "screens/storage/disk_map_hero_ring.h"
#include "screens/storage/stash_view_model.h"
#include "screens/storage/stash_visible_items_model.h"
#include "storage/disk_map_coordinator.h"
#include "storage/stash_coordinator.h"
#include "storage/stash_item_list_model.h"

namespace ormelin::screens::storage {

void registerScreenTypes()
{
    qmlRegisterType<BubbleChartView>("Ormelin", 1, 0, "BubbleChartView");
    qmlRegisterType<DiskMapViewModel>("Ormelin", 1, 0, "DiskMapViewModel");
    qmlRegisterType<DiskMapHeroRing>("Ormelin", 1, 0, "DiskMapHeroRing");
    qmlRegisterType<StashViewModel>("Ormelin", 1, 0, "StashViewModel");
    qmlRegisterUncreatableType<DiskMapContentsModel>("Ormelin", 1, 0, "DiskMapContentsModel",
                                                     QStringLiteral("Made by DiskMapViewModel"));
    qmlRegisterUncreatableType<StashVisibleItemsModel>("Ormelin", 1, 0, "StashVisibleItemsModel",
                                                       QStringLiteral("Made by StashViewModel"));
    qmlRegisterUncreatableType<ormelin::storage::StashItemListModel>("Ormelin", 1, 0, "StashItemListModel",
                                                                     QStringLiteral("Made by StashCoordinator"));
    qmlRegisterUncreatableType<ormelin::storage::StashCoordinator>("Ormelin", 1, 0, "StashCoordinator",
                                                                   QStringLiteral("Owned by the root view"));
    qmlRegisterUncreatableType<ormelin::storage::DiskMapCoordinator>("Ormelin", 1, 0, "DiskMapCoordinator",
                                                                     QStringLiteral("Owned by the root view"));
}

}  // namespace ormelin::screens::storage
