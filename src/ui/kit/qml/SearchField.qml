import QtQuick
import QtQuick.Controls
import Ormelin

// A search field: a magnifying glass and borderless text on a capsule of the control
// background. The list follows every keystroke: the owner reads `text` (or
// onTextChanged). `placeholderText` shows while it is empty; `accessibleName` names it
// for assistive tools. It shows the focus ring whenever it has focus, and Escape empties it.
TextField {
    id: field
    property string accessibleName: placeholderText

    implicitWidth: 200
    implicitHeight: 26
    leftPadding: 28
    rightPadding: 10
    topPadding: 4
    bottomPadding: 4
    verticalAlignment: TextInput.AlignVCenter
    font.family: Kit.uiFont
    font.pixelSize: Kit.textStyle(TextStyle.Footnote).pixelSize
    color: Kit.color("primary")
    placeholderTextColor: Kit.color("tertiary")
    selectByMouse: true
    Accessible.role: Accessible.EditableText
    Accessible.name: accessibleName
    Keys.onEscapePressed: (event) => {
        event.accepted = text.length > 0
        field.clear()
    }

    background: Rectangle {
        radius: height / 2
        color: Kit.color("controlBackground")
        border.width: 1
        border.color: Kit.color("primary", 0.08)
        SymbolIcon {
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            symbol: "magnifyingglass"
            size: 11
            color: Kit.color("secondary")
        }
        FocusRing { control: field; controlRadius: height / 2; visible: field.activeFocus }
    }
}
