/*
 * Maps each cleanup category to how it is shown: title, symbol name, palette colour name,
 * description, card button and an optional confirmation question. Tint turns a colour name and an
 * opacity into a palette colour.
 */
#include "screens/cleanup/category_presentation.h"

#include "platform/platform_words.h"
#include "screens/cleanup/clean_confirmation.h"
#include "ui/kit/theme.h"

namespace ormelin::screens::cleanup {

QColor Tint::color() const
{
    // The colour is looked up by name in the theme palette and then given the opacity as alpha, so
    // 0.5 makes it half transparent.
    QColor c = ui::palette().named(name);
    c.setAlphaF(float(opacity));
    return c;
}

CategoryPresentation presentation(CleanupCategory category)
{
    const auto& descriptor = ormelin::cleanup::describe(category);
    // Every case shares the title and the button logic; only the symbol, the colour, the
    // description and the optional question differ.
    auto look = [&](const char* symbol, const char* colour, const QString& description,
                    CleanQuestion question = nullptr) {
        return CategoryPresentation{.title = categoryTitle(category),
                                    .symbol = QString::fromUtf8(symbol),
                                    .colour = QString::fromUtf8(colour),
                                    .description = description,
                                    .cardButton = descriptor.cleanedFromReviewOnly ? QStringLiteral("Review")
                                                                                   : QStringLiteral("Clean"),
                                    .question = question};
    };
    switch (category) {
    case CleanupCategory::systemJunk:
        return look("gearshape.2", "indigo",
                    "Clean up all of the system junk to free up space and improve performance.");
    case CleanupCategory::userCaches:
        return look("archivebox", "blue", "Application caches that can be safely regenerated.");
    case CleanupCategory::userLogs:
        return look("doc.text", "teal", "Log files from apps and system services.");
    case CleanupCategory::trashBins:
        // Trash bins is the only category here with a question, the empty-trash confirmation; the
        // others pass none.
        return look("trash", "gray", "Items you've already deleted on all volumes.", emptyTrashConfirmation);
    case CleanupCategory::mailAttachments:
        return look("envelope.open", "orange", "Downloaded email attachments older than 30 days.");
    case CleanupCategory::xcodeJunk:
        return look("hammer", "purple", "Derived data, archives, and device support files.");
    case CleanupCategory::browserCaches:
        return look("safari", "cyan",
                    QString::fromUtf8("Cached files from web browsers \u2014 safe to remove; sites will reload fresh."));
    case CleanupCategory::downloads:
        return look("arrow.down.circle", "pink", "Files in Downloads larger than 100 MB and older than 30 days.");
    case CleanupCategory::languageFiles:
        // The description ends with the platform's word for application bundles.
        return look("globe", "green",
                    QStringLiteral("Localization files for languages you don't use, inside ") +
                        platform::platformWords().appBundles + QLatin1Char('.'));
    }
    // Reached only for a value outside the listed cases: a plain doc symbol in gray with no
    // description.
    return look("doc", "gray", {});
}

QString categoryTitle(CleanupCategory category)
{
    const auto text = ormelin::cleanup::title(category);
    // Built with an explicit length, so the text need not be null-terminated.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace ormelin::screens::cleanup
