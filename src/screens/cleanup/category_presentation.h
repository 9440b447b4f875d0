#pragma once

#include <QColor>
#include <QString>

#include "cleanup/engine/cleanup_category.h"

namespace ormelin::screens::cleanup {

using ormelin::cleanup::CleanupCategory;

// A named colour of the palette at an opacity, as the screens choose it.
struct Tint {
    QString name;
    double opacity = 1.0;

    QColor color() const;
    friend bool operator==(const Tint&, const Tint&) = default;
};

// What a category card's button does.
enum class CardAction {
    clean,   // cleans the category (asking first when that deletes for good)
    review,  // opens its review: the category is only cleaned from there
};

// How a junk category looks wherever the Deep Clean screens show it: the overview's cards
// and scan preview and the review screen's header.
struct CategoryPresentation {
    QString title;
    QString symbol;
    QString colour;        // palette name, full opacity
    QString description;
    QString cardButton;    // the card button's label: "Clean", or "Review"
    CardAction cardAction = CardAction::clean;
};

CategoryPresentation presentation(CleanupCategory category);
QString categoryTitle(CleanupCategory category);

// Listed under "Review first" on the overview (Xcode Junk, Old Large Downloads).
bool isReviewFirst(CleanupCategory category);
// Passed over by "Clean All" (Trash Bins, Xcode Junk).
bool isLeftOutOfCleanAll(CleanupCategory category);
// Cleaning the category removes files for good instead of moving them to the Trash: the
// user confirms first.
bool cleaningDeletesForGood(CleanupCategory category);

}  // namespace ormelin::screens::cleanup
