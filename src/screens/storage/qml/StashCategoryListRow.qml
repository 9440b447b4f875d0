import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// One Stash category on the home page: its tile, title, blurb and a "Scan" capsule; the
// whole row is one button.
AbstractButton {
    id: row
    property string title
    property string symbol
    property color tint
    property string blurb

    implicitHeight: content.implicitHeight + 24
    opacity: down ? 0.8 : 1
    background: Item {}

    contentItem: Item {
        RowLayout {
            id: content
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.topMargin: 12
            anchors.bottomMargin: 12
            spacing: 14

            Rectangle {
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                radius: 11
                color: Qt.rgba(row.tint.r, row.tint.g, row.tint.b, 0.15)
                SymbolIcon { anchors.centerIn: parent; symbol: row.symbol; size: 20; color: row.tint }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                UiText { text: row.title; size: 14; weight: Font.DemiBold }
                UiText {
                    Layout.fillWidth: true
                    text: row.blurb
                    size: 12
                    tone: "secondary"
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Rectangle {
                implicitWidth: scanLabel.implicitWidth + 28
                implicitHeight: scanLabel.implicitHeight + 12
                radius: height / 2
                color: Kit.color("secondary", 0.12)
                UiText { id: scanLabel; anchors.centerIn: parent; text: "Scan"; size: 12; weight: Font.DemiBold }
            }
        }
    }
}
