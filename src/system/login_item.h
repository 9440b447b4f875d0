#pragma once

#include <QString>
#include <QStringView>

#include <filesystem>
#include <optional>

namespace ormelin::system {

// Something that starts when the user logs in: this application itself, one of the user's
// launch agents that asks to run at load, or an XDG autostart entry of the desktop session.
struct LoginItem {
    enum class Kind { app, launchAgent, helper, daemon };

    QString id{};   // the application's bundle identifier, the agent's label, or the autostart entry's file name without ".desktop"
    QString name{};  // the text shown
    Kind kind = Kind::app;  // autostart entries are applications
    bool isEnabled = false;
    std::optional<std::filesystem::path> source{};  // the application folder, the agent's file or the autostart entry that decides
    // An XDG autostart entry, switched by Hidden=true in the user's entry of the same file
    // name (the change takes effect at the next login).
    bool isAutostartEntry = false;
    std::optional<QString> command{};  // an autostart entry's Exec command line

    friend bool operator==(const LoginItem&, const LoginItem&) = default;

    // "app", "launchAgent", "helper", "daemon"; exactly these texts are accepted back.
    static QString rawValue(Kind kind);
    static std::optional<Kind> kindFromRawValue(QStringView text);
};

}  // namespace ormelin::system
