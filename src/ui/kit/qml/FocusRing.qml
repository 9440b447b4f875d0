import QtQuick
import QtQuick.Templates as T
import Ormelin

// The focus ring of the kit's controls: a solid outline 2 wide, 3 outside the control's
// shape, in the focus colour (at least 3:1 against the window's light and dark surfaces), or
// over a coloured card (`overColor`) white with a dark edge outside it, so that it stands out
// from a light card (yellow, cyan) as from a dark one. A control (anything with `visualFocus`) shows it
// while it has the focus from the keyboard (Tab, not a click); any other item (a list's row)
// while it has the focus and the keyboard moved last. A control puts one in its background
// and gives it its corner radius.
Rectangle {
    id: ring
    property Item control: parent
    property real controlRadius: 0
    property bool overColor: false

    visible: control !== null && ((control as T.Control)?.visualFocus
                                  ?? (control.activeFocus && Kit.keyboardNavigation))
    anchors.fill: parent
    anchors.margins: -3
    radius: controlRadius + 3
    color: "transparent"
    border.width: 2
    border.color: overColor ? "white" : Kit.color("focusRing")

    Rectangle {
        visible: ring.overColor
        anchors.fill: parent
        anchors.margins: -1
        radius: ring.radius + 1
        color: "transparent"
        border.width: 1
        border.color: Kit.color("focusRingEdge")
    }
}
