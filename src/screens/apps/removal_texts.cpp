/*
 * Builds the texts of the removal prompt and of its report from app records, orphan leftovers,
 * removal plans and removal outcomes. uninstallConfirmation walks the apps once: a line with each
 * app's name and size, a method line and a note when not all go to the Trash, and a line for each
 * leftover of those that go ahead, while adding up the bytes and collecting the names of running
 * apps; title, message, note and button text are composed afterwards. moveConfirmation does the
 * same for orphans, and reportTexts with removalResult turns a RemovalOutcome into the report's
 * title and freed-size text.
 */
#include "screens/apps/removal_texts.h"

#include <QStringList>

#include <algorithm>

#include "platform/counted_text.h"
#include "platform/file_system.h"
#include "screens/apps/app_texts.h"

#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/display_path.h"
#include "ui/kit/visible_text.h"

namespace ormelin::screens::apps {

namespace {

using platform::countedText;

// A path's line: "~/…" inside the home, the whole path on hover when that differs.
ConfirmationLine pathLine(const std::filesystem::path& path, std::int64_t size, bool detail,
                          const std::filesystem::path& home)
{
    // The label is the path shortened against the home; fullText is set only when the full display
    // path differs, so a hover appears only for shortened labels.
    ConfirmationLine line{
        .label = ui::displayPath(path, home), .value = ui::formatByteCount(size), .detail = detail};
    if (const QString full = ui::fullDisplayPath(path); full != line.label)
        line.fullText = full;
    return line;
}

QString joinedNote(const QStringList& parts)
{
    // Empty parts are skipped so that an absent note leaves no blank line.
    QStringList shown;
    for (const auto& part : parts)
        if (!part.isEmpty())
            shown << part;
    return shown.join(QLatin1Char('\n'));
}

QString hiddenText(int hidden, const char* singular, const char* plural)
{
    // Zero or a negative count gives no text; for example, 3 with "app"/"apps" gives "3 selected
    // apps are hidden by the current filter or search.".
    if (hidden <= 0)
        return {};
    if (hidden == 1)
        return QStringLiteral("1 selected %1 is hidden by the current filter or search.").arg(QLatin1String(singular));
    return QStringLiteral("%1 selected %2 are hidden by the current filter or search.").arg(hidden).arg(QLatin1String(plural));
}

// How one application is removed, for the short line under its name.
QString methodText(const InstalledApp& app, const RemovalPlan* plan)
{
    // A refusal wins over every kind of installation.
    if (plan && plan->refused())
        return QStringLiteral("Will not be removed");
    switch (app.kind) {
    case ormelin::apps::AppKind::bundle:
    case ormelin::apps::AppKind::appImage: return QStringLiteral("Moves to the Trash");
    case ormelin::apps::AppKind::flatpak:
        return app.isSystemInstallation ? QStringLiteral("Uninstalled by Flatpak for all users")
                                        : QStringLiteral("Uninstalled by Flatpak");
    // A package leaves the switch for the return below, which also answers any kind value outside
    // the cases listed.
    case ormelin::apps::AppKind::package: break;
    }
    return QStringLiteral("Removed by the package manager");
}

// Every action of a package's plan, grouped by kind in the order a removal names them:
// "removes: vim, vim-common; installs: gpgv1; upgrades: apt" ("remove: …" when `would`).
QString actionsText(const RemovalPlan& plan, bool would)
{
    using Kind = platform::SimulatedAction::Kind;
    // The order of this table is the order of the groups in the text.
    const std::pair<Kind, const char*> kinds[] = {
        {Kind::remove, "remove"}, {Kind::purge, "purge"}, {Kind::install, "install"},
        {Kind::upgrade, "upgrade"}, {Kind::configure, "configure"},
    };
    // A plan made without its actions names what it removes.
    std::vector<platform::SimulatedAction> removals;
    // Built every time, but used only when the plan carries no actions.
    for (const auto& package : plan.packages)
        removals.push_back({.kind = Kind::remove, .package = package});
    const auto& actions = plan.actions.empty() ? removals : plan.actions;
    QStringList parts;
    for (const auto& [kind, verb] : kinds) {
        QStringList packages;
        // A package named twice under one kind is listed once; for example, remove vim, remove
        // vim, install gpgv1 gives "removes: vim; installs: gpgv1".
        for (const auto& action : actions)
            if (action.kind == kind && !packages.contains(QString::fromStdString(action.package)))
                packages << QString::fromStdString(action.package);
        // Names are made visible only after the duplicate check, which compares the raw names.
        for (auto& package : packages)
            package = ui::visibleText(package);
        if (!packages.isEmpty())
            parts << QStringLiteral("%1%2: %3").arg(QLatin1String(verb), would ? QString() : QStringLiteral("s"),
                                                   packages.join(QStringLiteral(", ")));
    }
    return parts.join(QStringLiteral("; "));
}

// What the note says of one application: why it is not removed, and what its package's
// removal does, every action the package manager announced (while they are worked out,
// that they are). Nothing for the others.
QString removalNote(const InstalledApp& app, const RemovalPlan* plan)
{
    // Apps other than packages get a note only when they are refused.
    if (app.kind != ormelin::apps::AppKind::package) {
        if (plan && plan->refused())
            return QStringLiteral("%1 will not be removed: %2").arg(quotedAppName(app), ui::visibleMessage(plan->refusal));
        return {};
    }
    // With no plan yet, the note says the packages are still being worked out.
    if (!plan)
        return QStringLiteral("Checking which packages the removal of %1 takes…").arg(quotedAppName(app));
    if (plan->refused()) {
        QString note = QStringLiteral("%1 will not be removed: %2").arg(quotedAppName(app), ui::visibleMessage(plan->refusal));
        // A refused plan that still lists actions adds a second line saying what the removal would
        // have done.
        if (const auto actions = actionsText(*plan, /*would=*/true); !actions.isEmpty())
            note += QStringLiteral("\nFor %1 the package manager would %2.").arg(quotedAppName(app), actions);
        return note;
    }
    return QStringLiteral("For %1 the package manager %2.").arg(quotedAppName(app), actionsText(*plan, /*would=*/false));
}

// What an application's own line counts: a package's plan counts everything its removal
// frees, every package it takes; before the plan is known, the package itself.
std::int64_t appBytes(const InstalledApp& app, const RemovalPlan* plan)
{
    // Only a package plan that is not refused replaces the bundle size with packageBytes; every
    // other case counts the bundle size.
    return plan && plan->method == RemovalPlan::Method::package && !plan->refused() ? plan->packageBytes
                                                                                    : app.bundleSizeBytes;
}

// "“Editor” is running: it will be closed before it is removed. Save your work in it first,
// or it is lost." for the applications that were running when listed and go ahead (`running`:
// their names as quotedAppName gives them).
QString runningText(const QStringList& running)
{
    if (running.isEmpty())
        return {};
    // One name gives the singular sentence; several are joined as in "“A”, “B” and “C” are
    // running: …".
    if (running.size() == 1)
        return QStringLiteral("%1 is running: it will be closed before it is removed. Save your work in it first, "
                              "or it is lost.")
            .arg(running.front());
    QStringList names = running;
    const QString last = names.takeLast();
    return QStringLiteral("%1 and %2 are running: they will be closed before they are removed. Save your work in "
                          "them first, or it is lost.")
        .arg(names.join(QStringLiteral(", ")), last);
}

}  // namespace

Confirmation uninstallConfirmation(const std::vector<InstalledApp>& apps, int hidden,
                                   const std::optional<std::vector<RemovalPlan>>& plans,
                                   const std::filesystem::path& home)
{
    Confirmation c{.destructive = true};
    const bool allToTrash = std::all_of(apps.begin(), apps.end(), [](const InstalledApp& a) { return a.movesToTrash(); });
    // Apps that all go to the Trash need no plans; otherwise the plans count only when there is
    // exactly one per app, and a missing or partial list means no plan is used at all.
    const bool planned = allToTrash || (plans && plans->size() == apps.size());
    std::int64_t total = 0;
    QStringList notes;
    bool anyToTrash = false;
    bool anyGoesAhead = false;
    QStringList running;  // what is closed before it goes
    for (std::size_t a = 0; a < apps.size(); ++a) {
        const auto& app = apps[a];
        const RemovalPlan* plan = planned && plans && a < plans->size() ? &(*plans)[a] : nullptr;
        // A refused app is still listed with its size but is left out of the total below.
        c.lines.push_back({shownName(app), ui::formatByteCount(appBytes(app, plan)), false});
        // Method lines and notes appear only when at least one app is not moved to the Trash.
        if (!allToTrash) {
            c.lines.push_back({methodText(app, plan), QString(), true});
            if (auto note = removalNote(app, plan); !note.isEmpty())
                notes << note;
        }
        // A refused app adds nothing to the total, to the running warning or to the leftover
        // lines.
        if (plan && plan->refused())
            continue;
        anyGoesAhead = true;
        anyToTrash = anyToTrash || app.movesToTrash();
        if (app.isRunning)
            running << quotedAppName(app);
        // The total uses the app's leftoverSizeBytes, while each line shows its own entry of
        // leftoverSizes.
        total += appBytes(app, plan) + app.leftoverSizeBytes;
        for (std::size_t i = 0; i < app.leftoverPaths.size(); ++i) {
            // When leftoverSizes is shorter than leftoverPaths, the extra paths show a size of 0.
            const std::int64_t size = i < app.leftoverSizes.size() ? app.leftoverSizes[i] : 0;
            c.lines.push_back(pathLine(app.leftoverPaths[i], size, true, home));
        }
    }
    // One app is named ("Uninstall “Editor”?"); several are counted ("Uninstall 3 apps?").
    c.title = QStringLiteral("Uninstall %1?")
                  .arg(apps.size() == 1 ? quotedAppName(apps.front()) : countedText(std::int64_t(apps.size()), "app", "apps"));
    const QString subject = apps.size() == 1 ? QStringLiteral("The app") : QStringLiteral("The apps");
    if (allToTrash) {
        c.message = QStringLiteral("%1 (%2) will go to the Trash, together with the support files listed: "
                                   "preferences, caches, containers and other data.")
                        .arg(subject, ui::formatByteCount(total));
    } else {
        c.message = QStringLiteral("%1 (%2) will be removed as each one says. Only what goes to the Trash can be put "
                                   "back: %3the support files listed. Removals by Flatpak or the package manager "
                                   "cannot be undone.")
                        .arg(subject, ui::formatByteCount(total),
                             anyToTrash ? QStringLiteral("apps that move to the Trash and ") : QString());
    }
    if (const auto closing = runningText(running); !closing.isEmpty())
        c.message += QLatin1Char(' ') + closing;
    // The package notes come first, then the hidden-selection text, each on its own line.
    c.note = joinedNote({notes.join(QLatin1Char('\n')), hiddenText(hidden, "app", "apps")});
    c.confirmText = QStringLiteral("Uninstall ") + ui::formatByteCount(total);
    // The button needs the plans known and at least one app going ahead; for a single app with a
    // refused plan, planned is true but anyGoesAhead is false, so it stays off.
    c.confirmEnabled = planned && anyGoesAhead;
    return c;
}

Confirmation moveConfirmation(const std::vector<OrphanLeftover>& orphans, int hidden, const std::filesystem::path& home)
{
    // An ordinary move: everything can be put back from the Trash.
    Confirmation c{.destructive = false};
    std::int64_t total = 0;
    for (const auto& orphan : orphans) {
        total += orphan.sizeBytes;
        c.lines.push_back(pathLine(orphan.url, orphan.sizeBytes, false, home));
    }
    // The same counted text opens both the title and the message.
    const QString items = countedText(std::int64_t(orphans.size()), "leftover item", "leftover items");
    c.title = QStringLiteral("Move %1 to the Trash?").arg(items);
    c.message = QStringLiteral("%1 (%2) of apps that are no longer installed will go to the Trash.")
                    .arg(items, ui::formatByteCount(total));
    // The message opens with the counted text, so its first character is raised to a capital.
    c.message[0] = c.message[0].toUpper();
    c.note = hiddenText(hidden, "item", "items");
    c.confirmText = QStringLiteral("Move ") + ui::formatByteCount(total) + QStringLiteral(" to Trash");
    return c;
}

ui::RemovalResult removalResult(const RemovalOutcome& outcome)
{
    // Trashed items are reported as moved, items removed otherwise as freed.
    return {.movedCount = outcome.trashedItems,
            .movedBytes = outcome.trashedBytes(),
            .freedCount = outcome.removedItems,
            .freedBytes = outcome.removedBytes};
}

ReportTexts reportTexts(const RemovalOutcome& outcome)
{
    ReportTexts r;
    // The none case below returns an empty ReportTexts, so this flag survives only for the other
    // kinds.
    r.hasFailures = !outcome.failures.empty();
    switch (outcome.kind) {
    case RemovalOutcome::Kind::none: return {};
    case RemovalOutcome::Kind::uninstall:
        // A movedCount of zero picks the "Nothing was …" wording instead of a count.
        r.title = outcome.movedCount > 0
                      ? QStringLiteral("Uninstalled %1").arg(countedText(outcome.movedCount, "app", "apps"))
                      : QStringLiteral("Nothing was uninstalled");
        break;
    case RemovalOutcome::Kind::moveLeftovers:
        r.title = outcome.movedCount > 0
                      ? QStringLiteral("Moved %1 to the Trash")
                            .arg(countedText(outcome.movedCount, "leftover item", "leftover items"))
                      : QStringLiteral("Nothing was moved to the Trash");
        break;
    }
    r.title = ui::keptTogether(r.title);
    // The freed-size text comes from the same RemovalResult that removalResult builds.
    r.freedText = removalResult(outcome).bytesText();
    return r;
}

}  // namespace ormelin::screens::apps
