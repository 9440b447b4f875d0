/*
 * Flips a systemd unit's enabled state through systemctl, then checks the result by listing the
 * manager's units and reading the unit's state. A masked unit is refused before any command runs.
 * After the call, any mismatch between the wanted and the read-back state becomes a PlatformError
 * whose text names the likely cause.
 */
#include "system/systemd_unit_toggler.h"

#include "platform/platform_error.h"
#include "platform/systemd_units.h"

#include <QFile>

#include <algorithm>

namespace ormelin::system {

namespace {

const char* const errorDomain = "SystemdUnitToggler";

}  // namespace

void SystemdUnitToggler::toggle(const platform::Systemctl& systemctl, const platform::Environment& environment,
                                const LaunchAgentItem& item)
{
    // The label is turned into bytes with Qt's file-name encoding for comparison with the listed
    // unit names.
    const std::string unit = QFile::encodeName(item.label).toStdString();
    if (item.isMasked)
        throw platform::PlatformError(errorDomain, -1,
                                      "it is masked (linked to /dev/null); unmask it with systemctl first.");
    const auto manager =
        item.scope == LaunchAgentItem::Scope::globalDaemon ? platform::SystemdManager::system : platform::SystemdManager::user;
    // An item shown disabled is enabled, and any other item is disabled.
    const bool enable = item.isDisabled;
    systemctl.setEnabled(manager, unit, enable);

    const auto units = platform::listSystemdUnits(environment, manager);
    const auto found = std::find_if(units.begin(), units.end(), [&](const auto& u) { return u.name == unit; });
    using State = platform::SystemdUnitListing::State;
    // A unit missing from the listing counts as not enabled, so disabling it reads back as done.
    const bool nowEnabled = found != units.end() && found->state == State::enabled;
    if (nowEnabled == enable)
        return;
    if (found != units.end() && found->state == State::masked)
        throw platform::PlatformError(errorDomain, -1, "it is masked now.");
    if (enable)
        throw platform::PlatformError(errorDomain, -1, "systemctl made no link that enables it.");
    // A user unit that still reads enabled after disabling is put down to a link for every user in
    // /etc/systemd/user.
    if (manager == platform::SystemdManager::user)
        throw platform::PlatformError(errorDomain, -1,
                                      "it is still enabled: it is enabled for every user, in /etc/systemd/user.");
    throw platform::PlatformError(errorDomain, -1, "systemctl left it enabled.");
}

}  // namespace ormelin::system
