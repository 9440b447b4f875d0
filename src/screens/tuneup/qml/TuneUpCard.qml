import QtQuick
import Ormelin

// A card of the Tune Up screens: the control background in a rounded rectangle, with the
// faint outline unless `outlined` is off.
Rectangle {
    property bool outlined: true
    color: Kit.color("controlBackground")
    border.width: outlined ? 1 : 0
    border.color: Kit.color("primary", 0.06)
}
