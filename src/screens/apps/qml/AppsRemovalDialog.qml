import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// Asks before an uninstall or a move to the Trash: what goes, each with its size, and how
// many of the selected the list's filter or search hides.
Popup {
    id: dialog
    objectName: "appsRemovalDialog"
    required property var prompt

    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    onClosed: if (prompt && prompt.pending) prompt.cancel()

    Connections {
        target: dialog.prompt
        function onPromptChanged() {
            if (dialog.prompt.pending)
                dialog.open()
            else
                dialog.close()
        }
    }
    anchors.centerIn: parent
    width: Math.min(520, parent ? parent.width - 80 : 520)
    padding: 20

    background: Rectangle {
        radius: 12
        color: Kit.color("controlBackground")
        border.width: 1
        border.color: Kit.color("primary", 0.1)
    }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.25) }

    contentItem: ColumnLayout {
        spacing: 12

        UiText {
            Layout.fillWidth: true
            text: dialog.prompt ? dialog.prompt.title : ""
            size: 16
            weight: Font.Bold
            wrapMode: Text.Wrap
        }
        UiText {
            Layout.fillWidth: true
            text: dialog.prompt ? dialog.prompt.message : ""
            size: 12
            tone: "secondary"
            wrapMode: Text.Wrap
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(240, lineList.contentHeight + 16)
            radius: 8
            color: Kit.color("secondary", 0.06)

            ListView {
                id: lineList
                anchors.fill: parent
                anchors.margins: 8
                clip: true
                model: dialog.prompt ? dialog.prompt.lines : []
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: lineList.contentHeight > lineList.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
                delegate: RowLayout {
                    required property var modelData
                    objectName: "appsRemovalLine:" + modelData.name
                    width: ListView.view.width - 12
                    spacing: 8
                    UiText {
                        Layout.fillWidth: true
                        Layout.leftMargin: modelData.isItem ? 16 : 0
                        text: modelData.name
                        size: modelData.isItem ? 11 : 12
                        weight: modelData.isItem ? Font.Normal : Font.DemiBold
                        tone: modelData.isItem ? "secondary" : "primary"
                        elide: Text.ElideMiddle
                    }
                    UiText { text: modelData.sizeText; size: 11; weight: Font.Medium; tone: "secondary" }
                }
            }
        }

        UiText {
            objectName: "appsRemovalHidden"
            visible: text.length > 0
            Layout.fillWidth: true
            text: dialog.prompt ? dialog.prompt.hiddenText : ""
            size: 12
            weight: Font.Medium
            tone: "orange"
            wrapMode: Text.Wrap
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 8
            Item { Layout.fillWidth: true }
            AppsButton {
                objectName: "appsRemovalCancel"
                title: "Cancel"
                onClicked: dialog.prompt.cancel()
            }
            AppsButton {
                objectName: "appsRemovalConfirm"
                title: dialog.prompt ? dialog.prompt.confirmTitle : ""
                prominent: true
                destructive: true
                enabled: dialog.prompt ? !dialog.prompt.busy : false
                onClicked: dialog.prompt.confirm()
            }
        }
    }
}
