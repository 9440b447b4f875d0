#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>
#include <string>

#include "apps/installed_app.h"

namespace ormelin::apps {

// How an application updates itself: a bundle by its own feed or its store; a Linux
// application through its system's channel (an apt archive, a Flatpak remote, an AppImage's
// update information).
enum class UpdateSource { sparkle, mas, unknown, package, flatpak, appImage };

// "Sparkle", "App Store", "Manual", "Package", "Flatpak", "AppImage".
QString rawValue(UpdateSource source);
// Only an exact (case-sensitive) raw value gives a source.
std::optional<UpdateSource> updateSourceFromRawValue(const QString& text);

// One row of the updater list.
struct AppUpdate {
    std::string id;  // the id of app
    InstalledApp app;
    QString currentVersion;  // shortVersion, else version, else "—"
    std::optional<QString> availableVersion;
    UpdateSource updateSource = UpdateSource::unknown;

    bool operator==(const AppUpdate&) const = default;

    // The row for an application: its channel's kind when it has an update channel; else mas
    // when it came from the App Store, else sparkle.
    static AppUpdate forApp(const InstalledApp& app);
    // Whether the application has a row: it declares an update feed or has a channel.
    static bool hasRow(const InstalledApp& app) { return app.hasSparkleFeed || app.updateChannel.has_value(); }
};

std::size_t hashValue(const AppUpdate& update);

}  // namespace ormelin::apps

template <>
struct std::hash<ormelin::apps::UpdateSource> {
    std::size_t operator()(ormelin::apps::UpdateSource s) const { return qHash(ormelin::apps::rawValue(s)); }
};

template <>
struct std::hash<ormelin::apps::AppUpdate> {
    std::size_t operator()(const ormelin::apps::AppUpdate& u) const { return ormelin::apps::hashValue(u); }
};
