#pragma once

#include <QString>

#include "storage/clutter_category.h"

namespace ormelin::screens::storage {

// How a Stash category is presented on the home page's rows and the detail's header,
// category bar and empty states.
struct StashCategoryInfo {
    QString title{};  // the category's raw value
    QString symbol{};
    QString tint{};   // a palette colour name
    QString blurb{};
};

StashCategoryInfo stashCategoryInfo(ormelin::storage::ClutterCategory category);

}  // namespace ormelin::screens::storage
