import QtQuick
import QtQuick.Layouts
import Ormelin

// One message of the conversation: the user's bubble at the trailing edge, the advisor's
// answer with its symbol, or the chip of a context that joined the conversation.
Item {
    id: row
    required property string role
    required property string displayText

    implicitHeight: role === "user" ? userBubble.height : (role === "assistant" ? answer.implicitHeight : chip.height)
    height: implicitHeight

    Rectangle {
        id: userBubble
        visible: row.role === "user"
        anchors.right: parent.right
        width: Math.min(row.width - 40, userText.implicitWidth + 24)
        height: userText.implicitHeight + 16
        radius: 12
        color: Kit.color("accent")
        TextEdit {
            id: userText
            x: 12
            y: 8
            width: Math.min(implicitWidth, row.width - 40 - 24)
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            text: row.role === "user" ? row.displayText : ""
            font.family: Kit.uiFont
            font.pixelSize: 13
            color: "white"
            selectionColor: Qt.rgba(1, 1, 1, 0.35)
        }
    }

    RowLayout {
        id: answer
        visible: row.role === "assistant"
        width: row.width
        spacing: 8
        SymbolIcon {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 2
            symbol: "sparkles"
            size: 11
            color: Kit.color("accent")
        }
        TextEdit {
            Layout.fillWidth: true
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            text: row.role === "assistant" ? row.displayText : ""
            font.family: Kit.uiFont
            font.pixelSize: 13
            color: Kit.color("primary")
        }
    }

    Rectangle {
        id: chip
        visible: row.role === "system"
        width: Math.min(row.width, chipRow.implicitWidth + 20)
        height: chipRow.implicitHeight + 10
        radius: height / 2
        color: Kit.color("secondary", 0.12)
        RowLayout {
            id: chipRow
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            anchors.topMargin: 5
            anchors.bottomMargin: 5
            spacing: 6
            SymbolIcon { symbol: "tag.fill"; size: 9; color: Kit.color("secondary") }
            UiText {
                Layout.fillWidth: true
                Layout.maximumWidth: row.width - 20 - 6 - 12
                text: row.role === "system" ? row.displayText : ""
                size: 11
                tone: "secondary"
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }
}
