#pragma once

#include <QColor>
#include <QString>

#include <utility>
#include <vector>

#include "system/launch_agent_item.h"
#include "system/login_item.h"
#include "system/maintenance_task_kind.h"
#include "system/maintenance_task_status.h"
#include "system/process_info_item.h"

namespace ormelin::screens::tuneup {

// What the Tune Up section screens show for one process, launch agent, login item or
// maintenance task. Pure functions of the records (and of facts passed in, such as whether
// a folder can be written), tested by tables.

// --- processes ---

struct QuitButtonLook {
    bool enabled = true;
    QColor tint;
    QString tooltip;
    friend bool operator==(const QuitButtonLook&, const QuitButtonLook&) = default;
};
// Grey, disabled and explained for what cannot be quit from here: this program's own
// process, the system's first process (pid 1) and a process that is not the user's; red
// otherwise.
QuitButtonLook quitButtonLook(const system::ProcessInfoItem& process);
// The confirmation: "Quit “<name>”?" over "pid <id>". Names are quoted as
// ui::quotedVisibleName quotes them, here and in every text below.
QString quitDialogTitle(const system::ProcessInfoItem& process);
QString quitDialogMessage(const system::ProcessInfoItem& process);
// A quit that failed: "Could not quit “<name>”: <reason>", the reason shown as outside text
// (ui::visibleMessage), as in the toggle's failure below.
QString quitFailureText(const QString& name, const QString& reason);
// The symbol of a process: an application's, or "terminal".
QString processSymbol(const system::ProcessInfoItem& process);

// --- launch agents ---

struct LaunchAgentLook {
    QString scopeBadge;      // "user", "global", "daemon"
    QColor scopeColor;
    QString buttonTitle;     // "Enable", "Disable"
    QColor buttonTint;
    bool buttonEnabled = true;
    QString tooltip;
    // A systemd unit: when a switch is noticed ("Takes effect at next login." / "… boot.");
    // empty for a property list.
    QString effectNote{};
    QString stateBadge{};  // "disabled", "static", "masked"; empty for an enabled item
    bool hasSwitch = true; // false for a masked unit: no button at all
    // What the orange dot of a suspicious item says, in words: its tooltip, and the first
    // thing a screen reader hears of the row ("suspicious"); empty for any other item.
    QString suspiciousMark{};
    QString suspiciousTip{};
    friend bool operator==(const LaunchAgentLook&, const LaunchAgentLook&) = default;
};
// `folderWritable`: whether this user may rename files in the folder of the property list
// (not asked of a systemd unit, which systemctl switches).
LaunchAgentLook launchAgentLook(const system::LaunchAgentItem& item, bool folderWritable);
// "3 suspicious"; empty when there are none (no badge at all).
QString suspiciousBadgeText(int suspicious);
// A failed toggle: "Could not change “<label>”: <reason>".
QString toggleFailureText(const QString& label, const QString& reason);

// --- login items ---

struct LoginItemKindLook {
    QString sectionTitle;  // "Apps", "User Services", "Helpers", "System Services"
    QString symbol;
};
LoginItemKindLook loginItemKindLook(system::LoginItem::Kind kind);
// The items grouped by kind in the order apps, user services (launch agents), helpers and
// system services (daemons), kinds without items left out, each group sorted by lower-cased
// name, ties in list order.
std::vector<std::pair<system::LoginItem::Kind, std::vector<system::LoginItem>>> groupLoginItems(
    const std::vector<system::LoginItem>& items);
// Why a switch is off limits ("" for one that can be turned): `toggleable` says whether the
// coordinator changes anything for this item.
QString loginItemSwitchTooltip(const system::LoginItem& item, bool toggleable);

// --- maintenance ---

// The look of each task (system/maintenance_task_kind.h keeps what each task does, and so
// whether it asks for the administrator password: the row's lock).
struct MaintenanceTaskLook {
    QString symbol;
    QString title;
    QString timeHint;     // "· instant"
    QString description;
};
MaintenanceTaskLook maintenanceTaskLook(system::MaintenanceTaskKind kind);
// What the lock beside a task that asks for the administrator password says, in words: its
// tooltip, and what a screen reader hears of the lock and of the task's "Run" button.
QString administratorPasswordNote();

struct MaintenanceStatusLook {
    bool running = false;   // a spinner instead of "Run"
    QString statusLine;     // empty: no line
    QColor statusColor;
    friend bool operator==(const MaintenanceStatusLook&, const MaintenanceStatusLook&) = default;
};
MaintenanceStatusLook maintenanceStatusLook(const system::MaintenanceTaskStatus& status);

}  // namespace ormelin::screens::tuneup
