#pragma once

#include <QObject>
#include <QString>

#include "storage/clutter_category.h"

namespace ormelin::screens::storage {

// How a Stash category is presented on the home page's rows and the detail's header,
// category bar and empty states.
struct StashCategoryInfo {
    Q_GADGET
    Q_PROPERTY(ormelin::storage::ClutterCategory category MEMBER category)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString tint MEMBER tint)
    Q_PROPERTY(QString blurb MEMBER blurb)

public:
    ormelin::storage::ClutterCategory category = ormelin::storage::ClutterCategory::largeFiles;
    QString title{};  // the category's raw value
    QString symbol{};
    QString tint{};   // a palette colour name
    QString blurb{};

    friend bool operator==(const StashCategoryInfo&, const StashCategoryInfo&) = default;
};

StashCategoryInfo stashCategoryInfo(ormelin::storage::ClutterCategory category);

}  // namespace ormelin::screens::storage
