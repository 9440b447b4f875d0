import QtQuick
import Ormelin

// The focus ring of the kit's controls: an accent outline 2 wide, 3 outside the control's
// shape, while the control has focus from the keyboard (Tab, not a click). A control puts
// one in its background and gives it its corner radius.
Rectangle {
    id: ring
    property Item control: parent
    property real controlRadius: 0

    visible: control !== null && control.visualFocus === true
    anchors.fill: parent
    anchors.margins: -3
    radius: controlRadius + 3
    color: "transparent"
    border.width: 2
    border.color: Kit.color("accent", 0.65)
}
