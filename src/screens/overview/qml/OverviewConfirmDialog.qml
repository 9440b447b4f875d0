import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// Asks before an overview screen acts: the prompt's title, message and lines, "Cancel" and
// the button that goes ahead (red when something is deleted for good). Open while its
// prompt is pending.
Dialog {
    id: dialog
    objectName: "overviewConfirmPopup"
    required property var prompt

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 440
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
        objectName: "overviewConfirmDialog"
        spacing: 12

        UiText {
            objectName: "overviewConfirmTitle"
            text: dialog.prompt.title
            size: 17
            weight: Font.Bold
            Layout.fillWidth: true
            wrapMode: Text.Wrap
        }
        UiText {
            objectName: "overviewConfirmMessage"
            text: dialog.prompt.message
            size: 13
            tone: "secondary"
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }

        Rectangle {
            visible: dialog.prompt.lines.length > 0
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
                        objectName: "overviewConfirmLine:" + modelData.label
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
            OverviewCapsuleButton {
                objectName: "overviewConfirmCancel"
                title: "Cancel"
                fontSize: 13
                sidePadding: 16
                buttonHeight: 30
                fill: Kit.color("primary", 0.08)
                onClicked: dialog.prompt.cancel()
            }
            OverviewCapsuleButton {
                objectName: "overviewConfirmProceed"
                title: dialog.prompt.confirmTitle
                enabled: dialog.prompt.confirmEnabled
                fontSize: 13
                sidePadding: 16
                buttonHeight: 30
                fill: dialog.prompt.destructive ? Kit.color("red") : Kit.color("accent")
                textColor: "white"
                onClicked: dialog.prompt.confirm()
            }
        }
    }
}
