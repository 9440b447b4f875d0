#pragma once

#include "platform/environment.h"
#include "platform/systemctl.h"
#include "system/launch_agent_item.h"

namespace ormelin::system {

// Switches a listed systemd unit on or off with systemctl, then reads the unit's state back
// from its links: a switch systemctl accepted but that left the unit as it was (a user unit
// enabled for every user in /etc/systemd/user, say) is a failure too.
class SystemdUnitToggler {
public:
    SystemdUnitToggler() = delete;

    // Enables the unit when the item shows it disabled, else disables it. Throws
    // std::exception whose what() is the text to show after the unit's name, which it does
    // not repeat ("it is masked now."): systemctl's own message, a masked unit, or the state
    // read back; for a system unit whose administrator command did not
    // run, platform::CommandFailure with its outcome ("Cancelled." for a dismissed prompt,
    // noAuthenticationAgentText when no agent could ask).
    static void toggle(const platform::Systemctl& systemctl, const platform::Environment& environment,
                       const LaunchAgentItem& item);
};

}  // namespace ormelin::system
