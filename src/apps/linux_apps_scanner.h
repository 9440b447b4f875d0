#pragma once

#include <QString>

#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "apps/installed_app.h"
#include "apps/running_set.h"
#include "platform/environment.h"

namespace ormelin::apps {

// The applications Linux keeps outside bundles, as records of the Apps module:
// - Flatpaks of the user's and the system's installation (size: the app's folder; data in
//   ~/.var/app/<id>);
// - the user's AppImages (size: the file; its desktop integration entries are leftovers);
// - desktop applications of distribution packages: shown desktop entries of
//   /usr/local/share/applications and /usr/share/applications that a dpkg package owns,
//   one record per package (size: the package's installed size). Entries no package owns
//   are left out: nothing could remove them.
// Each with its leftovers in the XDG folders and its last use from a source the scan does
// not change: the access time of its program (else of its desktop entry) and the
// desktop's list of recently used files, whichever is later. Reads only.
class LinuxAppsScanner {
public:
    // The records of the three sources, Flatpaks first, then AppImages, then packages;
    // identifiers in `ignoredIDs` are left out. A stop request ends it early.
    static std::vector<InstalledApp> scan(const platform::Environment& environment, const std::set<std::string>& ignoredIDs,
                                          const RunningSet& running, std::stop_token stop = {});

    // What an application's leftovers are named after: its identifier, the identifier's last
    // piece, its name and its program's file name, in lower case, each of at least four
    // characters (shorter ones would match unrelated names).
    static std::vector<QString> leftoverKeys(const InstalledApp& app);
};

}  // namespace ormelin::apps
