import QtQuick
import QtQuick.Controls
import Ormelin

// A capsule button: filled with the accent colour and white text, or on a light grey
// capsule in the primary colour; dimmed while held down.
AbstractButton {
    id: button
    property bool filled: false

    implicitWidth: label.implicitWidth + 36
    implicitHeight: label.implicitHeight + 12
    opacity: down ? 0.7 : (enabled ? 1 : 0.45)

    background: Rectangle {
        radius: height / 2
        color: button.filled ? Kit.color("accent") : Kit.color("secondary", 0.16)
    }
    contentItem: UiText {
        id: label
        text: button.text
        size: 13
        weight: Font.DemiBold
        color: button.filled ? "white" : Kit.color("primary")
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
