import QtQuick
import QtQuick.Layouts
import Ormelin

// One maintenance task: symbol, title with its lock and time hint, what it does, the result
// of its last run (green, or red behind "Error: ") and "Run" (a spinner while it runs). The
// lock says what it means (`lockNote`) on hover and to a screen reader, which hears it with
// the task's "Run" button too.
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
    property bool hasStatusLine
    property color statusColor
    property string runText
    property string runName
    property string lockNote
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
                UiText { text: row.title; textStyle: TextStyle.Subtitle; weight: Font.DemiBold }
                SymbolIcon {
                    objectName: "maintenanceLock:" + row.kind
                    visible: row.locked
                    symbol: "lock.fill"
                    size: 10
                    color: Kit.color("secondary")
                    Accessible.ignored: false
                    Accessible.role: Accessible.Graphic
                    Accessible.name: row.lockNote
                    HoverHandler { id: lockHover; margin: 4 }
                    UiToolTip {
                        objectName: "maintenanceLockTip:" + row.kind
                        visible: lockHover.hovered
                        text: row.lockNote
                    }
                }
                UiText { text: row.timeHint; textStyle: TextStyle.Caption; tone: "tertiary" }
            }
            UiText { text: row.details; textStyle: TextStyle.Footnote; tone: "secondary"; wrapMode: Text.Wrap; Layout.fillWidth: true }
            UiText {
                objectName: "maintenanceStatus:" + row.kind
                visible: row.hasStatusLine
                text: row.statusLine
                textStyle: TextStyle.Caption
                color: row.statusColor
                wrapMode: Text.Wrap
                Layout.fillWidth: true
                Layout.topMargin: 2
            }
        }

        Item {
            Layout.rightMargin: 14
            Layout.preferredWidth: runButton.implicitWidth
            Layout.preferredHeight: runButton.implicitHeight
            Spinner {
                objectName: "maintenanceSpinner:" + row.kind
                visible: row.running
                anchors.centerIn: parent
                size: 16
            }
            UiButton {
                id: runButton
                objectName: "maintenanceRun:" + row.kind
                visible: !row.running
                kind: UiButton.Primary
                size: UiButton.Small
                text: row.runText
                Accessible.name: row.runName
                Accessible.description: row.lockNote
                onClicked: row.run()
            }
        }
    }
}
