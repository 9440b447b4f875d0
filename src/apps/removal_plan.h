#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "apps/installed_app.h"
#include "platform/environment.h"
#include "platform/package_tools.h"

namespace ormelin::apps {

// How one application is removed, worked out before anything is removed, so the
// confirmation can say it and a removal that must not happen is refused up front.
struct RemovalPlan {
    enum class Method {
        trash,    // the bundle or AppImage goes to the Trash: it can be put back
        flatpak,  // flatpak uninstalls it: it cannot be put back
        package,  // the package manager removes the package: it cannot be put back
    };
    Method method = Method::trash;
    bool systemInstallation = false;    // flatpak: --system rather than --user
    std::vector<std::string> packages;  // package: every package the removal takes (removed or purged)
    // package: every action the package manager's simulation announced, in its order
    // (removals, and any install, upgrade or configuration, which refuse the plan)
    std::vector<platform::SimulatedAction> actions;
    std::int64_t packageBytes = 0;  // package: the installed sizes of every package it takes, added up
    QString refusal;                // why the removal must not go ahead; empty when it may

    bool refused() const { return !refusal.isEmpty(); }
    bool operator==(const RemovalPlan&) const = default;
};

// The plans the user confirmed, by application id: an uninstall removes a package only as
// its confirmed plan says.
using ConfirmedPlans = std::map<std::string, RemovalPlan>;

// The plan of one application. Only a package asks anything: its name is checked against
// dpkg's status and Debian's name rules, apt-get's simulation (no privileges) says what the
// removal does, and the removal is refused when the simulation fails, does not remove the
// package itself, would install, upgrade or configure any package, or would take a package
// the system needs (essential, protected, or of priority required or important) or one dpkg
// does not list as installed. Blocks while apt-get runs: call it off the GUI thread.
RemovalPlan planRemoval(const InstalledApp& app, const platform::Environment& environment,
                        const platform::PackageTools& tools);

// Why the plan worked out now differs from the confirmed one (the packages it takes, or
// whether it is refused), or an empty text when they agree.
QString changeSinceConfirmed(const RemovalPlan& now, const RemovalPlan& confirmed);

}  // namespace ormelin::apps
