import QtQuick
import Ormelin

// A small coloured capsule label in an application row's title line.
Rectangle {
    id: tag
    property string label
    property color tint: Kit.color("accent")
    implicitWidth: text.implicitWidth + 10
    implicitHeight: text.implicitHeight + 2
    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.18)
    UiText { id: text; anchors.centerIn: parent; text: tag.label; size: 10; weight: Font.Medium; color: tag.tint }
}
