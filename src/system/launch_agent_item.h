#pragma once

#include <QString>
#include <QStringView>

#include <filesystem>
#include <optional>

namespace ormelin::system {

// One launchd job found in a launch-agent or launch-daemon folder.
struct LaunchAgentItem {
    enum class Scope { userAgent, globalAgent, globalDaemon };

    QString label{};                      // "Label", else the file name without its last extension
    std::filesystem::path plistURL{};     // the property list as found, ".disabled" included; the id
    std::optional<QString> programPath{};   // "Program", else the first of "ProgramArguments"
    bool runAtLoad = false;
    Scope scope = Scope::userAgent;
    bool isSuspicious = false;            // the program lives outside the usual places
    bool isDisabled = false;              // the file name ends in ".disabled"

    const std::filesystem::path& id() const { return plistURL; }

    friend bool operator==(const LaunchAgentItem&, const LaunchAgentItem&) = default;

    // "userAgent", "globalAgent", "globalDaemon"; exactly these texts are accepted back.
    static QString rawValue(Scope scope);
    static std::optional<Scope> scopeFromRawValue(QStringView text);
};

}  // namespace ormelin::system
