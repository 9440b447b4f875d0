/*
 * Registers the Deep Clean QML types: two that QML may create itself, and the rest as types QML
 * receives from C++ but may not construct, each with the reason given.
 */
#include "screens/cleanup/screen_types.h"

#include "screens/cleanup/app_icon_item.h"
#include "screens/cleanup/cleanup_screen_model.h"
#include "ui/kit/qml_registration.h"

namespace ormelin::screens::cleanup {

void registerScreenTypes()
{
    ui::registerQmlTypes<CleanupScreenModel, AppIconItem>();
    ui::registerUncreatableQmlTypes<CleanupOverviewModel, CleanupReviewModel, JunkTreeModel, AppIconCache>(
        QStringLiteral("made by the Deep Clean screen model"));
    ui::registerUncreatableQmlTypes<ormelin::cleanup::CleanupCoordinator>(QStringLiteral("owned by the root view"));
}

}  // namespace ormelin::screens::cleanup
