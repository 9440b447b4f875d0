#pragma once

#include <QString>
#include <QStringView>

#include <filesystem>
#include <optional>

namespace ormelin::system {

// One launchd job found in a launch-agent or launch-daemon folder, or one systemd service
// or timer of the user's or the system's service manager (the Linux counterpart).
struct LaunchAgentItem {
    // Units: userAgent for the user's manager when its file or a link enabling it lies in the
    // user's own configuration folder, globalAgent for the other units of the user's
    // manager, globalDaemon for the system's.
    enum class Scope { userAgent, globalAgent, globalDaemon };
    // When a switch is noticed: agents and user units when the user's session next starts,
    // daemons and system units when the machine next starts.
    enum class ChangeTakesEffect { nextLogin, nextBoot };

    // Property list: "Label", else the file name without its last extension. Unit: the
    // unit's name ("sync.service", "getty@tty1.service").
    QString label{};
    // The property list as found, ".disabled" included; the unit file the manager loads (the
    // template's for an instance, the link to /dev/null for a masked unit).
    std::filesystem::path plistURL{};
    // Property list: "Program", else the first of "ProgramArguments". Unit: the first word
    // of ExecStart ("%h" at its start stands for the home folder in user units); for a timer,
    // that of the unit it starts.
    std::optional<QString> programPath{};
    bool runAtLoad = false;               // "RunAtLoad"; for a unit, [Install] names a target (WantedBy=, RequiredBy=)
    Scope scope = Scope::userAgent;
    bool isSuspicious = false;            // the program lives outside the usual places
    // Property list: the file name ends in ".disabled". Unit: no link enables it.
    bool isDisabled = false;
    bool isSystemdUnit = false;           // a systemd unit rather than a launchd property list
    bool isMasked = false;                // a unit linked to /dev/null: it cannot be started or switched
    bool isStatic = false;                // a unit whose [Install] gives `systemctl enable` nothing to link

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
