import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The housekeeping tasks in one card, each with a "Run" button (a spinner while it runs)
// and the result of its last run.
Item {
    id: screen
    objectName: "maintenanceTasksView"
    property var coordinator

    TuneUpMaintenanceModel {
        id: tasksModel
        coordinator: screen.coordinator
    }

    Flickable {
        id: scroll
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 24 + 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: column
            x: 32
            y: 24
            width: scroll.width - 64
            spacing: 16

            UiText { text: "Maintenance Tasks"; size: 28; weight: Font.Bold }
            UiText {
                text: tasksModel.description
                size: 13
                tone: "secondary"
                wrapMode: Text.Wrap
                Layout.fillWidth: true
                Layout.bottomMargin: 4
            }

            TuneUpCard {
                objectName: "maintenanceCard"
                outlined: false
                radius: 12
                Layout.fillWidth: true
                implicitHeight: rows.implicitHeight

                ColumnLayout {
                    id: rows
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 0
                    Repeater {
                        id: taskRepeater
                        model: tasksModel.rows
                        delegate: ColumnLayout {
                            id: entry
                            required property int index
                            required property string kind
                            required property string symbol
                            required property string title
                            required property string timeHint
                            required property string details
                            required property bool locked
                            required property bool running
                            required property string statusLine
                            required property color statusColor
                            spacing: 0
                            Layout.fillWidth: true

                            MaintenanceTaskRow {
                                Layout.fillWidth: true
                                kind: entry.kind
                                symbol: entry.symbol
                                title: entry.title
                                timeHint: entry.timeHint
                                details: entry.details
                                locked: entry.locked
                                running: entry.running
                                statusLine: entry.statusLine
                                statusColor: entry.statusColor
                                onRun: tasksModel.run(entry.index)
                            }
                            Rectangle {
                                visible: entry.index < taskRepeater.count - 1
                                color: Kit.color("separator")
                                Layout.preferredHeight: 1
                                Layout.fillWidth: true
                                Layout.leftMargin: 64
                            }
                        }
                    }
                }
            }

            Item { Layout.preferredHeight: 16 }
        }
    }
}
