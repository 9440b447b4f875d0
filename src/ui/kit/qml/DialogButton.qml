import QtQuick
import QtQuick.Controls
import Ormelin

// A button of a dialog: filled in its colour with white text, or, with no fill, a quiet
// bordered one. Dimmed while disabled.
AbstractButton {
    id: button
    property string title
    property color fill: "transparent"
    readonly property bool filled: fill.a > 0

    implicitHeight: 30
    implicitWidth: Math.max(84, label.implicitWidth + 32)
    hoverEnabled: true
    opacity: enabled ? 1 : 0.45

    background: Rectangle {
        radius: 8
        color: button.filled ? (button.down ? Qt.darker(button.fill, 1.1) : button.fill)
                             : (button.down ? Kit.color("primary", 0.1) : (button.hovered ? Kit.color("primary", 0.06) : "transparent"))
        border.width: button.filled ? 0 : 1
        border.color: Kit.color("primary", 0.15)
    }
    contentItem: Item {
        UiText {
            id: label
            anchors.centerIn: parent
            text: button.title
            size: 13
            weight: button.filled ? Font.DemiBold : Font.Medium
            color: button.filled ? "white" : Kit.color("primary")
        }
    }
}
