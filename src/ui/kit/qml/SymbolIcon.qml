import QtQuick
import Ormelin

// A named symbol ("bolt.fill") drawn with the icon font.
Text {
    property string symbol
    property real size: 16
    property bool bold: false

    text: Kit.icon(symbol)
    font.family: Kit.iconFont
    font.pixelSize: size * 1.15
    color: Kit.color("primary")
    verticalAlignment: Text.AlignVCenter
    horizontalAlignment: Text.AlignHCenter
}
