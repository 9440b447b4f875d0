import QtQuick
import Ormelin

// Interface text in one style of the type scale (`textStyle`: TextStyle.Body, Title, …),
// whose size and weight it takes unless the text raises the weight for emphasis; `tone` is
// a palette name (primary, secondary, tertiary, accent, …); `monospace` sets it in the
// monospaced face. Plain text by default: outside names are never read as markup.
Text {
    property int textStyle: TextStyle.Body
    readonly property var styleSpec: Kit.textStyle(textStyle)
    property real size: styleSpec.pixelSize
    property int weight: styleSpec.weight
    property string tone: "primary"
    property bool monospace: false

    textFormat: Text.PlainText
    font.family: monospace ? Kit.monospaceFont : Kit.uiFont
    font.pixelSize: size
    font.weight: weight
    font.letterSpacing: styleSpec.letterSpacing
    font.capitalization: styleSpec.capitals ? Font.AllUppercase : Font.MixedCase
    color: Kit.color(tone)
}
