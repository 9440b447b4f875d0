#include "screens/cleanup/category_presentation.h"

#include "platform/platform_words.h"
#include "ui/kit/theme.h"

namespace ormelin::screens::cleanup {

QColor Tint::color() const
{
    QColor c = ui::palette().named(name);
    c.setAlphaF(float(opacity));
    return c;
}

CategoryPresentation presentation(CleanupCategory category)
{
    const QString title = categoryTitle(category);
    switch (category) {
    case CleanupCategory::systemJunk:
        return {title, "gearshape.2", "indigo",
                "Clean up all of the system junk to free up space and improve performance.", "Clean"};
    case CleanupCategory::userCaches:
        return {title, "archivebox", "blue", "Application caches that can be safely regenerated.", "Clean"};
    case CleanupCategory::userLogs:
        return {title, "doc.text", "teal", "Log files from apps and system services.", "Clean"};
    case CleanupCategory::trashBins:
        return {title, "trash", "gray", "Items you've already deleted on all volumes.", "Clean"};
    case CleanupCategory::mailAttachments:
        return {title, "envelope.open", "orange", "Downloaded email attachments older than 30 days.", "Clean"};
    case CleanupCategory::xcodeJunk:
        return {title, "hammer", "purple", "Derived data, archives, and device support files.", "Review",
                CardAction::review};
    case CleanupCategory::browserCaches:
        return {title, "safari", "cyan",
                QString::fromUtf8("Cached files from web browsers \u2014 safe to remove; sites will reload fresh."),
                "Clean"};
    case CleanupCategory::downloads:
        return {title, "arrow.down.circle", "pink", "Files in Downloads larger than 100 MB and older than 30 days.",
                "Clean"};
    case CleanupCategory::languageFiles:
        return {title, "globe", "green",
                QStringLiteral("Localization files for languages you don't use, inside ") +
                    platform::platformWords().appBundles + QLatin1Char('.'),
                "Clean"};
    }
    return {title, "doc", "gray", {}, "Clean"};
}

QString categoryTitle(CleanupCategory category)
{
    const auto text = ormelin::cleanup::title(category);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

bool isReviewFirst(CleanupCategory category)
{
    return category == CleanupCategory::xcodeJunk || category == CleanupCategory::downloads;
}

bool isLeftOutOfCleanAll(CleanupCategory category)
{
    return category == CleanupCategory::trashBins || category == CleanupCategory::xcodeJunk;
}

bool cleaningDeletesForGood(CleanupCategory category)
{
    return category == CleanupCategory::trashBins;
}

}  // namespace ormelin::screens::cleanup
