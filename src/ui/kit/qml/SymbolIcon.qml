import QtQuick
import Ormelin

// A named symbol ("bolt.fill") drawn with the icon font. Decorative: what it stands for is
// said by the text or control beside it, so it is not read out.
Text {
    textFormat: Text.PlainText
    property string symbol
    property real size: 16
    property bool bold: false

    text: Kit.icon(symbol)
    font.family: Kit.iconFont
    font.pixelSize: size * 1.15
    color: Kit.color("primary")
    verticalAlignment: Text.AlignVCenter
    horizontalAlignment: Text.AlignHCenter
    Accessible.ignored: true
}
