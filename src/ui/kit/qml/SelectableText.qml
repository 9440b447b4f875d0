import QtQuick
import Ormelin

// Text the user may select and copy (an answer, a failure's reason), in a style of the type
// scale like UiText: `textStyle`, `weight`, `tone` (or `color`), `monospace`. Read-only, it
// wraps to its width and is always plain text: what it shows is never read as markup.
TextEdit {
    property int textStyle: TextStyle.Body
    readonly property var styleSpec: Kit.textStyle(textStyle)
    property int weight: styleSpec.weight
    property string tone: "primary"
    property bool monospace: false

    readOnly: true
    selectByMouse: true
    wrapMode: TextEdit.Wrap
    textFormat: TextEdit.PlainText
    font.family: monospace ? Kit.monospaceFont : Kit.uiFont
    font.pixelSize: styleSpec.pixelSize
    font.weight: weight
    font.letterSpacing: styleSpec.letterSpacing
    color: Kit.color(tone)
    selectionColor: Kit.color("accent", 0.35)
    selectedTextColor: color
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
