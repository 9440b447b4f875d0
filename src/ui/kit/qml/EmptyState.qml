import QtQuick
import QtQuick.Layouts
import Ormelin

// What an empty or failed page shows in its middle: an optional symbol, a title, an optional
// message and a quieter hint under it, and an optional button (`actionText`, emitting
// `actionTriggered`). Its owner places it (anchors.centerIn: parent, a width). Errors colour
// the symbol red (`symbolColor`). Without a symbol the title is a quiet line ("Select a
// Category"). Sub-items are named after the state: objectName + "Title", "Message", "Hint",
// "Action".
ColumnLayout {
    id: state
    property string symbol
    property color symbolColor: Kit.color("secondary")
    property real symbolSize: 36
    property string title
    property int titleStyle: symbol.length > 0 ? TextStyle.Title3 : TextStyle.Body
    property string message
    property string hint
    property string actionText
    signal actionTriggered()

    spacing: 10

    SymbolIcon {
        visible: state.symbol.length > 0
        Layout.alignment: Qt.AlignHCenter
        symbol: state.symbol
        size: state.symbolSize
        color: state.symbolColor
    }
    UiText {
        objectName: state.objectName + "Title"
        Layout.fillWidth: true
        text: state.title
        textStyle: state.titleStyle
        tone: state.symbol.length > 0 ? "primary" : "secondary"
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        Accessible.role: Accessible.Heading
    }
    UiText {
        objectName: state.objectName + "Message"
        visible: text.length > 0
        Layout.fillWidth: true
        text: state.message
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    UiText {
        objectName: state.objectName + "Hint"
        visible: text.length > 0
        Layout.fillWidth: true
        text: state.hint
        textStyle: TextStyle.Footnote
        tone: "secondary"
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    UiButton {
        objectName: state.objectName + "Action"
        visible: state.actionText.length > 0
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 4
        text: state.actionText
        onClicked: state.actionTriggered()
    }
}
