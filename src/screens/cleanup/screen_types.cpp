#include "screens/cleanup/screen_types.h"

#include <QtQml/qqml.h>

#include "screens/cleanup/app_icon_item.h"
#include "screens/cleanup/cleanup_screen_model.h"

namespace ormelin::screens::cleanup {

void registerScreenTypes()
{
    const char* uri = "Ormelin";
    qmlRegisterUncreatableType<ormelin::cleanup::CleanupCoordinator>(uri, 1, 0, "CleanupCoordinator",
                                                                     "owned by the root view");
    qmlRegisterType<CleanupScreenModel>(uri, 1, 0, "CleanupScreenModel");
    qmlRegisterType<AppIconItem>(uri, 1, 0, "AppIconItem");
    const QString owned = QStringLiteral("made by the Deep Clean screen model");
    qmlRegisterUncreatableType<CleanupOverviewModel>(uri, 1, 0, "CleanupOverviewModel", owned);
    qmlRegisterUncreatableType<CleanupReviewModel>(uri, 1, 0, "CleanupReviewModel", owned);
    qmlRegisterUncreatableType<JunkTreeModel>(uri, 1, 0, "JunkTreeModel", owned);
    qmlRegisterUncreatableType<AppIconCache>(uri, 1, 0, "AppIconCache", owned);
}

}  // namespace ormelin::screens::cleanup
