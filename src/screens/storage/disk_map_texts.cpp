/*
 * Supplies the Disk Map screens' fixed words and the start picker's cards. applicationsStart
 * checks whether the environment's system root has an /Applications directory and titles the
 * Applications card from that, otherwise falling back to installedSoftware for /usr.
 * diskMapStartChoices then builds the three cards, taking the middle card's title and subtitle
 * from that result.
 */
#include "screens/storage/disk_map_texts.h"

#include "platform/file_system.h"
#include "platform/platform_words.h"

namespace ormelin::screens::storage {

// Designated initializers must follow DiskMapTexts' member order, so a new text goes into both the
// struct and this list at the same position.
DiskMapTexts diskMapTexts()
{
    return {
        .title = "Disk Map",
        .subtitle = "See your disk as a colourful map. Drill in by clicking \u2014 clean up by selecting and trashing.",
        .heroEyebrow = "Disk Map",
        .heroTitle = "Find the heavy folders\nin one glance.",
        .heroLine = "Concentric rings, sized by what's on disk.",
        .pickTitle = "Pick a starting point",
        .scanning = "Scanning",
        .scannedSoFar = "scanned so far",
        .cancel = "Cancel",
        .errorTitle = "Couldn't scan",
        .tryAgain = "Try Again",
        .back = "Back",
        .newScan = "New scan",
        .contents = "Contents",
        .chartName = "Ring chart of the folder",
        .clear = "Clear",
        .clearName = "Clear marks",
        .collect = "Collect for deletion",
        .openInDiskMap = "Open in Disk Map",
        .moveToTrash = "Move to Trash",
        .rowActions = "Actions",
        .markHint = "Click a slice or row to mark \u00b7 double-click to drill in",
        .markKeys = "In the list, Space marks a row and Enter opens a folder",
    };
}

// Takes the path by value and moves it into the result; the title and subtitle are the same
// whatever path is given.
ApplicationsStart ApplicationsStart::installedSoftware(std::filesystem::path usr)
{
    return {std::move(usr), "Installed Software", "Programs and libraries in /usr"};
}

ApplicationsStart applicationsStart(const platform::Environment& environment)
{
    const auto applications = environment.systemPath("/Applications");
    // Only the existence of a directory at the mapped path picks the card; the subtitle's tail
    // comes from platformWords, so each platform names its own app frameworks.
    if (platform::isDirectory(applications))
        return {applications, "Applications",
                QStringLiteral("Installed apps and their ") + platform::platformWords().appFrameworks};
    return ApplicationsStart::installedSoftware(environment.systemPath("/usr"));
}

// This order is the picker's order; each card's place is what chooseStart switches on.
QList<DiskMapStartChoice> diskMapStartChoices(const ApplicationsStart& applications)
{
    return {
        {DiskMapStart::home, "indigo", "house.fill", "Home", "Everything in your user folder"},
        {DiskMapStart::applications, "pink", "app.fill", applications.title, applications.subtitle},
        {DiskMapStart::folder, "orange", "folder.fill.badge.plus", "Choose a folder\u2026", "Any folder or external drive"},
    };
}

}  // namespace ormelin::screens::storage
