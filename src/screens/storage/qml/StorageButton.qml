import QtQuick
import QtQuick.Controls
import Ormelin

// A text button of the storage screens: "bordered" (outlined), "prominent" (filled with the
// accent colour) or "plain" (the label alone). `onDark` draws it for the Disk Map's dark frame.
AbstractButton {
    id: button
    property string look: "bordered"
    property bool onDark: false
    property color textColor: look === "prominent" ? "white"
                              : (onDark ? "white" : Kit.color("primary"))
    property real textSize: 13
    property int textWeight: Font.Medium

    implicitWidth: label.implicitWidth + (look === "plain" ? 0 : 24)
    implicitHeight: label.implicitHeight + (look === "plain" ? 0 : 10)
    hoverEnabled: true
    opacity: enabled ? (down ? 0.7 : 1) : 0.45

    background: Rectangle {
        visible: button.look !== "plain"
        radius: 6
        color: button.look === "prominent" ? Kit.color("accent")
               : (button.onDark ? Qt.rgba(1, 1, 1, button.hovered ? 0.14 : 0.08)
                                : (button.hovered ? Kit.color("primary", 0.06) : Kit.color("controlBackground")))
        border.width: button.look === "bordered" ? 1 : 0
        border.color: button.onDark ? Qt.rgba(1, 1, 1, 0.18) : Kit.color("primary", 0.15)
    }
    contentItem: UiText {
        id: label
        text: button.text
        size: button.textSize
        weight: button.textWeight
        color: button.textColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
