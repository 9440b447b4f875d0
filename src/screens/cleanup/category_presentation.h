#pragma once

#include <cstdint>

#include <QColor>
#include <QString>

#include "cleanup/engine/cleanup_category.h"
#include "ui/kit/confirmation_prompt.h"

namespace ormelin::screens::cleanup {

using ormelin::cleanup::CleanupCategory;

// A named colour of the palette at an opacity, as the screens choose it.
struct Tint {
    QString name;
    double opacity = 1.0;

    QColor color() const;
    friend bool operator==(const Tint&, const Tint&) = default;
};

// The question a clean of a category that asks first puts (CategoryDescriptor::asksFirst),
// built from the size of its selection.
using CleanQuestion = ui::Confirmation (*)(std::int64_t selectedBytes);

// How a junk category looks wherever the Deep Clean screens show it: the overview's cards
// and scan preview and the review screen's header. What a category is and how it is cleaned
// (in the "Review first" group, left out of "Clean All", cleaned from its review only,
// deleted for good) is its descriptor's (cleanup/engine/cleanup_category.h).
struct CategoryPresentation {
    QString title;
    QString symbol;
    QString colour;        // palette name, full opacity
    QString description;
    QString cardButton;    // the card button's label: "Clean", or "Review" for a category cleaned from its review only
    CleanQuestion question = nullptr;  // for a category that asks first
};

// One case per category (-Wswitch is an error): a category without its look does not compile.
CategoryPresentation presentation(CleanupCategory category);
QString categoryTitle(CleanupCategory category);

}  // namespace ormelin::screens::cleanup
