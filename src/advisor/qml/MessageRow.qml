import QtQuick
import QtQuick.Layouts
import Ormelin

// One message of the conversation: the user's bubble at the trailing edge, the advisor's
// answer with its symbol, or the chip of a context that joined the conversation. Every
// message is plain text: an answer's markup is shown as the characters it is.
Item {
    id: row
    required property bool fromUser
    required property bool fromAdvisor
    required property bool isContext
    required property string displayText

    implicitHeight: fromUser ? userBubble.height : (fromAdvisor ? answer.implicitHeight : chip.height)
    height: implicitHeight

    Rectangle {
        id: userBubble
        visible: row.fromUser
        anchors.right: parent.right
        width: Math.min(row.width - 40, userText.implicitWidth + 24)
        height: userText.implicitHeight + 16
        radius: 12
        color: Kit.color("accent")
        SelectableText {
            id: userText
            x: 12
            y: 8
            width: Math.min(implicitWidth, row.width - 40 - 24)
            text: row.fromUser ? row.displayText : ""
            color: "white"
            selectionColor: Qt.rgba(1, 1, 1, 0.35)
        }
    }

    RowLayout {
        id: answer
        visible: row.fromAdvisor
        width: row.width
        spacing: 8
        SymbolIcon {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 2
            symbol: "sparkles"
            size: 11
            color: Kit.color("accent")
        }
        SelectableText {
            objectName: "assistantAnswer"
            Layout.fillWidth: true
            text: row.fromAdvisor ? row.displayText : ""
        }
    }

    Rectangle {
        id: chip
        visible: row.isContext
        width: Math.min(row.width, chipRow.implicitWidth + 20)
        height: chipRow.implicitHeight + 10
        radius: height / 2
        color: Kit.color("secondary", 0.12)
        Accessible.role: Accessible.StaticText
        Accessible.name: chipText.text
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
                id: chipText
                Layout.fillWidth: true
                Layout.maximumWidth: row.width - 20 - 6 - 12
                text: row.isContext ? row.displayText : ""
                textStyle: TextStyle.Caption
                tone: "secondary"
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }
    }
}
