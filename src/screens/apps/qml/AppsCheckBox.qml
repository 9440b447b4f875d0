import QtQuick
import Ormelin

// A checkbox that shows what it is given: a click reports `toggled` and the box changes
// only when its owner passes the new state.
Rectangle {
    id: box
    property bool checked: false
    signal toggled()

    implicitWidth: 16
    implicitHeight: 16
    radius: 4
    color: checked ? Kit.color("accent") : Kit.color("controlBackground")
    border.width: checked ? 0 : 1
    border.color: Kit.color("primary", 0.3)
    SymbolIcon { anchors.centerIn: parent; visible: box.checked; symbol: "checkmark"; size: 11; color: "white" }
    MouseArea {
        anchors.fill: parent
        anchors.margins: -4
        cursorShape: Qt.PointingHandCursor
        onClicked: box.toggled()
    }
}
