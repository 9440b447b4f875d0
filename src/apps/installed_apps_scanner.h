#pragma once

#include <QCollator>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "apps/installed_app.h"
#include "apps/leftover_listing.h"
#include "platform/child_process_runner.h"
#include "platform/environment.h"

namespace ormelin::apps {

// Takes the inventory of the installed applications: the bundles in /Applications,
// /Applications/Utilities and ~/Applications with name, versions, origin, update feed, size,
// last use, running state and the support files each has left in the user's Library; and
// the applications Linux keeps otherwise (LinuxAppsScanner). Reads only; keeps nothing
// between scans, and leaves the access times it reads last use from as they were.

class InstalledAppsScanner {
public:
    static constexpr int minimumMatchLength = 4;  // shortest identifier tail or name used

    // apt-cache, which names the packages' update channels, is looked up in `toolSearchPath`.
    explicit InstalledAppsScanner(std::set<std::string> ignoredBundleIDs = {},
                                  std::vector<std::filesystem::path> toolSearchPath =
                                      platform::ChildProcessRunner::systemSearchPath());

    const std::set<std::string>& ignoredBundleIDs() const { return ignoredBundleIDs_; }

    // What a scan found, and what it could not find out.
    struct Inventory {
        std::vector<InstalledApp> apps;
        // Why the update channels of the system's packages are unknown (apt-cache failed:
        // "apt-cache policy failed with status 100: E: …"); empty when they were read or
        // there was none to read.
        std::string updateChannelsProblem;
    };

    // Every application found, sorted by name the way file browsers sort names (digit runs
    // by value, case ignored). Never fails; a stop request ends it early with what it has.
    Inventory takeInventory(const platform::Environment& environment, std::stop_token stop = {}) const;
    // takeInventory's applications.
    std::vector<InstalledApp> scan(const platform::Environment& environment, std::stop_token stop = {}) const
    {
        return takeInventory(environment, std::move(stop)).apps;
    }

    // The application folders that exist, in search order.
    static std::vector<std::filesystem::path> searchRoots(const platform::Environment& environment);
    // The "*.app" entries directly inside a folder (hidden ones skipped), in listing order.
    static std::vector<std::filesystem::path> listApps(const std::filesystem::path& folder);

    // One record, or nothing when the bundle is not a folder or its identifier is ignored.
    std::optional<InstalledApp> makeApp(const platform::Environment& environment, const std::filesystem::path& bundle,
                                        const std::set<std::string>& runningBundleIDs) const;

    // The support items matched to an application by identifier, identifier tail or name.
    static LeftoverSearch findLeftovers(const platform::Environment& environment, const std::string& bundleIdentifier,
                                        const QString& name);
    // A stop request ends the search between two items, with what it has.
    static LeftoverSearch findLeftovers(const LeftoverListing& listing, const std::string& bundleIdentifier,
                                        const QString& name, std::map<std::filesystem::path, std::int64_t>* sizeCache = nullptr,
                                        std::stop_token stop = {});

    // The leftover folders below the home folder, in search order.
    static const std::vector<std::string>& leftoverFolders();

private:
    std::optional<InstalledApp> makeApp(const platform::Environment& environment, const std::filesystem::path& bundle,
                                        const std::set<std::string>& runningBundleIDs, const LeftoverListing& listing,
                                        std::map<std::filesystem::path, std::int64_t>& sizeCache,
                                        std::stop_token stop = {}) const;

    std::set<std::string> ignoredBundleIDs_;
    std::vector<std::filesystem::path> toolSearchPath_;
};

// Orders names the way file browsers do, in the user's first preferred language:
// case-insensitive, digit runs compared by value ("Example 2" before "Example 10").
// Without a usable language, English rules apply.
QCollator nameCollator(const std::vector<std::string>& preferredLanguages);

}  // namespace ormelin::apps
