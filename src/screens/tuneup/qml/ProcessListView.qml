import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The heaviest processes of the last inspection in a table sorted by a column header
// (resident size, largest first, to begin with), each with a button that quits it after a
// confirmation. A quit that fails says why above the table.
Item {
    id: screen
    objectName: "processListView"
    property var coordinator

    TuneUpProcessListModel {
        id: processModel
        coordinator: screen.coordinator
    }

    TuneUpSectionFrame {
        anchors.fill: parent

        header: [
            RowLayout {
                Layout.fillWidth: true
                UiText { text: "Top Processes"; size: 20; weight: Font.DemiBold }
                Item { Layout.fillWidth: true }
                UiText { text: "Sorted by RSS"; size: 12; tone: "secondary" }
            },
            TuneUpMessageBanner {
                objectName: "processQuitError"
                message: processModel.quitError
                Layout.fillWidth: true
                onDismissed: processModel.dismissQuitError()
            }
        ]

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            ProcessTableHeader {
                viewModel: processModel
                Layout.fillWidth: true
            }

            ListView {
                id: table
                objectName: "processTable"
                model: processModel.rows
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                Layout.fillWidth: true
                Layout.fillHeight: true
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                delegate: ProcessTableRow {
                    width: table.width
                    onQuitRequested: processModel.requestQuit(pid)
                }
            }
        }
    }

    Connections {
        target: processModel
        function onPendingQuitChanged() {
            if (processModel.hasPendingQuit)
                quitDialog.open()
            else
                quitDialog.close()
        }
    }

    Dialog {
        id: quitDialog
        objectName: "quitDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        width: 320
        padding: 20
        onClosed: processModel.cancelQuit()

        background: Rectangle {
            radius: 12
            color: Kit.color("controlBackground")
            border.width: 1
            border.color: Kit.color("primary", 0.10)
        }

        contentItem: ColumnLayout {
            spacing: 14
            UiText {
                objectName: "quitDialogTitle"
                text: processModel.dialogTitle
                size: 15
                weight: Font.DemiBold
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            UiText {
                objectName: "quitDialogMessage"
                text: processModel.dialogMessage
                size: 12
                tone: "secondary"
            }
            RowLayout {
                spacing: 8
                Layout.fillWidth: true
                TuneUpButton {
                    objectName: "quitDialogCancel"
                    title: "Cancel"
                    prominent: false
                    tint: Kit.color("secondary")
                    buttonHeight: 28
                    onClicked: processModel.cancelQuit()
                }
                Item { Layout.fillWidth: true }
                TuneUpButton {
                    objectName: "quitDialogForce"
                    title: "Force Quit"
                    prominent: false
                    tint: Kit.color("red")
                    buttonHeight: 28
                    onClicked: processModel.confirmQuit(true)
                }
                TuneUpButton {
                    objectName: "quitDialogTerm"
                    title: "Quit (SIGTERM)"
                    buttonHeight: 28
                    onClicked: processModel.confirmQuit(false)
                }
            }
        }
    }
}
