import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// Asks before a clean that needs the user's word: what will happen, what it takes line by
// line, and the button that goes ahead. Open while its prompt is pending.
Dialog {
    id: dialog
    objectName: "cleanConfirmDialog"
    required property var prompt

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 420
    modal: true
    closePolicy: Popup.CloseOnEscape
    padding: 24
    visible: prompt.pending
    onRejected: prompt.cancel()

    background: Rectangle {
        radius: 14
        color: Kit.color("controlBackground")
        border.width: 1
        border.color: Kit.color("primary", 0.08)
    }
    header: Item {}

    contentItem: ColumnLayout {
        objectName: "cleanConfirmContent"
        spacing: 12

        UiText {
            objectName: "cleanConfirmTitle"
            text: dialog.prompt.title
            size: 17
            weight: Font.Bold
        }
        UiText {
            text: dialog.prompt.message
            size: 13
            tone: "secondary"
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: lines.implicitHeight + 16
            radius: 8
            color: Kit.color("primary", 0.04)
            ColumnLayout {
                id: lines
                anchors.fill: parent
                anchors.margins: 8
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 6
                Repeater {
                    model: dialog.prompt.lines
                    delegate: RowLayout {
                        required property var modelData
                        required property int index
                        readonly property bool last: index === dialog.prompt.lines.length - 1
                        objectName: "confirmLine:" + modelData.label
                        Layout.fillWidth: true
                        UiText {
                            text: modelData.label
                            size: 13
                            weight: parent.last ? Font.DemiBold : Font.Normal
                            Layout.fillWidth: true
                        }
                        UiText {
                            text: modelData.value
                            size: 13
                            weight: parent.last ? Font.DemiBold : Font.Medium
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.topMargin: 4
            spacing: 10
            Item { Layout.fillWidth: true }
            CleanupDialogButton {
                objectName: "cleanConfirmCancel"
                title: "Cancel"
                onClicked: dialog.prompt.cancel()
            }
            CleanupDialogButton {
                objectName: "cleanConfirmProceed"
                title: dialog.prompt.confirmTitle
                fill: dialog.prompt.destructive ? Kit.color("red") : Kit.color("accent")
                onClicked: dialog.prompt.confirm()
            }
        }
    }
}
