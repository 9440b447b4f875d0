#include "screens/cleanup/screen_types.h"

#include <QtQml/qqml.h>

#include "screens/cleanup/app_icon_item.h"
#include "screens/cleanup/cleanup_overview_model.h"
#include "screens/cleanup/cleanup_review_model.h"

namespace ormelin::screens::cleanup {

void registerScreenTypes()
{
    qmlRegisterUncreatableType<ormelin::cleanup::CleanupCoordinator>("Ormelin", 1, 0, "CleanupCoordinator",
                                                                     "owned by the root view");
    qmlRegisterType<CleanupOverviewModel>("Ormelin", 1, 0, "CleanupOverviewModel");
    qmlRegisterType<CleanupReviewModel>("Ormelin", 1, 0, "CleanupReviewModel");
    qmlRegisterType<AppIconItem>("Ormelin", 1, 0, "CleanupAppIcon");
    qmlRegisterUncreatableType<JunkTreeModel>("Ormelin", 1, 0, "JunkTreeModel", "made by the review model");
    qmlRegisterUncreatableType<CleanPrompt>("Ormelin", 1, 0, "CleanPrompt", "made by a Deep Clean model");
    qmlRegisterUncreatableType<AppIconCache>("Ormelin", 1, 0, "AppIconCache", "made by the review model");
}

}  // namespace ormelin::screens::cleanup
