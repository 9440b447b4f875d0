import QtQuick
import QtQuick.Layouts
import Ormelin

// A pressable tile with a tinted symbol and a title.
Item {
    id: root
    property string title
    property string systemImage
    property color tint: Kit.color("accent")
    signal tapped()

    readonly property bool hovering: mouse.containsMouse
    readonly property bool pressed: mouse.pressed

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 16

    Rectangle {
        anchors.fill: parent
        radius: 8
        clip: true
        scale: root.pressed ? 0.97 : 1.0
        color: root.hovering ? Kit.color("controlBackground", 0.8) : "transparent"
        Behavior on color { ColorAnimation { duration: 150; easing.type: Easing.OutCubic } }
        Behavior on scale { SpringAnimation { spring: 4.5; damping: 0.65; epsilon: 0.001 } }

        RowLayout {
            id: row
            anchors.fill: parent
            anchors.margins: 8
            spacing: 12

            Rectangle {
                Layout.preferredWidth: 30
                Layout.preferredHeight: 30
                radius: 7
                color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, root.hovering ? 0.26 : 0.18)
                SymbolIcon {
                    anchors.centerIn: parent
                    symbol: root.systemImage
                    size: 16
                    color: root.tint
                    scale: root.hovering ? 1.08 : 1.0
                    Behavior on scale { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
                }
            }
            UiText { text: root.title; size: 14 }
            Item { Layout.fillWidth: true }
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
