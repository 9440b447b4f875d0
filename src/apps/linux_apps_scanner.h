#pragma once

#include <QString>

#include <filesystem>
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
//   ~/.var/app/<id>; channel: the remote it came from);
// - the user's AppImages (size: the file; its desktop integration entries are leftovers;
//   channel: the update information it carries);
// - desktop applications of distribution packages: shown desktop entries of
//   /usr/local/share/applications and /usr/share/applications that a dpkg package owns,
//   one record per package (size: the package's installed size; channel: the apt archive of
//   its candidate version). Entries no package owns are left out: nothing could remove them.
// Each with its leftovers in the XDG folders, matched by the rule of LeftoverOwners; its
// running state from the processes that run one of its own files; and its last use from
// traces the scan does not change: a read of its program since it was installed, the
// desktop's list of recently used files and the latest change of its leftovers, whichever is
// latest (none: never opened). Reads only; apt-cache is the one program it runs.
class LinuxAppsScanner {
public:
    // The records of the three sources, Flatpaks first, then AppImages, then packages;
    // identifiers in `ignoredIDs` are left out. apt-cache is looked up in `toolSearchPath`;
    // when it fails, the packages have no update channel and `updateChannelsProblem` (when
    // given) says why (AptPolicy::Answer::failure), else it is emptied. A stop request ends
    // it early.
    static std::vector<InstalledApp> scan(const platform::Environment& environment, const std::set<std::string>& ignoredIDs,
                                          const RunningSet& running,
                                          const std::vector<std::filesystem::path>& toolSearchPath,
                                          std::stop_token stop = {}, std::string* updateChannelsProblem = nullptr);
};

}  // namespace ormelin::apps
