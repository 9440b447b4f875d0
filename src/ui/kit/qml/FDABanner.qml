import QtQuick
import QtQuick.Layouts
import Ormelin

// The warning shown while the mail folder cannot be read.
Rectangle {
    id: root
    signal openSettings()

    implicitHeight: row.implicitHeight + 24
    radius: 16
    color: Kit.color("Warning", 0.14)
    border.width: 1
    border.color: Kit.color("Warning")

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 12

        SymbolIcon { symbol: "exclamationmark.triangle.fill"; size: 18; color: Kit.color("Warning") }
        ColumnLayout {
            spacing: 2
            UiText { text: "Grant Full Disk Access for a complete scan"; size: 13; weight: Font.DemiBold; tone: "TextPrimary" }
            UiText { text: "Without it, Mail attachments and some system caches won't be found."; size: 12; tone: "TextSecondary" }
        }
        Item { Layout.fillWidth: true }
        Rectangle {
            implicitWidth: openLabel.implicitWidth + 28
            implicitHeight: openLabel.implicitHeight + 12
            radius: height / 2
            color: Kit.color("Warning", 0.18)
            UiText { id: openLabel; anchors.centerIn: parent; text: "Open Settings"; size: 12; weight: Font.DemiBold; tone: "Warning" }
            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: root.openSettings() }
        }
    }
}
