#pragma once

#include <QString>

#include <cstdint>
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
    std::vector<std::string> packages;  // package: every package the removal takes
    std::int64_t packageBytes = 0;      // package: their installed sizes, added up
    QString refusal;                    // why the removal must not go ahead; empty when it may

    bool refused() const { return !refusal.isEmpty(); }
    bool operator==(const RemovalPlan&) const = default;
};

// The plan of one application. Only a package asks anything: its name is checked against
// dpkg's status and Debian's name rules, `apt-get -s remove` (no privileges) says which
// packages the removal takes, and the removal is refused when it fails or would take a
// package the system needs (essential, or of priority "required"). Blocks while apt-get
// runs: call it off the GUI thread.
RemovalPlan planRemoval(const InstalledApp& app, const platform::Environment& environment,
                        const platform::PackageTools& tools);

}  // namespace ormelin::apps
