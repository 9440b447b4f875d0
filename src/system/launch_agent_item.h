#pragma once

#include <QString>
#include <QStringView>

#include <filesystem>
#include <optional>

namespace ormelin::system {

// One launchd job found in a launch-agent or launch-daemon folder, or one systemd service
// unit found in a user-unit or system-unit folder (the Linux counterpart).
struct LaunchAgentItem {
    enum class Scope { userAgent, globalAgent, globalDaemon };
    // When a rename is noticed: agents and user units when the user's session next starts,
    // daemons and system services when the machine next starts.
    enum class ChangeTakesEffect { nextLogin, nextBoot };

    // Property list: "Label", else the file name without its last extension. Unit: the
    // unit's name ("sync.service"), the same whether it is disabled or not.
    QString label{};
    std::filesystem::path plistURL{};     // the property list or unit file as found, ".disabled" included; the id
    // Property list: "Program", else the first of "ProgramArguments". Unit: the first word
    // of ExecStart ("%h" at its start stands for the home folder in user units).
    std::optional<QString> programPath{};
    bool runAtLoad = false;               // "RunAtLoad"; for a unit, [Install] names a target (WantedBy=, RequiredBy=)
    Scope scope = Scope::userAgent;
    bool isSuspicious = false;            // the program lives outside the usual places
    bool isDisabled = false;              // the file name ends in ".disabled"
    bool isSystemdUnit = false;           // a systemd service unit rather than a launchd property list

    const std::filesystem::path& id() const { return plistURL; }
    ChangeTakesEffect changeTakesEffect() const
    {
        return scope == Scope::globalDaemon ? ChangeTakesEffect::nextBoot : ChangeTakesEffect::nextLogin;
    }

    friend bool operator==(const LaunchAgentItem&, const LaunchAgentItem&) = default;

    // "userAgent", "globalAgent", "globalDaemon"; exactly these texts are accepted back.
    static QString rawValue(Scope scope);
    static std::optional<Scope> scopeFromRawValue(QStringView text);
};

}  // namespace ormelin::system
