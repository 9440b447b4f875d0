#pragma once

#include <QList>
#include <QString>

#include <vector>

#include "cleanup/engine/clean_report.h"
#include "ui/kit/banner_detail.h"

namespace ormelin::screens::cleanup {

// The notice Deep Clean and Quick Boost show under their hero once a clean has left items
// where they were: "3 items could not be moved" (or deleted, of a Trash being emptied), then
// each item with the reason it stayed.
// A very long list names the first `shown` items and says how many more there are.
struct LeftItemsNotice {
    QString title;  // empty when nothing was left
    QList<ui::BannerDetail> details;

    friend bool operator==(const LeftItemsNotice&, const LeftItemsNotice&) = default;
};

inline constexpr std::size_t leftItemsShown = 100;
LeftItemsNotice leftItemsNotice(const std::vector<ormelin::cleanup::LeftItem>& left,
                                std::size_t shown = leftItemsShown);

// What a screen reader hears of the items a clean left, after its outcome: the reason of
// each of the first `said` (each names its item), then how many more the list holds. Empty
// when nothing was left.
inline constexpr std::size_t leftItemsSaid = 3;
QString spokenLeftItems(const std::vector<ormelin::cleanup::LeftItem>& left, std::size_t said = leftItemsSaid);

}  // namespace ormelin::screens::cleanup
