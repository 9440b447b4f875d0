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

// How an application came onto the system, which says how it is removed.
enum class AppKind {
    bundle,    // an application bundle (Name.app): moved to the Trash
    appImage,  // an AppImage file: moved to the Trash
    flatpak,   // a Flatpak application: removed by flatpak
    package,   // a distribution package's desktop application: removed by the package manager
};

// Where a Linux application's updates come from, as its system records it: the apt archive
// of its package's candidate version, the Flatpak remote it was installed from, or the
// update information an AppImage carries. Nothing is fetched or compared.
struct UpdateChannel {
    enum class Kind { aptArchive, flatpakRemote, appImageFeed };
    Kind kind = Kind::aptArchive;
    QString origin;                  // where, for "via …": "deb.debian.org/debian bookworm/main", "flathub"
    std::optional<QString> address;  // what its row opens: "appstream:<component id>", or the feed's web page

    bool operator==(const UpdateChannel&) const = default;
};

// One application together with the support files it has left in the user's folders.
// Built whole by InstalledAppsScanner and never changed afterwards.
struct InstalledApp {
    // The bundle identifier when the bundle declares one, else the bundle's path (bytes).
    std::string id;
    // Where the application lies: the bundle, the AppImage file, the Flatpak's folder of
    // deployments, or the package's desktop entry.
    std::filesystem::path bundleURL;
    QString name;
    // CFBundleIdentifier; a Flatpak's application id; a package application's desktop file id.
    std::optional<std::string> bundleIdentifier;
    std::optional<QString> version;       // CFBundleVersion; a package's whole version ("1:43.0.1-2")
    std::optional<QString> shortVersion;  // CFBundleShortVersionString; a Flatpak's, a package's upstream version
    bool isAppStore = false;              // holds Contents/_MASReceipt; a Flatpak from a remote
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

    AppKind kind = AppKind::bundle;
    bool isSystemInstallation = false;                // a Flatpak of the system installation
    std::optional<std::string> packageName;           // the dpkg package ("vim", "foo:amd64")
    std::optional<std::filesystem::path> executable;  // the program its processes run
    std::optional<std::filesystem::path> iconFile;    // a picture file of its icon
    std::optional<UpdateChannel> updateChannel;       // a Linux application's channel, when known

    // Removing it is a move of bundleURL to the Trash (so it can be put back).
    bool movesToTrash() const { return kind == AppKind::bundle || kind == AppKind::appImage; }

    bool operator==(const InstalledApp&) const = default;
};

std::size_t hashValue(const InstalledApp& app);

}  // namespace ormelin::apps

template <>
struct std::hash<ormelin::apps::InstalledApp> {
    std::size_t operator()(const ormelin::apps::InstalledApp& app) const { return ormelin::apps::hashValue(app); }
};
