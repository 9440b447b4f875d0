#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <stop_token>
#include <vector>

#include "platform/environment.h"
#include "platform/listed_item.h"

namespace ormelin::apps {

// Support items matched to one application, in search order, each with its measured size.
struct LeftoverSearch {
    std::vector<std::filesystem::path> paths;
    std::vector<std::int64_t> sizes;
    std::vector<platform::ListedItem> listings;  // what the listing saw of each
    std::int64_t totalBytes = 0;
    std::chrono::system_clock::time_point latestChange = {};  // the latest modification among them
};

// The top-level entries of the folders where applications keep their support files, listed
// once and matched against every application of a scan.
struct LeftoverListing {
    struct Entry {
        std::filesystem::path path;
        QString lowerName;  // the entry's name in lower case, for matching only
        platform::ListedItem listing = {};
        std::chrono::system_clock::time_point modified = {};  // when its contents last changed
    };
    std::vector<Entry> entries;  // folder order, then listing order

    // The ten Library folders of the bundles (InstalledAppsScanner::leftoverFolders()).
    static LeftoverListing library(const platform::Environment& environment);
    // The XDG folders of the other applications: configuration, data, cache and state
    // ($XDG_CONFIG_HOME, $XDG_DATA_HOME, $XDG_CACHE_HOME, ~/.local/state). Hidden entries,
    // the folders the desktop itself keeps there (Trash, applications, autostart, icons, …)
    // and Ormelin's own files are left out.
    static LeftoverListing xdg(const platform::Environment& environment);
};

// The entries the rule takes, in listing order, each measured once with itemAllocatedSize
// (through the cache when one is given). A stop request ends the search between two items,
// with what it has.
using LeftoverRule = std::function<bool(const LeftoverListing::Entry&)>;
LeftoverSearch matchLeftovers(const LeftoverListing& listing, const LeftoverRule& rule,
                              std::map<std::filesystem::path, std::int64_t>* sizeCache = nullptr,
                              std::stop_token stop = {});

// A bundle's rule: the entries whose name contains any of the keys (lower case; empty keys
// match nothing).
LeftoverSearch matchLeftovers(const LeftoverListing& listing, const std::vector<QString>& keys,
                              std::map<std::filesystem::path, std::int64_t>* sizeCache = nullptr,
                              std::stop_token stop = {});

// Characters as a reader counts them (grapheme clusters), not code units.
int perceivedLength(const QString& text);

}  // namespace ormelin::apps
