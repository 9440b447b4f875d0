/*
 * Builds the fixed words of the Quick Boost, Dashboard and Toolkit screens. Each call returns a
 * fresh struct filled by designated initializers, so the fields must stay in their declaration
 * order.
 */
#include "screens/overview/screen_texts.h"

#include "platform/platform_words.h"

namespace ormelin::screens::overview {

QuickBoostTexts quickBoostTexts()
{
    return {
        .title = QStringLiteral("Quick Boost"),
        .findings = QStringLiteral("Findings"),
        .modules = QStringLiteral("Modules"),
        .rescan = QStringLiteral("Rescan"),
        .open = QStringLiteral("Open"),
    };
}

// The health eyebrow is joined at each call from the platform's word for the computer, so it
// follows whatever platformWords() returns at that moment.
DashboardTexts dashboardTexts()
{
    // The eyebrow style sets these in capitals.
    return {
        .eyebrow = QStringLiteral("Dashboard"),
        .healthEyebrow = platform::platformWords().computerTitle + QStringLiteral(" health"),
        .scoreCaption = QStringLiteral("Health"),
        .live = QStringLiteral("Live"),
        .liveCaption = QStringLiteral("\u00B7 refreshing every 5s"),
        .activity = QStringLiteral("Recent Activity"),
        .emptyTitle = QStringLiteral("Nothing yet"),
        .emptyMessage = QStringLiteral("Run a Deep Clean or Quick Boost to see your wins here."),
        .notSaved = QStringLiteral("Some recent activity could not be saved."),
    };
}

// The title here and the first section's title in toolkitSections() are separate strings that only
// happen to match.
ToolkitTexts toolkitTexts()
{
    return {
        .eyebrow = QStringLiteral("Toolkit"),
        .title = QStringLiteral("Quick Fixes"),
        .subtitle = QStringLiteral("Hand-picked utilities for when something feels off."),
        .heroEyebrow = QStringLiteral("Most used"),
        .heroTitle = QStringLiteral("Free up your memory"),
        .heroMessage = QStringLiteral("Reclaim inactive RAM in one click. Great after closing big apps."),
    };
}

}  // namespace ormelin::screens::overview
