#pragma once

// The C++ types of the Deep Clean screens as the QML module "Ormelin" knows them, declared here so
// the build registers them and qmllint and the QML compiler check every use. Compiled into
// the module's own target (src/app/CMakeLists.txt), not into this folder's library.

#include <QObject>
#include <QtQml/qqml.h>

#include "cleanup/engine/cleanup_coordinator.h"
#include "screens/cleanup/app_icon_item.h"
#include "screens/cleanup/category_cards.h"
#include "screens/cleanup/cleanup_screen_model.h"
#include "screens/cleanup/overview_texts.h"
#include "screens/cleanup/review_texts.h"

namespace ormelin::screens::cleanup {

struct CleanupScreenModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::cleanup::CleanupScreenModel)
    QML_NAMED_ELEMENT(CleanupScreenModel)
};

struct AppIconItemForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::cleanup::AppIconItem)
    QML_NAMED_ELEMENT(AppIconItem)
};

struct CleanupOverviewModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::cleanup::CleanupOverviewModel)
    QML_NAMED_ELEMENT(CleanupOverviewModel)
    QML_UNCREATABLE("made by the Deep Clean screen model")
};

struct CleanupReviewModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::cleanup::CleanupReviewModel)
    QML_NAMED_ELEMENT(CleanupReviewModel)
    QML_UNCREATABLE("made by the Deep Clean screen model")
};

struct JunkTreeModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::cleanup::JunkTreeModel)
    QML_NAMED_ELEMENT(JunkTreeModel)
    QML_UNCREATABLE("made by the Deep Clean screen model")
};

struct AppIconCacheForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::cleanup::AppIconCache)
    QML_NAMED_ELEMENT(AppIconCache)
    QML_UNCREATABLE("made by the Deep Clean screen model")
};

struct CleanupCoordinatorForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::cleanup::CleanupCoordinator)
    QML_NAMED_ELEMENT(CleanupCoordinator)
    QML_UNCREATABLE("owned by the root view")
};

// Types QML reads through the properties of the types above, by no name of their own.
struct CategoryCardForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::cleanup::CategoryCard)
    QML_ANONYMOUS
};

struct OverviewTextsForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::cleanup::OverviewTexts)
    QML_ANONYMOUS
};

struct ReviewTextsForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::cleanup::ReviewTexts)
    QML_ANONYMOUS
};

struct SidebarRowForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::screens::cleanup::SidebarRow)
    QML_ANONYMOUS
};

}  // namespace ormelin::screens::cleanup
