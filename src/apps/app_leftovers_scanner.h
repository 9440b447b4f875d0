#pragma once

#include <QString>

#include <cstdint>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "apps/orphan_leftover.h"
#include "platform/environment.h"

namespace ormelin::apps {

// Finds the support items in the user's Library named after an application identifier that
// no installed application carries. Looks only at the top-level entries of eight Library
// folders and of the Flatpak data folder (~/.var/app); never lists Apple's items, Ormelin's
// own, or an item whose name anything installed names (a package, a desktop entry of the
// system, an app of a Flatpak installation: LeftoverOwners). Reads only; keeps nothing.
class AppLeftoversScanner {
public:
    struct SearchFolder {
        const char* relativePath;  // below the home folder
        const char* category;      // label of the results found there
    };

    static constexpr std::int64_t minimumSizeBytes = 100'000;

    static const std::vector<SearchFolder>& searchFolders();

    // Orphans of at least minimumSizeBytes, largest first (equal sizes in the order found).
    // knownBundleIDs are compared without regard to letter case. A stop request ends the
    // scan early with what it has.
    std::vector<OrphanLeftover> scan(const platform::Environment& environment,
                                     const std::set<std::string>& knownBundleIDs, std::stop_token stop = {}) const;

    // The identifier an entry's name suggests: the name without ".plist" and then
    // ".savedState" when what remains has a dot, else the whole name.
    static std::string candidateIdentifier(const std::string& name);
};

}  // namespace ormelin::apps
