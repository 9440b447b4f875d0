import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The housekeeping tasks in one card, each with a "Run" button (a spinner while it runs)
// and the result of its last run.
Item {
    id: screen
    objectName: "maintenanceTasksView"
    required property MaintenanceTasksViewModel vm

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

            UiText { text: screen.vm.texts.title; textStyle: TextStyle.Figure; headingLevel: 1; Accessible.role: Accessible.Heading }
            UiText {
                text: screen.vm.texts.description
                tone: "secondary"
                wrapMode: Text.Wrap
                Layout.fillWidth: true
                Layout.bottomMargin: 4
            }

            Card {
                objectName: "maintenanceCard"
                Layout.fillWidth: true

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 0
                    Repeater {
                        id: taskRepeater
                        model: screen.vm.rows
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
                            required property bool hasStatusLine
                            required property color statusColor
                            required property string runName
                            required property string lockNote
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
                                hasStatusLine: entry.hasStatusLine
                                statusColor: entry.statusColor
                                runText: screen.vm.texts.run
                                runName: entry.runName
                                lockNote: entry.lockNote
                                onRun: screen.vm.run(entry.index)
                            }
                            Separator {
                                visible: entry.index < taskRepeater.count - 1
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
