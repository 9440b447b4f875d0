#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/child_process_runner.h"
#include "platform/dpkg_database.h"
#include "platform/simulated_removal.h"

namespace ormelin::platform {

// The administrator helper's check before it removes packages, run as root: the removal of
// exactly the confirmed packages goes ahead only when
//   - dpkg lists each of them as installed, and none is a package the system needs
//     (essential, protected, or of priority required or important), and
//   - apt-get's simulation of that very command line (aptGetRemovalArguments) removes
//     exactly those packages and installs, upgrades or configures nothing.
// Otherwise nothing is removed, and the refusal says why.
struct PackageRemovalCheck {
    std::filesystem::path dpkgQuery;
    std::filesystem::path aptGet;
    std::vector<std::string> packages;  // the confirmed set, as apt-get names them

    // Asks dpkg-query and apt-get through `runner`; a sentence saying why the removal must
    // not go ahead, or nullopt when it may.
    std::optional<std::string> refusal(const ChildProcessRunner& runner) const;

    // `dpkg-query -W -f=<one line a package> -- PACKAGE…`: name, architecture, status,
    // Essential, Protected and Priority, separated by tabs.
    static std::vector<std::string> dpkgQueryArguments(const std::vector<std::string>& packages);
    // The packages of that output. A line that is not exactly such a record (a message of
    // dpkg-query's, a line cut short) is passed over, so its package counts as unknown.
    static std::vector<DpkgPackage> parseDpkgQuery(std::string_view output);

    // The two decisions, from what dpkg and apt-get said.
    static std::optional<std::string> refusalOfRecords(const std::vector<std::string>& confirmed,
                                                       const std::vector<DpkgPackage>& records);
    static std::optional<std::string> refusalOfSimulation(const std::vector<std::string>& confirmed,
                                                          const SimulatedRemoval& simulation);
};

}  // namespace ormelin::platform
