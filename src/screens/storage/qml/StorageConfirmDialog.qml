import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The question asked before a move to the Trash: what moves (count and size) and two
// buttons. Shown while `asking` holds; Escape or "Cancel" dismisses it.
Popup {
    id: dialog
    property string namePrefix
    property bool asking: false
    property string heading
    property string body
    signal confirmed()
    signal dismissed()

    property bool answered: false
    onAskingChanged: {
        if (asking) {
            answered = false
            open()
        } else if (visible) {
            answered = true
            close()
        }
    }
    onClosed: {
        if (!answered)
            dismissed()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 400
    modal: true
    focus: true
    padding: 22
    closePolicy: Popup.CloseOnEscape

    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.3) }
    background: Rectangle {
        radius: 12
        color: Kit.color("controlBackground")
        border.width: 1
        border.color: Kit.color("primary", 0.1)
    }

    contentItem: ColumnLayout {
        objectName: dialog.namePrefix + "ConfirmDialog"
        spacing: 10

        RowLayout {
            spacing: 10
            SymbolIcon { symbol: "trash.fill"; size: 18; color: Kit.color("accent") }
            UiText {
                Layout.fillWidth: true
                text: dialog.heading
                size: 15
                weight: Font.Bold
                wrapMode: Text.Wrap
            }
        }
        UiText {
            Layout.fillWidth: true
            text: dialog.body
            size: 13
            tone: "secondary"
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.topMargin: 8
            Layout.fillWidth: true
            spacing: 10
            Item { Layout.fillWidth: true }
            StorageButton {
                objectName: dialog.namePrefix + "ConfirmCancel"
                text: "Cancel"
                onClicked: {
                    dialog.answered = false
                    dialog.close()
                }
            }
            StorageButton {
                objectName: dialog.namePrefix + "ConfirmMove"
                look: "prominent"
                text: "Move to Trash"
                onClicked: {
                    dialog.answered = true
                    dialog.close()
                    dialog.confirmed()
                }
            }
        }
    }
}
