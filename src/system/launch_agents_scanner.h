#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "platform/environment.h"
#include "system/launch_agent_item.h"

namespace ormelin::system {

// Lists the launchd jobs of ~/Library/LaunchAgents, /Library/LaunchAgents and
// /Library/LaunchDaemons (disabled ones included), and the systemd services and timers of
// the user's and the system's service manager as platform::listSystemdUnits finds them, the
// system folders under the system root, and flags those whose program lives outside the
// usual places. Suspicious items come first, then by lower-cased label. Never fails: missing
// or unreadable folders and files are passed over.
class LaunchAgentsScanner {
public:
    using Output = std::vector<LaunchAgentItem>;

    explicit LaunchAgentsScanner(QString stage = QStringLiteral("Launch Agents")) : stage_(std::move(stage)) {}
    QString stage() const { return stage_; }

    std::vector<LaunchAgentItem> scan(const platform::Environment& environment);

    // True when the program path is absent or empty, or does not begin with one of the
    // trusted prefixes: /Applications/, /System/, /usr/, /Library/Apple/,
    // /Library/Developer/, supportPath + "/" or one of moreTrustedPrefixes. The test is a
    // literal prefix comparison.
    static bool isSuspiciousPath(const std::optional<QString>& programPath, const QString& supportPath,
                                 const QStringList& moreTrustedPrefixes = {});
    // The folders Linux keeps programs in, trusted for systemd units besides the prefixes
    // above: /usr/, /opt/, /snap/, /var/lib/flatpak/, /bin/, /sbin/, /lib/ and
    // home + "/.local/bin/".
    static QStringList linuxProgramFolders(const QString& home);

private:
    QString stage_;
};

}  // namespace ormelin::system
