/*
 * Turns process, launch agent, login item and maintenance task records into what the Tune Up
 * section screens show: enabled states, tints, tooltips, badges, dialog and failure texts, and the
 * grouped login item list. Each function reads only its arguments, the shared theme palette and
 * the platform words, and returns a small look struct or string; nothing is kept between calls, so
 * they may run in any order. Names and reasons that come from outside pass through
 * ui::quotedVisibleName or ui::visibleMessage before they reach a text.
 */
#include "screens/tuneup/section_presentation.h"

#include "platform/platform_words.h"
#include "ui/kit/removal_result.h"
#include "ui/kit/theme.h"
#include "ui/kit/visible_text.h"

#include <algorithm>

namespace ormelin::screens::tuneup {

namespace {

// Takes the colour by value, so the palette entry is untouched; setAlphaF replaces the alpha
// instead of scaling it, so 0.85 gives alpha 0.85 whatever the palette colour had.
QColor withOpacity(QColor color, float opacity)
{
    color.setAlphaF(opacity);
    return color;
}

}  // namespace

// --- processes ---

QuitButtonLook quitButtonLook(const system::ProcessInfoItem& process)
{
    const auto& c = ui::palette();
    // Tested first, so this program's own process gets its own reason even if it would also fail a
    // later test.
    if (process.isCurrentApp)
        return {false, c.gray, QStringLiteral("Cannot quit Ormelin from within itself")};
    // The first process starts and keeps the system running: it is never offered.
    if (process.id == 1)
        return {false, c.gray, QStringLiteral("Cannot quit the process that runs the system")};
    // Reached only after the two fixed cases, so a foreign process with pid 1 still gets the
    // system-process reason.
    if (!process.belongsToUser)
        return {false, c.gray, QStringLiteral("Not your process: it belongs to another user")};
    // The only case that enables the button, tinted red.
    return {true, c.red, QStringLiteral("Quit this process")};
}

QString quitDialogTitle(const system::ProcessInfoItem& process)
{
    return QStringLiteral("Quit ") + ui::quotedVisibleName(process.name) + QLatin1Char('?');
}

QString quitDialogMessage(const system::ProcessInfoItem& process)
{
    // Only the numeric id, e.g. id 4021 gives "pid 4021"; the name is already in the title.
    return QStringLiteral("pid ") + QString::number(process.id);
}

QString quitFailureText(const QString& name, const QString& reason)
{
    return QStringLiteral("Could not quit ") + ui::quotedVisibleName(name) + QStringLiteral(": ") + ui::visibleMessage(reason);
}

QString processSymbol(const system::ProcessInfoItem& process)
{
    // Any item whose iconPath tests true gets the application symbol; all others get the terminal
    // one.
    return process.iconPath ? QStringLiteral("app.fill") : QStringLiteral("terminal");
}

// --- launch agents ---

LaunchAgentLook launchAgentLook(const system::LaunchAgentItem& item, bool folderWritable)
{
    const auto& c = ui::palette();
    LaunchAgentLook look;
    using Scope = system::LaunchAgentItem::Scope;
    // The scope picks badge and colour, all at 0.85 opacity; a value outside the three cases
    // leaves both at their defaults.
    switch (item.scope) {
    case Scope::userAgent:
        look.scopeBadge = QStringLiteral("user");
        look.scopeColor = withOpacity(c.blue, 0.85f);
        break;
    case Scope::globalAgent:
        look.scopeBadge = QStringLiteral("global");
        look.scopeColor = withOpacity(c.teal, 0.85f);
        break;
    case Scope::globalDaemon:
        // The system-daemon badge comes from the platform words, not a fixed string.
        look.scopeBadge = platform::platformWords().systemServiceBadge;
        look.scopeColor = withOpacity(c.purple, 0.85f);
        break;
    }
    if (item.isSuspicious) {
        look.suspiciousMark = QStringLiteral("suspicious");
        look.suspiciousTip = QStringLiteral("Suspicious: its program is missing or lies outside the usual system "
                                            "and application folders.");
    }
    // The title names the action a click takes: a disabled item offers "Enable" in green, an
    // enabled one "Disable" in red.
    look.buttonTitle = item.isDisabled ? QStringLiteral("Enable") : QStringLiteral("Disable");
    look.buttonTint = item.isDisabled ? c.green : c.red;
    // systemctl's own words: a unit that nothing enables and that cannot be enabled is
    // "static", not "disabled".
    look.stateBadge = item.isMasked                      ? QStringLiteral("masked")
                      : item.isDisabled && item.isStatic ? QStringLiteral("static")
                      : item.isDisabled                  ? QStringLiteral("disabled")
                                                         : QString();
    // Units are switched by systemctl, so folderWritable plays no part here; this branch returns
    // at its end so the rename rules below never overwrite its fields.
    if (item.isSystemdUnit) {
        const bool systemUnit = item.scope == Scope::globalDaemon;
        // A masked unit gets no switch; stateBadge above is "masked" for it, as masking wins over
        // the disabled and static tests.
        look.hasSwitch = !item.isMasked;
        // Off for a masked unit and for a disabled static one (nothing can enable it); an enabled
        // static unit can still be disabled, so its button stays on.
        look.buttonEnabled = !item.isMasked && !(item.isDisabled && item.isStatic);
        // Only user units get "--user": a disabled user unit gives "systemctl --user enable", an
        // enabled system unit "systemctl disable".
        const QString command = QStringLiteral("systemctl ") + (systemUnit ? QString() : QStringLiteral("--user "))
                                + (item.isDisabled ? QStringLiteral("enable") : QStringLiteral("disable"));
        // Checked in this order: masked, then a disabled button (after the masked test, that can
        // only be a disabled static unit), then system versus user, where only the system case
        // mentions the administrator password.
        if (item.isMasked)
            look.tooltip = QStringLiteral("Masked: linked to /dev/null, so it never starts. Unmask it with systemctl first.");
        else if (!look.buttonEnabled)
            look.tooltip = QStringLiteral("This unit has no [Install] section, so systemctl cannot enable it; it starts "
                                          "when another unit needs it.");
        else if (systemUnit)
            look.tooltip = QStringLiteral("Runs ") + command + QStringLiteral(" after asking for the administrator password.");
        else
            look.tooltip = QStringLiteral("Runs ") + command + QLatin1Char('.');
        // Only nextBoot gives the boot note; every other value of changeTakesEffect reads as next
        // login.
        look.effectNote = item.changeTakesEffect() == system::LaunchAgentItem::ChangeTakesEffect::nextBoot
                              ? QStringLiteral("Takes effect at next boot.")
                              : QStringLiteral("Takes effect at next login.");
        return look;
    }
    // A rename needs a folder this user may write, whatever the scope.
    look.buttonEnabled = folderWritable;
    // The global-daemon warning wins even when the folder is writable; for property lists
    // effectNote stays empty and hasSwitch stays true.
    if (item.scope == Scope::globalDaemon)
        look.tooltip = QStringLiteral("Changing ") + platform::platformWords().systemServices +
                       QStringLiteral(" usually needs administrator privileges.");
    else if (!folderWritable)
        look.tooltip = QStringLiteral("You don't have permission to change files in this folder.");
    else if (item.isDisabled)
        look.tooltip = QStringLiteral("Restore filename and re-enable on next login.");
    else
        look.tooltip = QStringLiteral("Rename plist to .disabled.");
    return look;
}

QString suspiciousBadgeText(int suspicious)
{
    // Zero or a negative count gives an empty string; 3 gives "3 suspicious".
    return suspicious > 0 ? QString::number(suspicious) + QStringLiteral(" suspicious") : QString();
}

QString toggleFailureText(const QString& label, const QString& reason)
{
    // Same shape as quitFailureText, with the item's label in place of the process name.
    return QStringLiteral("Could not change ") + ui::quotedVisibleName(label) + QStringLiteral(": ") + ui::visibleMessage(reason);
}

// --- login items ---

LoginItemKindLook loginItemKindLook(system::LoginItem::Kind kind)
{
    using Kind = system::LoginItem::Kind;
    // The two service kinds take their section titles from the platform words; the other two are
    // fixed.
    switch (kind) {
    case Kind::app:
        return {QStringLiteral("Apps"), QStringLiteral("app.badge")};
    case Kind::launchAgent:
        return {platform::platformWords().userServicesTitle, QStringLiteral("gearshape.2")};
    case Kind::helper:
        return {QStringLiteral("Helpers"), QStringLiteral("wrench.and.screwdriver")};
    case Kind::daemon:
        return {platform::platformWords().systemServicesTitle, QStringLiteral("shield")};
    }
    // Reached only for a value outside the four kinds, which falls back to the Apps look.
    return {QStringLiteral("Apps"), QStringLiteral("app.badge")};
}

std::vector<std::pair<system::LoginItem::Kind, std::vector<system::LoginItem>>> groupLoginItems(
    const std::vector<system::LoginItem>& items)
{
    using Kind = system::LoginItem::Kind;
    std::vector<std::pair<Kind, std::vector<system::LoginItem>>> groups;
    // This fixed list sets the order of the groups; an item whose kind is none of these four is
    // never copied. The input is scanned once per kind.
    for (Kind kind : {Kind::app, Kind::launchAgent, Kind::helper, Kind::daemon}) {
        std::vector<system::LoginItem> group;
        // copy_if keeps list order, which stable_sort then keeps among equal names.
        std::copy_if(items.begin(), items.end(), std::back_inserter(group),
                     [kind](const system::LoginItem& item) { return item.kind == kind; });
        // Kinds with no items are skipped, so empty input gives an empty result.
        if (group.empty())
            continue;
        // Plain comparison of the lower-cased names, no locale rules.
        std::stable_sort(group.begin(), group.end(), [](const system::LoginItem& a, const system::LoginItem& b) {
            // Both names are lower-cased on every comparison: "alpha" sorts before "Beta", though
            // plain comparison would put 'B' before 'a'.
            return a.name.toLower() < b.name.toLower();
        });
        groups.emplace_back(kind, std::move(group));
    }
    return groups;
}

QString loginItemSwitchTooltip(const system::LoginItem& item, bool toggleable)
{
    // An empty string means no tooltip for a switch that can be turned.
    if (toggleable)
        return {};
    using Kind = system::LoginItem::Kind;
    // Otherwise one reason per kind; the daemon text uses the platform's words for system
    // services.
    switch (item.kind) {
    case Kind::app:
        return QStringLiteral("This app decides itself whether it opens at login; change it in the app's settings.");
    case Kind::launchAgent:
        return QStringLiteral("No property list was found for this agent, so it can't be changed here.");
    case Kind::helper:
        return QStringLiteral("Helpers start with the app they belong to and can't be changed here.");
    case Kind::daemon:
        return QStringLiteral("The ") + platform::platformWords().systemServices + QStringLiteral(" can't be changed here.");
    }
    // Reached only for a value outside the four kinds.
    return {};
}

// --- maintenance ---

// One case per task (-Wswitch is an error): a task without its look does not compile.
MaintenanceTaskLook maintenanceTaskLook(system::MaintenanceTaskKind kind)
{
    using Kind = system::MaintenanceTaskKind;
    // Builds one look: symbol and hint are UTF-8 literals, the hint prefixed with "· " (so "~30 s"
    // becomes "· ~30 s"); title and description take QString, so both literals and texts built
    // from platform words fit.
    auto look = [](const char* symbol, const QString& title, const char* hint, const QString& description) {
        return MaintenanceTaskLook{QString::fromUtf8(symbol), title, QStringLiteral("· ") + QString::fromUtf8(hint),
                                   description};
    };
    switch (kind) {
    case Kind::freeUpRAM:
        return look("memorychip", "Free up RAM", "instant", "Return Ormelin's unused memory to the system.");
    case Kind::flushDNSCache:
        return look("globe", "Flush DNS cache", "~5 s", "Clear stale DNS resolver entries.");
    case Kind::reindexSpotlight:
        // The title names the file index in the platform's words.
        return look("magnifyingglass", QStringLiteral("Rebuild ") + platform::platformWords().fileIndex, "minutes",
                    QStringLiteral("Rebuild the index of file names that locate searches (updatedb)."));
    case Kind::verifyDisk:
        return look("internaldrive", "Verify startup disk", "~30 s", "Check the boot volume for filesystem issues.");
    case Kind::runPeriodicScripts:
        return look("clock.arrow.circlepath", "Run periodic scripts", "~30 s",
                    "Run the system's daily, weekly, and monthly maintenance scripts (cron).");
    }
    // Reached only for a value outside the listed kinds, giving an all-empty look.
    return {};
}

QString administratorPasswordNote()
{
    return QStringLiteral("Requires your admin password.");
}

MaintenanceStatusLook maintenanceStatusLook(const system::MaintenanceTaskStatus& status)
{
    const auto& c = ui::palette();
    using Kind = system::MaintenanceTaskStatus::Kind;
    // Running shows the spinner with no line and no colour; success shows the message kept
    // together in green; failure shows it after "Error: " in red.
    switch (status.kind) {
    case Kind::running:
        return {true, {}, {}};
    case Kind::success:
        // The task's own words, or a command's (a disk check's last line): outside text.
        return {false, ui::keptTogether(ui::visibleMessage(status.message)), c.green};
    case Kind::failure:
        return {false, QStringLiteral("Error: ") + ui::visibleMessage(status.message), c.red};
    case Kind::idle:
        // Idle leaves the switch and shares the empty, not-running look below.
        break;
    }
    return {false, {}, {}};
}

}  // namespace ormelin::screens::tuneup
