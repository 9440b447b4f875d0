#pragma once

#include <QString>
#include <QStringView>

#include <filesystem>
#include <optional>

namespace ormelin::system {

// Something that starts when the user logs in: this application itself, or one of the
// user's launch agents that asks to run at load.
struct LoginItem {
    enum class Kind { app, launchAgent, helper, daemon };

    QString id{};   // the application's bundle identifier, or the agent's label
    QString name{};  // the text shown
    Kind kind = Kind::app;
    bool isEnabled = false;
    std::optional<std::filesystem::path> source{};  // the application folder or the agent's file

    friend bool operator==(const LoginItem&, const LoginItem&) = default;

    // "app", "launchAgent", "helper", "daemon"; exactly these texts are accepted back.
    static QString rawValue(Kind kind);
    static std::optional<Kind> kindFromRawValue(QStringView text);
};

}  // namespace ormelin::system
