import QtQuick
import Ormelin

// The quiet card surface of the Dashboard and the Toolkit: a rounded rectangle filled with
// the label colour at 4 % and outlined with it at 7 %, half a point wide.
CardBackground {
    property real cornerRadius: 16
    radius: cornerRadius
    startColor: Kit.color("primary", 0.04)
    endColor: Kit.color("primary", 0.04)
    borderColor: Kit.color("primary", 0.07)
    borderWidth: 0.5
}
