import QtQuick
import Ormelin

// A thin bar filled to a fraction in a tint; at most 220 wide, 4 high.
Item {
    id: root
    property real fraction: 0
    property color tint: Kit.color("accent")

    implicitWidth: 220
    implicitHeight: 4

    Rectangle {
        id: track
        width: Kit.proportionBarWidth(root.width)
        height: 4
        radius: 2
        color: Kit.color("primary", 0.08)

        Rectangle {
            height: parent.height
            radius: height / 2
            color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.85)
            width: Kit.proportionFillWidth(track.width, root.fraction)
            Behavior on width { NumberAnimation { duration: 400; easing.type: Easing.OutCubic } }
        }
    }
}
