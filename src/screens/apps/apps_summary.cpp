/*
 * Turns the coordinator's state and lists into the start page's hero card and the list page's
 * footer, and sums the byte totals both pages show. heroCard picks its card by which alternative
 * the state variant holds. footerFor picks its footer by tab. The byte helpers add each item's
 * int64 size into one total.
 */
#include "screens/apps/apps_summary.h"

#include <algorithm>

#include "platform/counted_text.h"
#include "screens/apps/app_filters.h"
#include "ui/kit/byte_count_formatter.h"

namespace ormelin::screens::apps {

namespace {

using Tab = ApplicationsCoordinator::Tab;

}  // namespace

HeroCard heroCard(const ApplicationsCoordinator::State& state, const std::vector<InstalledApp>& apps,
                  const std::vector<OrphanLeftover>& orphans)
{
    // Scanning shows the coordinator's stage text and an empty call to action, which hides the
    // pill (showsHeroPill tests for emptiness); HeroAction::none makes a press do nothing.
    if (auto* scanning = std::get_if<ApplicationsCoordinator::Scanning>(&state))
        return {QStringLiteral("Scanning your apps…"), scanning->stage, {}, HeroAction::none};
    if (auto* error = std::get_if<ApplicationsCoordinator::Error>(&state))
        return {QStringLiteral("Scan failed"), error->message, QStringLiteral("Retry"), HeroAction::scan};
    // Ready: e.g. 12 apps and 2 orphans read "12 apps installed" over the formatted sum of every
    // app's bundle and leftovers, then " total · 2 orphan items".
    if (std::holds_alternative<ApplicationsCoordinator::Ready>(state)) {
        return {platform::countedText(std::int64_t(apps.size()), "app", "apps") + QStringLiteral(" installed"),
                ui::formatByteCount(occupiesBytes(apps)) + QStringLiteral(" total · ") +
                    platform::countedText(std::int64_t(orphans.size()), "orphan item", "orphan items"),
                QStringLiteral("See All"), HeroAction::seeAll};
    }
    // Any state that is not scanning, error or ready falls back to the invitation to scan.
    return {QStringLiteral("Find what you can uninstall"),
            QStringLiteral("Inventory every installed app and see what's quietly hogging disk space."),
            QStringLiteral("Scan"), HeroAction::scan};
}

std::vector<InstalledApp> biggestApps(const std::vector<InstalledApp>& apps, std::size_t count)
{
    // Sorts a copy, so the caller's order stays. The descending comparison puts the biggest first,
    // and stable_sort keeps apps with equal totals in list order. With the default count of 6 and
    // only 4 apps, all 4 come back.
    std::vector<InstalledApp> sorted = apps;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const InstalledApp& a, const InstalledApp& b) { return totalBytes(a) > totalBytes(b); });
    if (sorted.size() > count)
        sorted.resize(count);
    return sorted;
}

std::int64_t occupiesBytes(const std::vector<InstalledApp>& apps)
{
    std::int64_t total = 0;
    for (const auto& app : apps)
        total += totalBytes(app);
    return total;
}

std::int64_t orphansBytes(const std::vector<OrphanLeftover>& orphans)
{
    std::int64_t total = 0;
    for (const auto& orphan : orphans)
        total += orphan.sizeBytes;
    return total;
}

std::int64_t reclaimableBytes(const std::vector<InstalledApp>& apps, const std::vector<OrphanLeftover>& orphans)
{
    // Starts from the orphans' total, then adds each app's leftover bytes; bundle sizes are not
    // counted.
    std::int64_t total = orphansBytes(orphans);
    for (const auto& app : apps)
        total += app.leftoverSizeBytes;
    return total;
}

Footer footerFor(Tab tab, const FooterInput& in)
{
    switch (tab) {
    case Tab::uninstaller: {
        // The label is built even with nothing selected, so the tab keeps its button, only
        // disabled.
        const QString button = QStringLiteral("Uninstall ") + ui::formatByteCount(in.selectedAppsBytes);
        // With a selection the button is enabled unless a removal runs. E.g. 2 apps give "2
        // selected · " plus their formatted size, and the spoken name appends ", 2 apps" to the
        // label.
        if (in.selectedAppCount > 0)
            return {QStringLiteral("%1 selected · ").arg(in.selectedAppCount) + ui::formatByteCount(in.selectedAppsBytes),
                    button, !in.removing, button + QStringLiteral(", ") + platform::countedText(in.selectedAppCount, "app", "apps")};
        return {platform::countedText(in.appCount, "app", "apps") + QStringLiteral(" · select one or more to uninstall"),
                button, false, button};
    }
    case Tab::updater:
        // Without the packages' channels a count would leave them out unsaid.
        if (in.updatesUnread && in.updateCount == 0)
            return {QStringLiteral("Update channels could not be read"), {}, false};
        // Otherwise the count shows, with a note added when the packages' channels were unread but
        // other channels were found.
        return {platform::countedText(in.updateCount, "app", "apps") + QStringLiteral(" with available update channels") +
                    (in.updatesUnread ? QStringLiteral(" · the packages' channels could not be read") : QString()),
                {}, false};
    // Leftovers breaks out to the footer built after the switch.
    case Tab::leftovers: break;
    }
    const QString button =
        QStringLiteral("Move ") + ui::formatByteCount(in.selectedOrphansBytes) + QStringLiteral(" to Trash");
    // The same rule as for apps: a selection enables the button unless a removal is running.
    if (in.selectedOrphanCount > 0)
        return {QStringLiteral("%1 selected · ").arg(in.selectedOrphanCount) +
                    ui::formatByteCount(in.selectedOrphansBytes),
                button, !in.removing, button + QStringLiteral(", ") + platform::countedText(in.selectedOrphanCount, "item", "items")};
    return {platform::countedText(in.orphanCount, "orphan item", "orphan items") + QStringLiteral(" · ") +
                ui::formatByteCount(in.orphansBytes),
            button, false, button};
}

}  // namespace ormelin::screens::apps
