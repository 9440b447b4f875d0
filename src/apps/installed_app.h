#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/listed_item.h"

namespace ormelin::apps {

// One application bundle together with the support files it has left in the user's
// Library. Built whole by InstalledAppsScanner and never changed afterwards.
struct InstalledApp {
    // The bundle identifier when the bundle declares one, else the bundle's path (bytes).
    std::string id;
    std::filesystem::path bundleURL;
    QString name;
    std::optional<std::string> bundleIdentifier;
    std::optional<QString> version;       // CFBundleVersion
    std::optional<QString> shortVersion;  // CFBundleShortVersionString
    bool isAppStore = false;              // holds Contents/_MASReceipt
    bool isSystem = false;                // lies below /System/
    bool isRunning = false;               // was running when the record was built
    std::optional<std::chrono::system_clock::time_point> lastOpened;
    std::int64_t bundleSizeBytes = 0;
    std::int64_t leftoverSizeBytes = 0;   // sum of leftoverSizes
    std::vector<std::filesystem::path> leftoverPaths;  // in search order
    std::vector<std::int64_t> leftoverSizes;           // one per leftoverPaths entry, same order
    bool hasSparkleFeed = false;          // true exactly when sparkleFeedURL is present
    std::optional<QString> sparkleFeedURL;
    // What the scan saw of the bundle and of each leftover (same order as leftoverPaths):
    // an uninstall moves these very items or leaves them. Empty for a record made by hand.
    platform::ListedItem bundleListing = {};
    std::vector<platform::ListedItem> leftoverListings = {};

    bool operator==(const InstalledApp&) const = default;
};

std::size_t hashValue(const InstalledApp& app);

}  // namespace ormelin::apps

template <>
struct std::hash<ormelin::apps::InstalledApp> {
    std::size_t operator()(const ormelin::apps::InstalledApp& app) const { return ormelin::apps::hashValue(app); }
};
