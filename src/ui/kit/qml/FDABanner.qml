import QtQuick
import Ormelin

// The warning shown while the mail folder cannot be read.
Banner {
    id: root
    signal openSettings()

    tone: Banner.Warning
    title: "Grant Full Disk Access for a complete scan"
    message: "Without it, Mail attachments and some system caches won't be found."
    actionText: "Open Settings"
    onActionTriggered: root.openSettings()
}
