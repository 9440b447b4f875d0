import QtQuick
import QtQuick.Layouts
import Ormelin

// One maintenance task: symbol, title with its lock and time hint, what it does, the result
// of its last run (green, or red behind "Error: ") and "Run" (busy while it runs). The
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

        // While the task runs the button stays, busy, and keeps the keyboard: the next
        // task's "Run" never gets it by itself.
        UiButton {
            objectName: "maintenanceRun:" + row.kind
            Layout.rightMargin: 14
            kind: UiButton.Primary
            size: UiButton.Small
            busy: row.running
            text: row.runText
            Accessible.name: row.runName
            Accessible.description: row.lockNote
            onClicked: row.run()
        }
    }
}
