import QtQuick
import Ormelin

// Interface text: Inter at a size in pixels, with the weight and style names the screens use.
Text {
    property real size: 13
    property int weight: Font.Normal
    property string tone: "primary"   // primary, secondary, tertiary or any palette name

    font.family: Kit.uiFont
    font.pixelSize: size
    font.weight: weight
    color: Kit.color(tone)
}
