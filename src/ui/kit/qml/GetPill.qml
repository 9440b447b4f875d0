import QtQuick
import Ormelin

// A pill-shaped button: prominent (filled accent) or plain (tinted accent).
Item {
    id: root
    property string title
    property bool prominent: false
    signal activated()

    readonly property bool hovering: mouse.containsMouse
    readonly property bool pressed: mouse.pressed

    implicitWidth: label.implicitWidth + 36
    implicitHeight: 26

    Rectangle {
        id: capsule
        anchors.fill: parent
        radius: height / 2
        scale: root.pressed ? 0.94 : 1.0
        color: root.prominent ? (root.hovering ? Qt.lighter(Kit.color("accent"), 1.05) : Kit.color("accent"))
                              : Kit.color("accent", root.hovering ? 0.18 : 0.12)
        Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.OutCubic } }
        Behavior on scale { SpringAnimation { spring: 5; damping: 0.6; epsilon: 0.001 } }

        UiText {
            id: label
            anchors.centerIn: parent
            text: root.title
            size: 13
            weight: Font.Bold
            color: root.prominent ? "white" : Kit.color("accent")
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.activated()
    }
}
