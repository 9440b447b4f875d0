import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// One maintenance task: symbol, title with its lock and time hint, what it does, the result
// of its last run (green, or red behind "Error: ") and "Run" (a spinner while it runs).
Item {
    id: row
    property string kind
    property string symbol
    property string title
    property string timeHint
    property string details
    property bool locked
    property bool running
    property string statusLine
    property color statusColor
    signal run()

    objectName: "maintenanceRow:" + kind
    implicitHeight: Math.max(60, content.implicitHeight + 12)

    RowLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 16

        Item {
            Layout.leftMargin: 12
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            SymbolIcon { anchors.centerIn: parent; symbol: row.symbol; size: 22; color: Kit.color("accent") }
        }

        ColumnLayout {
            spacing: 3
            Layout.fillWidth: true
            RowLayout {
                spacing: 6
                UiText { text: row.title; size: 14; weight: Font.DemiBold }
                SymbolIcon {
                    objectName: "maintenanceLock:" + row.kind
                    visible: row.locked
                    symbol: "lock.fill"
                    size: 10
                    color: Kit.color("secondary")
                }
                UiText { text: row.timeHint; size: 11; tone: "tertiary" }
            }
            UiText { text: row.details; size: 12; tone: "secondary"; wrapMode: Text.Wrap; Layout.fillWidth: true }
            UiText {
                objectName: "maintenanceStatus:" + row.kind
                visible: row.statusLine.length > 0
                text: row.statusLine
                size: 11
                color: row.statusColor
                wrapMode: Text.Wrap
                Layout.fillWidth: true
                Layout.topMargin: 2
            }
        }

        Item {
            Layout.rightMargin: 14
            Layout.preferredWidth: runButton.implicitWidth
            Layout.preferredHeight: 26
            BusyIndicator {
                objectName: "maintenanceSpinner:" + row.kind
                visible: row.running
                running: row.running
                anchors.centerIn: parent
                width: 20
                height: 20
            }
            TuneUpButton {
                id: runButton
                objectName: "maintenanceRun:" + row.kind
                visible: !row.running
                anchors.fill: parent
                title: "Run"
                fontSize: 12
                sidePadding: 16
                buttonHeight: 26
                onClicked: row.run()
            }
        }
    }
}
