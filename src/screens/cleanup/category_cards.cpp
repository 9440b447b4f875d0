/*
 * Builds the overview's category cards from a scan result, and the chips shown before any scan.
 * Both start from the category's presentation; cards add the subtitle, the button text and the
 * size share.
 */
#include "screens/cleanup/category_cards.h"

#include "screens/cleanup/category_presentation.h"
#include "screens/cleanup/overview_texts.h"

namespace ormelin::screens::cleanup {

namespace {

CategoryCard chip(CleanupCategory category)
{
    const auto look = presentation(category);
    // The tint is the category's named palette colour at full opacity.
    return {.category = category, .title = look.title, .symbol = look.symbol, .tint = Tint{look.colour, 1.0}.color()};
}

}  // namespace

QList<CategoryCard> categoryCards(const ScanResult* results, const std::vector<CleanupCategory>& categories)
{
    QList<CategoryCard> cards;
    for (auto category : categories) {
        auto card = chip(category);
        card.subtitle = cardSubtitle(results, category);
        card.actionText = presentation(category).cardButton;
        card.share = categoryShare(results, category);
        cards.append(card);
    }
    return cards;
}

QList<CategoryCard> previewChips()
{
    QList<CategoryCard> chips;
    // One chip per category, in the order of allCleanupCategories.
    for (auto category : ormelin::cleanup::allCleanupCategories)
        chips.append(chip(category));
    return chips;
}

}  // namespace ormelin::screens::cleanup
