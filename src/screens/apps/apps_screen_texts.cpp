/*
 * Builds the Apps pages' fixed English words as a single AppsScreenTexts value. The fields are
 * filled with designated initializers, which C++20 requires to follow the struct's declaration
 * order, so a new field must be placed here where it sits in the struct.
 */
#include "screens/apps/apps_screen_texts.h"

#include "platform/platform_words.h"

namespace ormelin::screens::apps {

AppsScreenTexts appsScreenTexts()
{
    // A fresh value is built on every call, and the overview model's texts() calls this on each
    // read, so nothing is cached. Only biggestApps is not fixed here: it appends the platform's
    // computerTitle word from platformWords() to "Biggest Apps on Your ". detailsOf and select
    // keep a "%1" for the application's name, to be filled where they are used.
    return AppsScreenTexts{
        .title = QStringLiteral("Apps"),
        .startBadge = QStringLiteral("Get started"),
        .reviewBadge = QStringLiteral("Apps we love"),
        .reviewTitle = QStringLiteral("Reclaim disk space"),
        .reviewSubtitle = QStringLiteral("Find leftover support files from apps you've already removed."),
        .biggestApps = QStringLiteral("Biggest Apps on Your ") + platform::platformWords().computerTitle,
        .updateSources = QStringLiteral("Update Sources"),
        .leftoverFiles = QStringLiteral("Leftover Files"),
        .review = QStringLiteral("Review"),
        .uninstall = QStringLiteral("Uninstall"),
        .back = QStringLiteral("Overview"),
        .listTitle = QStringLiteral("All Applications"),
        .listSubtitle = QStringLiteral("Inventory, uninstall, and clean up leftovers."),
        .scan = QStringLiteral("Scan"),
        .rescan = QStringLiteral("Rescan"),
        .scanning = QStringLiteral("Scanning…"),
        .search = QStringLiteral("Search…"),
        .tabs = QStringLiteral("Lists"),
        .filters = QStringLiteral("Filters"),
        .sortBy = QStringLiteral("Sort by"),
        .selectFilter = QStringLiteral("Select filter"),
        .deselectFilter = QStringLiteral("Deselect filter"),
        .runAScan = QStringLiteral("Run a scan from the overview."),
        .installed = QStringLiteral("Installed"),
        .occupies = QStringLiteral("Occupies"),
        .reclaimable = QStringLiteral("Reclaimable"),
        .noMatch = QStringLiteral("No apps match this filter"),
        .noMatchHint = QStringLiteral("Try a different category or clear your search."),
        .noUpdates = QStringLiteral("No update channels found"),
        .noLeftovers = QStringLiteral("No orphan leftovers found"),
        .applications = QStringLiteral("Applications"),
        .leftovers = QStringLiteral("Leftover files"),
        .updates = QStringLiteral("Update channels"),
        .detailsOf = QStringLiteral("What %1 takes"),
        .select = QStringLiteral("Select %1"),
        .couldNotMove = QStringLiteral("Could not be moved to the Trash:"),
        .couldNotUninstall = QStringLiteral("Could not be uninstalled:"),
    };
}

}  // namespace ormelin::screens::apps
