import QtQuick
import QtQuick.Controls
import Ormelin

// A button on the hero card: its title on a capsule 28 high, padded 18 left and right;
// the prominent one white with accent text, the other translucent white with white text.
AbstractButton {
    id: button
    property string title
    property bool prominent: false

    implicitHeight: 28
    implicitWidth: label.implicitWidth + 36
    hoverEnabled: true
    opacity: enabled ? 1 : 0.5

    background: Rectangle {
        radius: height / 2
        color: button.prominent ? Qt.rgba(1, 1, 1, button.down ? 0.85 : 1) : Qt.rgba(1, 1, 1, button.hovered ? 0.26 : 0.18)
    }
    contentItem: Item {
        UiText {
            id: label
            anchors.centerIn: parent
            text: button.title
            size: 13
            weight: button.prominent ? Font.Bold : Font.DemiBold
            color: button.prominent ? Kit.color("accent") : "white"
        }
    }
}
